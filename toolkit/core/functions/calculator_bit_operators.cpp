// Calculator bitwise and boolean operators: and or xor bitshift.
#include "core/functions/calculator_operands_internal.h"
#include "core/base/error_status.h"
#include "core/parser/operators.h"

namespace {

// Two integers combine bit by bit, two booleans logically.
template <typename Op>
int bitwise(FPDoc* doc, const char* opName, Op op) {
  FPObj a, b;
  if (int rc = calcPopPair(doc, &a, &b)) return rc;
  if (a.type == kObjInt && b.type == kObjInt)
    return calcPushInt(doc, static_cast<int32_t>(op(static_cast<uint32_t>(a.v.integer), static_cast<uint32_t>(b.v.integer))));
  if (a.type == kObjBool && b.type == kObjBool) return calcPushBool(doc, op(a.v.boolean != 0, b.v.boolean != 0));
  return trvSetError(kErrSyntax, "'%s'", opName);
}

}  // namespace

int fpfAnd(FPDoc* doc) { return bitwise(doc, "and", [](auto a, auto b) { return a & b; }); }
int fpfOr(FPDoc* doc) { return bitwise(doc, "or", [](auto a, auto b) { return a | b; }); }
int fpfXor(FPDoc* doc) { return bitwise(doc, "xor", [](auto a, auto b) { return a ^ b; }); }

// Shifts the 32 bits of the value; bits shifted in are zero, so a shift of
// 32 places or more either way gives 0.
int fpfBitshift(FPDoc* doc) {
  FPObj value, shift;
  if (int rc = calcPopPair(doc, &value, &shift)) return rc;
  if (value.type != kObjInt || shift.type != kObjInt)
    return trvSetError(kErrTypeCheck, "integer required for 'bitshift'");
  auto bits = static_cast<uint32_t>(value.v.integer);
  int32_t places = shift.v.integer;
  if (places >= 32 || places <= -32) return calcPushInt(doc, 0);
  bits = places >= 0 ? bits << places : bits >> -places;
  return calcPushInt(doc, static_cast<int32_t>(bits));
}
