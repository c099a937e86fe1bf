#pragma once
// Quiet lookups, for the optional entries that most dictionaries of a file
// hold: a null dictionary, an absent key or a value of another type gives
// null (or the fallback) and leaves the error status alone. Values are
// owned by the dictionary's document.
#include <cstdint>

#include "core/objects/object.h"

// A wanted type that takes a value of any type.
constexpr uint8_t kObjAnyType = 0xFF;

// The value of `key`, a reference resolved through the dictionary's owner
// unless `wantedType` is kObjRef, when it has `wantedType`. Null when there
// is none; a reference that cannot be loaded gives null with the loader's
// error set.
FPObj* fpDictFind(FPDict* dict, const char* key, uint8_t wantedType = kObjAnyType);

// The value of `key` as stored, a reference not resolved; null when absent.
FPObj* fpDictFindStored(FPDict* dict, const char* key);

// The record of a dictionary, array or name entry, as fpDictFind finds it.
FPDict* fpDictFindDict(FPDict* dict, const char* key);
FPArray* fpDictFindArray(FPDict* dict, const char* key);
FPName* fpDictFindName(FPDict* dict, const char* key);
FPStream* fpDictFindStream(FPDict* dict, const char* key);
// An integer entry, else `fallback`.
int32_t fpDictIntOr(FPDict* dict, const char* key, int32_t fallback);
// An integer or real entry as a float, else `fallback`.
float fpDictNumberOr(FPDict* dict, const char* key, float fallback);
// A boolean entry (0 or 1), else `fallback`.
int fpDictBoolOr(FPDict* dict, const char* key, int fallback);

// The dictionary of a dictionary object, or of a reference to one (resolved
// through `doc`); null for anything else.
FPDict* fpObjResolveDict(FPDoc* doc, const FPObj* object);

// Puts `value` under the name of the text `key`: 0, error 28 when the key
// is too long for a name, or the put's error. A null value (from a maker
// that failed) puts nothing and returns the error already set.
int fpDictPutKey(FPDict* dict, const char* key, const FPObj* value);
