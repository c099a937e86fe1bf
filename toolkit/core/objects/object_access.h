#pragma once
// Making, reading and converting object values. The makers return one
// shared object per kind, overwritten by the next call of the same maker.
#include <cstdint>

#include "core/objects/object.h"

FPObj* fpObjReal(float value);
FPObj* fpObjInt(int32_t value);
// Null when the name cannot be interned (error as fpNameIntern).
FPObj* fpObjName(const char* text);
FPObj* fpObjNull();

// The type byte; 0 (null) for a null pointer.
uint8_t fpObjGetType(const FPObj* object);

// The dictionary record; error 35 "Not a dict object" and null otherwise.
FPDict* fpObjGetDict(const FPObj* object);
// The record of a plain array (type 7); null for anything else, no error.
FPArray* fpObjGetArray(const FPObj* object);
// The name record; error 35 "Not a name object" and null otherwise.
FPName* fpObjGetName(const FPObj* object);
// An integer, or a real truncated toward zero (clamped to the 32-bit range);
// error 35 "Not an integer" and 0 otherwise.
int32_t fpObjGetInt(const FPObj* object);
// An integer or real as a floating value; error 35 "Not a real" and 0.0.
double fpObjGetReal(const FPObj* object);
// The boolean (0 or 1); error 35 "Not a boolean" and 0.
int fpObjGetBool(const FPObj* object);
// The bytes of a string (owned by the string's chain) and their count in
// `*length` when `length` is not null. Null without error for a null pointer
// or a null object; error 35 "Not a string" and null otherwise.
const uint8_t* fpObjGetString(const FPObj* object, uint32_t* length);
// A new istr (freed by the caller) of a string object, as fpString2ichar
// makes it, and its length in bytes (two per unit, every unit counted even
// after a NUL inside the string) in `*length` when not null. Error 35 "Not a string" and null otherwise, 4 without memory.
char16_t* fpObjGetIstr(const FPObj* object, uint32_t* length);
// The stream of a file object after rewinding its feed chain; null when the
// rewind fails (its error), error 35 "Not a stream" and null otherwise.
FPStream* fpObjGetStream(const FPObj* object);

// Numbers only: reals truncated (clamped); anything else 0.
int32_t fpObjToInt(const FPObj* object);
// Numbers only; anything else 0.0.
float fpObjToFloat(const FPObj* object);
// Stores a number in `*value` and returns 0; error 3 "Bad real object" for a
// null pointer or object, 35 "Cannot convert to real" for anything else.
int fpObjToReal(const FPObj* object, float* value);

// Truncates toward zero, clamped to the 32-bit range (NaN gives 0).
int32_t fpTruncateToInt(double value);
