#pragma once
// Reading font dictionaries, whose entries are mostly optional: each getter
// gives the entry's value with a reference resolved, or nothing, and leaves
// the error status alone when the key is absent or of another type (an
// object that fails to load keeps the loader's error). Writing the entries
// of the font dictionaries the toolkit makes.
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

// Writing: puts `value` (copied) under `key`, replacing what was there;
// 0, or 4 without memory.
int dictPut(FPDict* dict, const char* key, const FPObj* value);
// dictPut of a name (`text`), an integer or a real.
int dictPutName(FPDict* dict, const char* key, const char* text);
int dictPutInt(FPDict* dict, const char* key, int32_t value);
int dictPutReal(FPDict* dict, const char* key, float value);
// A literal string of the text's bytes, in the document's main chain.
int dictPutString(FPDict* dict, const char* key, const char* text);

// A reference to the object of `key`.
FPObj refValue(FPObjKey key);
// A value of `type` (a dictionary, array, name, string or stream) holding `record`.
FPObj recordValue(uint8_t type, void* record);
