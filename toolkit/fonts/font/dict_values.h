#pragma once
// Reading font dictionaries, whose entries are mostly optional: each getter
// gives the entry's value with a reference resolved, or nothing, and leaves
// the error status alone when the key is absent or of another type (an
// object that fails to load keeps the loader's error).
#include <cstdint>

#include "core/objects/object.h"

// The value of `key`, any type; null when absent or unloadable.
FPObj* dictValue(FPDict* dict, const char* key);

// Typed forms; null (or false) when absent, unloadable or of another type.
FPDict* dictDict(FPDict* dict, const char* key);
FPArray* dictArray(FPDict* dict, const char* key);
FPName* dictName(FPDict* dict, const char* key);
bool dictInt(FPDict* dict, const char* key, int32_t* value);
// An integer or a real.
bool dictNumber(FPDict* dict, const char* key, float* value);
