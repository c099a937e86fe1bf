/*
 * Decides whether two objects are equal, in a strict form and in the looser form of `eq`. Both
 * settle absent pointers first, then types, and then let a switch name the types that can be equal
 * at all. Records are compared by pointer in sameValueWord, and the looser form adds byte
 * comparison for strings and sends mixed types to crossTypeEqual.
 */
#include "core/objects/object_compare.h"

#include <cstring>

#include "core/objects/object_access.h"

namespace {

// Equality of two objects of one type whose value is a single word.
bool sameValueWord(const FPObj* a, const FPObj* b) {
  // Only the tag of `a` is read, so both types must already match. The default compares record
  // pointers. Reals follow floating-point rules: 0.0 equals -0.0, and NaN differs even from
  // itself.
  switch (a->type) {
    case kObjBool: return (a->v.boolean != 0) == (b->v.boolean != 0);
    case kObjInt: return a->v.integer == b->v.integer;
    case kObjReal: return a->v.real == b->v.real;
    case kObjRef: return a->v.key == b->v.key;
    case kObjOperator: return a->v.op == b->v.op;
    default: return a->v.ptr == b->v.ptr;
  }
}

bool sameBytes(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
  // Lengths are compared first so that memcmp stays inside both buffers; empty values skip it,
  // since their pointers need not be valid.
  return aLength == bLength && (aLength == 0 || std::memcmp(a, b, aLength) == 0);
}

bool nameEqualsString(const FPObj* name, const FPObj* string) {
  const FPName* n = name->v.name;
  return sameBytes(reinterpret_cast<const uint8_t*>(n->text), n->length, string->v.string->bytes,
                   string->v.string->length);
}

bool integerEqualsReal(const FPObj* integer, const FPObj* real) {
  // 3 equals both 3.2 and 3.7, though those two reals differ from each other. Clamping applies
  // too: 2147483647 equals 3e9, and 0 equals NaN.
  return fpTruncateToInt(real->v.real) == integer->v.integer;
}

bool crossTypeEqual(const FPObj* a, const FPObj* b) {
  if (a->type == kObjName && b->type == kObjString) return nameEqualsString(a, b);
  // The helpers expect a fixed order, name or integer first, so the mirrored cases swap their
  // arguments.
  if (a->type == kObjString && b->type == kObjName) return nameEqualsString(b, a);
  if (a->type == kObjInt && b->type == kObjReal) return integerEqualsReal(a, b);
  if (a->type == kObjReal && b->type == kObjInt) return integerEqualsReal(b, a);
  return false;
}

}  // namespace

int fpObjEqual(const FPObj* a, const FPObj* b) {
  if (!a || !b) return !a && !b;
  if (a->type != b->type) return 0;
  switch (a->type) {
    case kObjNull: return 1;
    case kObjDict: case kObjName: case kObjString: case kObjBool: case kObjInt: case kObjReal:
    case kObjArray: case kObjRef: case kObjFile: case kObjOperator:
      // Two separate string records that both hold "abc" are unequal here, but equal in
      // fpObjEqualAsEq.
      return sameValueWord(a, b);
    default: return 0;
  }
}

int fpObjEqualAsEq(const FPObj* a, const FPObj* b) {
  if (!a || !b) return !a && !b;
  if (a->type != b->type) return crossTypeEqual(a, b);
  switch (a->type) {
    case kObjNull: case kObjArrayMark: case kObjDictMark: case kObjMark: case kObjStop: case kObjUnknownToken:
      // The value is ignored, so an array mark of level 1 equals one of level 2.
      return 1;
    case kObjString:
      return sameBytes(a->v.string->bytes, a->v.string->length, b->v.string->bytes, b->v.string->length);
    case kObjDict: case kObjName: case kObjBool: case kObjInt: case kObjReal: case kObjArray: case kObjProc:
    case kObjRef: case kObjFile: case kObjOperator:
      return sameValueWord(a, b);
    // A type not listed above is unequal even when both pointers name the same object.
    default: return 0;
  }
}
