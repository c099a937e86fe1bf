/*
 * Moves values between plain C++ types and tagged objects. A reader tests the pointer and the type
 * tag before it touches the matching union member, and falls back to null or zero when they do not
 * fit. Number readers share isNumber and numberValue, and integer results also pass through
 * fpTruncateToInt. The makers fill a static object that belongs to the one function, so a result
 * has to be copied before that maker runs again.
 */
#include "core/objects/object_access.h"

#include <cmath>

#include "core/objects/object_make.h"
#include "core/base/error_status.h"
#include "core/base/alloc.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"
#include "core/text/pdf_string.h"
#include "core/objects/name.h"
#include "core/filters/stream.h"

namespace {

bool isNumber(const FPObj* object) { return object && (object->type == kObjInt || object->type == kObjReal); }

// The caller must have passed isNumber first: whatever is not an integer is read as a real. Double
// holds every 32-bit integer exactly, where float would turn 16777217 into 16777216.
double numberValue(const FPObj* object) {
  return object->type == kObjInt ? static_cast<double>(object->v.integer) : static_cast<double>(object->v.real);
}

}  // namespace

int32_t fpTruncateToInt(double value) {
  // NaN fails every comparison, so the limits below would let it through to the cast. Casting NaN
  // or an out-of-range double to int32_t is undefined, hence all three tests come first: 3e9 gives
  // INT32_MAX, while -2.9 reaches the cast and gives -2.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

FPObj* fpObjReal(float value) {
  static FPObj object;
  object = fpObjMakeReal(value);
  return &object;
}

FPObj* fpObjInt(int32_t value) {
  // One object serves every call: after a = fpObjInt(1) and b = fpObjInt(2), both pointers are the
  // same and read 2.
  static FPObj object;
  object = fpObjMakeInt(value);
  return &object;
}

FPObj* fpObjName(const char* text) {
  static FPObj object;
  FPName* name = fpNameIntern(text);
  // Returning before the assignment leaves the shared object with the name of the last successful
  // call.
  if (!name) return nullptr;
  object = fpObjMakeName(name);
  return &object;
}

FPObj* fpObjNull() {
  static FPObj object;
  // Cleared on each call, so a value written through an earlier result does not linger.
  object = FPObj{};
  return &object;
}

uint8_t fpObjGetType(const FPObj* object) { return object ? object->type : static_cast<uint8_t>(kObjNull); }

FPDict* fpObjGetDict(const FPObj* object) {
  if (object && object->type == kObjDict) return object->v.dict;
  trvSetError(kErrTypeCheck, "Not a dict object");
  return nullptr;
}

FPArray* fpObjGetArray(const FPObj* object) {
  // A procedure also holds an FPArray but gets null here, and as no error is set the caller has to
  // test the pointer.
  return object && object->type == kObjArray ? object->v.array : nullptr;
}

FPName* fpObjGetName(const FPObj* object) {
  if (object && object->type == kObjName) return object->v.name;
  trvSetError(kErrTypeCheck, "Not a name object");
  return nullptr;
}

int32_t fpObjGetInt(const FPObj* object) {
  if (isNumber(object)) return fpTruncateToInt(numberValue(object));
  trvSetError(kErrTypeCheck, "Not an integer");
  return 0;
}

double fpObjGetReal(const FPObj* object) {
  if (isNumber(object)) return numberValue(object);
  trvSetError(kErrTypeCheck, "Not a real");
  return 0.0;
}

int fpObjGetBool(const FPObj* object) {
  if (object && object->type == kObjBool) return object->v.boolean != 0;
  trvSetError(kErrTypeCheck, "Not a boolean");
  return 0;
}

const uint8_t* fpObjGetString(const FPObj* object, uint32_t* length) {
  // On the null returns `*length` is not written, so the pointer must be checked before the length
  // is used.
  if (!object || object->type == kObjNull) return nullptr;
  if (object->type != kObjString) {
    trvSetError(kErrTypeCheck, "Not a string");
    return nullptr;
  }
  if (length) *length = object->v.string->length;
  return object->v.string->bytes;
}

char16_t* fpObjGetIstr(const FPObj* object, uint32_t* length) {
  if (!object || object->type != kObjString) {
    trvSetError(kErrTypeCheck, "Not a string");
    return nullptr;
  }
  const FPSTRING* string = object->v.string;
  // Room for one unit per byte plus one more: 3 bytes reserve 4 units, 8 bytes of memory. The
  // length is widened before the addition so that a 64-bit size cannot wrap.
  auto* text = static_cast<char16_t*>(trvMalloc((static_cast<std::size_t>(string->length) + 1) * sizeof(char16_t), "fpString2ichar"));
  if (!text) return nullptr;
  // A NUL inside the string counts: the length is of every unit.
  const std::size_t units = bytestoistr(text, reinterpret_cast<const char*>(string->bytes), string->length);
  // Bytes, not units: 3 units are reported as 6.
  if (length) *length = static_cast<uint32_t>(units * sizeof(char16_t));
  return text;
}

FPStream* fpObjGetStream(const FPObj* object) {
  if (!object || object->type != kObjFile || !object->v.stream) {
    trvSetError(kErrTypeCheck, "Not a stream");
    return nullptr;
  }
  // Every successful call rewinds, so a caller partway through the stream loses its place by
  // asking again.
  return fpStreamReset(object->v.stream) == 0 ? object->v.stream : nullptr;
}

// Sets no error, so a result of 0 does not tell a real zero from an object that is no number.
int32_t fpObjToInt(const FPObj* object) { return isNumber(object) ? fpTruncateToInt(numberValue(object)) : 0; }

float fpObjToFloat(const FPObj* object) { return isNumber(object) ? static_cast<float>(numberValue(object)) : 0.0f; }

int fpObjToReal(const FPObj* object, float* value) {
  // `*value` is written only on success, so a default the caller put there survives either error.
  if (!object || object->type == kObjNull) return trvSetError(kErrNoSuchObject, "Bad real object");
  if (!isNumber(object)) return trvSetError(kErrTypeCheck, "Cannot convert to real");
  *value = static_cast<float>(numberValue(object));
  return 0;
}
