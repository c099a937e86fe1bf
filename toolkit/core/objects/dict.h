#pragma once
// Dictionaries: name keys and object values owned by a document, kept in a
// balanced search tree ordered by the key texts (strcmp), so that walks go in
// key order and lookups stay logarithmic however the keys arrive.
#include <cstdint>

#include "core/objects/object.h"

struct FPDictEntry {
  FPName* key;
  FPObj value;
  FPDictEntry* left;   // smaller keys
  FPDictEntry* right;  // larger keys
  int32_t height;      // of the subtree rooted here (a leaf is 1)
};

struct FPDict {
  FPDoc* owner;          // its main chain holds the record and the entries
  FPDictEntry* entries;  // root of the entry tree
  int32_t count;
  FPObjKey ownKey;       // the key it is stored under, 0 when direct
};

// Called for each entry of a walk; a non-zero result stops the walk, which
// then returns the error status's code (so set an error before stopping).
typedef int (*FPDictVisit)(const char* key, FPObj* value, void* userData);

// An empty dictionary in the document's main chain; null with error 4.
FPDict* fpDictCreate(FPDoc* doc);

// An empty dictionary stored as a new indirect object of the document; null
// when no key can be had or it cannot be stored (their errors).
FPDict* fpDocNewDictObj(FPDoc* doc);

// The link that holds the entry of `name`, or the empty link where it would
// be. Null for a null argument. Read it or change the value through it; new
// keys go in with fpDictPut only, which keeps the tree balanced.
FPDictEntry** fpDictFindSlot(FPDict* dict, const FPName* name);

// Adds the entry or replaces its value: 0, or 4 without memory.
int fpDictPut(FPDict* dict, FPName* name, const FPObj* value);

// fpDictPut on a dictionary object; other objects give error 35
// "Dictionary required for fpDictPutObj".
int fpDictPutObj(FPObj* dictObject, FPName* name, const FPObj* value);

// The value of `key`, a reference resolved through the owner unless
// `wantedType` is kObjRef. Null with error 34 "/%s Missing from dictionary"
// or error 35 "/%s" when the value has another type (or the loader's error).
FPObj* fpDictGetObj(FPDict* dict, const char* key, uint8_t wantedType);

// fpDictGetObj on a dictionary object; others give error 35 "Not a dictionary".
FPObj* fpObjDictGetObj(const FPObj* dictObject, const char* key, uint8_t wantedType);

// The value of `name` in a dictionary, or in a stream's dictionary, with a
// reference resolved. Another object gives the shared null object without
// error; a missing key error 34 "/%s missing from dictionary" and null.
FPObj* fpObjGetDictEntry(const FPObj* object, const FPName* name);

// Copies at most size - 1 bytes of a string value and a terminator; returns
// the bytes copied, or -1 when the key is missing or no string.
int fpDictGetStringBuf(FPDict* dict, const char* key, char* buffer, int size);

// Removes the entry of `name`; an absent key changes nothing.
void fpDictRemoveKey(FPDict* dict, const FPName* name);

// Visits the entries in key order; see FPDictVisit. 0 when the walk ends.
int fpDictForEach(FPDict* dict, FPDictVisit visit, void* userData);

// The same walk over a dictionary object, each reference value resolved
// before the visit (an unloadable one stops the walk with the loader's error).
int fpDictForEachResolved(const FPObj* dictObject, FPDictVisit visit, void* userData);

// Puts every entry of `source` into `destination`: 0 or the first error.
int fpDictMerge(FPDict* destination, FPDict* source);

// A new dictionary from an array of key and value pairs (a last key without
// value is left out). Null with error 12 "Cannot convert array to dict" when
// a key is no name.
FPDict* fpArrayToDict(FPDoc* doc, FPArray* array);

// Put /ModDate or /CreationDate: the current time as a PDF date string made
// in the owner's current chain. 0 or the error.
int fpDictSetModDate(FPDict* dict);
int fpDictSetCreationDate(FPDict* dict);
