#pragma once
// Links between the dictionaries of a document's structures (outline items,
// beads, annotations and their actions).
#include "core/objects/object.h"

// Puts under `key` a reference to the object `target` stands for: a
// dictionary, array or stream stored as an object is referred to by its
// key; a direct one, or any other value, is put as it is. 0, error 24 for a
// null dictionary or target, or the put's error.
int fpDictPutLink(FPDict* dict, const char* key, const FPObj* target);

// Removes the entry `key`; an absent key changes nothing.
void fpDictRemoveEntry(FPDict* dict, const char* key);

// The key of the object `value` stands for: a reference's key, or the own
// key of a dictionary, array or stream stored as an object; 0 otherwise.
FPObjKey fpObjOwnKey(const FPObj* value);

// Appends a link to `target` to the array, as fpDictPutLink puts one.
// 0, error 24 for a null target, or the append's error.
int fpArrayAppendLink(FPArray* array, const FPObj* target);

// The array under `key` (a reference resolved), or a new empty direct array
// put there when the key holds none. Null with the error.
FPArray* fpDictArrayMade(FPDict* dict, const char* key);

// 1 when `element` (an array element or entry as stored) is a link to what
// `target` stands for: a reference to its object, or the value itself.
int fpObjIsLinkTo(const FPObj* element, const FPObj* target);

// Puts the name `name` under `key`. 0, or error 28 for a name too long, or
// the put's error.
int fpDictPutName(FPDict* dict, const char* key, const char* name);
