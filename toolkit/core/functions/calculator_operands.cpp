/*
 * Moves operands and results between the calculator operators and the document's operand stack. An
 * operator pops copies, tests their types, computes in 64-bit integers or doubles, and pushes the
 * result through a helper that settles its type and checks its range. Failures come back as error
 * codes, which the operator passes on at once.
 */
#include "core/functions/calculator_operands_internal.h"

#include <cfloat>
#include <cmath>

#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"

namespace {

int pushObject(FPDoc* doc, uint8_t type, int32_t integer, float real) {
  FPObj object = {};
  object.type = type;
  if (type == kObjReal) {
    object.v.real = real;
  } else {
    object.v.integer = integer;
  }
  return fpOpStackPush(doc, &object);
}

}  // namespace

bool calcIsNumber(const FPObj& object) { return object.type == kObjInt || object.type == kObjReal; }

double calcValue(const FPObj& object) {
  return object.type == kObjInt ? static_cast<double>(object.v.integer) : static_cast<double>(object.v.real);
}

int calcPop(FPDoc* doc, FPObj* object) {
  FPObj* top = fpOpStackPop(doc);
  if (!top) return trvGetError();
  *object = *top;
  return 0;
}

int calcPopPair(FPDoc* doc, FPObj* a, FPObj* b) {
  // The second operand is on top: after 7 2, b is 2 and a is 7. If only one operand was there, it
  // is already gone when the error returns.
  if (int rc = calcPop(doc, b)) return rc;
  return calcPop(doc, a);
}

int calcPushInt(FPDoc* doc, int32_t value) { return pushObject(doc, kObjInt, value, 0.0f); }

int calcPushBool(FPDoc* doc, bool value) { return pushObject(doc, kObjBool, value ? 1 : 0, 0.0f); }

int calcPushWide(FPDoc* doc, int64_t value) {
  if (value >= INT32_MIN && value <= INT32_MAX) return calcPushInt(doc, static_cast<int32_t>(value));
  return pushObject(doc, kObjReal, 0, static_cast<float>(value));
}

int calcPushReal(FPDoc* doc, double value, const char* opName) {
  // Tested before the narrowing, because converting a double beyond the float range is undefined.
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
    return trvSetError(kErrOutOfRange, "'%s': undefined result", opName);
  return pushObject(doc, kObjReal, 0, static_cast<float>(value));
}
