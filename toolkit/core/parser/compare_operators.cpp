// Comparisons: not eq ne gt ge lt le.
#include <algorithm>
#include <cstring>

#include "core/objects/object_make.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_compare.h"
#include "core/parser/operators.h"
#include "core/parser/run_budget.h"

namespace {

int pushBool(FPDoc* doc, bool value) {
  FPObj object = fpObjMakeBool(value ? 1 : 0);
  return fpOpStackPush(doc, &object);
}

bool isNumber(const FPObj& object) { return object.type == kObjInt || object.type == kObjReal; }

// Floats hold whole numbers exactly only up to 16777216, so 16777217 compares as equal to it in
// the ordering operators.
float asFloat(const FPObj& object) {
  return object.type == kObjInt ? static_cast<float>(object.v.integer) : object.v.real;
}

// Strings order by their bytes, a shorter prefix first.
int compareStrings(const FPSTRING* a, const FPSTRING* b) {
  uint32_t common = std::min(a->length, b->length);
  // memcmp is left out when either string is empty, so `bytes` need not point anywhere then. It
  // compares bytes as unsigned, so 200 sorts after 'a'.
  int order = common ? std::memcmp(a->bytes, b->bytes, common) : 0;
  // memcmp promises only a sign, while the operators test for exactly -1, 0 and 1, so the result
  // is brought to those values.
  if (order != 0) return order < 0 ? -1 : 1;
  // "ab" against "abc" has two equal common bytes, and the lengths then give -1.
  return a->length < b->length ? -1 : (a->length > b->length ? 1 : 0);
}

// A NaN operand orders neither way: every comparison with it is false.
constexpr int kUnordered = 2;

// Pops b then a and stores the sign of a - b (or kUnordered): numbers as
// floats, or two strings.
int popOrder(FPDoc* doc, const char* opName, int* order) {
  FPObj* top = fpOpStackPop(doc);
  if (!top) return trvGetError();
  FPObj b = *top;
  FPObj* below = fpOpStackPop(doc);
  if (!below) return trvGetError();
  FPObj a = *below;
  if (isNumber(a) && isNumber(b)) {
    // Equality is tested last and explicitly, so that a NaN, which fails all three tests, ends as
    // kUnordered and not as equal.
    float x = asFloat(a), y = asFloat(b);
    *order = x < y ? -1 : (x > y ? 1 : (x == y ? 0 : kUnordered));
    return 0;
  }
  if (a.type == kObjString && b.type == kObjString) {
    // The shorter length is the most that the comparison can look at, so that is the work counted.
    fpRunAddWork(doc, std::min(a.v.string->length, b.v.string->length));
    *order = compareStrings(a.v.string, b.v.string);
    return 0;
  }
  return trvSetError(kErrTypeCheck, "wrong types for %s operation", opName);
}

// Unlike popOrder it refuses no pair of types itself; fpObjEqualAsEq decides what counts as equal.
int popEqual(FPDoc* doc, bool* equal) {
  FPObj* top = fpOpStackPop(doc);
  if (!top) return trvGetError();
  FPObj b = *top;
  FPObj* a = fpOpStackPop(doc);
  if (!a) return trvGetError();
  if (a->type == kObjString && b.type == kObjString) fpRunAddWork(doc, std::min(a->v.string->length, b.v.string->length));
  *equal = fpObjEqualAsEq(a, &b) != 0;
  return 0;
}

// `test` turns the order into the operator's answer. When popOrder fails, no boolean is pushed and
// its error is returned.
template <typename Test>
int compareWith(FPDoc* doc, const char* opName, Test test) {
  int order = 0;
  if (int rc = popOrder(doc, opName, &order)) return rc;
  return pushBool(doc, test(order));
}

}  // namespace

// Takes booleans only: an integer is a type error here, not a bitwise complement.
int fpfNot(FPDoc* doc) {
  FPObj* object = fpOpStackPop(doc);
  if (!object) return trvGetError();
  if (object->type != kObjBool) return trvSetError(kErrTypeCheck, "Boolean expected");
  return pushBool(doc, object->v.boolean == 0);
}

int fpfEq(FPDoc* doc) {
  bool equal = false;
  if (int rc = popEqual(doc, &equal)) return rc;
  return pushBool(doc, equal);
}

int fpfNe(FPDoc* doc) {
  bool equal = false;
  if (int rc = popEqual(doc, &equal)) return rc;
  return pushBool(doc, !equal);
}

// These tests name exact values. Written as order > 0 or order >= 0, they would take kUnordered,
// which is 2, for "greater" and give true for a NaN.
int fpfGt(FPDoc* doc) { return compareWith(doc, "gt", [](int order) { return order == 1; }); }
int fpfGe(FPDoc* doc) { return compareWith(doc, "ge", [](int order) { return order == 1 || order == 0; }); }
int fpfLt(FPDoc* doc) { return compareWith(doc, "lt", [](int order) { return order == -1; }); }
int fpfLe(FPDoc* doc) { return compareWith(doc, "le", [](int order) { return order == -1 || order == 0; }); }
