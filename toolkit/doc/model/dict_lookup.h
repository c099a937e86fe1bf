#pragma once
// Quiet dictionary lookups for optional keys: an absent key is no error.
#include "core/objects/object.h"

// The value of `key` with a reference resolved, owned by the dictionary's
// document. Null when the dictionary is null or the key absent (the error
// status untouched), or with the loader's error when a reference cannot be
// loaded.
FPObj* fpDictFind(FPDict* dict, const char* key);

// The value of `key` as stored, a reference not resolved; null when absent.
FPObj* fpDictFindRaw(FPDict* dict, const char* key);

// fpDictFind when the value is a dictionary, else null.
FPDict* fpDictFindDict(FPDict* dict, const char* key);

// The dictionary of a dictionary object, or of a reference to one (resolved
// through `doc`); null for anything else.
FPDict* fpObjResolveDict(FPDoc* doc, const FPObj* object);
