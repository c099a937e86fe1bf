// Calculator arithmetic and conversions: add sub mul div idiv mod neg abs
// ceiling floor round truncate cvi cvr.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/functions/calculator_operands_internal.h"
#include "core/base/error_status.h"
#include "core/parser/operators.h"

namespace {

// Integers are added, subtracted and multiplied in 64 bits, so a result past
// the 32-bit range becomes a real instead of overflowing.
template <typename Op>
int arithmetic(FPDoc* doc, const char* opName, Op op) {
  FPObj a, b;
  if (int rc = calcPopPair(doc, &a, &b)) return rc;
  if (!calcIsNumber(a) || !calcIsNumber(b)) return trvSetError(kErrTypeCheck, "Numbers required for '%s'", opName);
  // The largest product, INT32_MIN squared, is 2^62 and still fits 64 bits. A single real operand
  // sends the pair through doubles instead, so 1 2.0 add gives the real 3.0.
  if (a.type == kObjInt && b.type == kObjInt) return calcPushWide(doc, op(int64_t{a.v.integer}, int64_t{b.v.integer}));
  return calcPushReal(doc, op(calcValue(a), calcValue(b)), opName);
}

// Accepts integer objects only: a real such as 4.0 is refused although its value is whole. The
// values are widened to 64 bits so that INT32_MIN divided by -1 cannot overflow in idiv or mod.
int popIntegers(FPDoc* doc, const char* opName, int64_t* a, int64_t* b) {
  FPObj first, second;
  if (int rc = calcPopPair(doc, &first, &second)) return rc;
  if (first.type != kObjInt || second.type != kObjInt)
    return trvSetError(kErrTypeCheck, "Integer required for '%s'", opName);
  *a = first.v.integer;
  *b = second.v.integer;
  return 0;
}

// Integers stay as they are; reals are rounded to a real.
template <typename Round>
int rounding(FPDoc* doc, const char* opName, Round round) {
  FPObj a;
  if (int rc = calcPop(doc, &a)) return rc;
  // Pushed back as an integer, since a trip through a float would lose digits above 2^24.
  if (a.type == kObjInt) return calcPushInt(doc, a.v.integer);
  if (a.type != kObjReal) return trvSetError(kErrTypeCheck, "Number expected for '%s'", opName);
  return calcPushReal(doc, round(static_cast<double>(a.v.real)), opName);
}

// The six white-space characters of PDF. Vertical tab (11) is not among them, so isspace would not
// do here.
bool isWhite(char c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

// A string's first 100 characters read as a number, white space around it
// allowed; false for anything else.
bool parseNumber(const FPSTRING* string, double* value) {
  const char* begin = reinterpret_cast<const char*>(string->bytes);
  const char* end = begin + std::min<uint32_t>(string->length, 100);
  while (begin < end && isWhite(*begin)) ++begin;
  while (end > begin && isWhite(end[-1])) --end;
  // from_chars takes a leading minus but no plus, so the plus is stepped over first.
  if (begin < end && *begin == '+') ++begin;
  auto [stop, ec] = std::from_chars(begin, end, *value);
  // Requiring stop == end refuses trailing characters, so 12pt is no number. The finite test
  // refuses inf and nan, which from_chars reads as values.
  return ec == std::errc() && stop == end && begin < end && std::isfinite(*value);
}

// A number, or a string holding one, as a double; error 35 with the name.
int popConvertible(FPDoc* doc, const char* opName, FPObj* object, double* value) {
  // The popped object goes back to the caller beside its value, so that cvi can tell an integer
  // from a value it has to truncate.
  if (int rc = calcPop(doc, object)) return rc;
  if (calcIsNumber(*object)) {
    *value = calcValue(*object);
    return 0;
  }
  if (object->type == kObjString && parseNumber(object->v.string, value)) return 0;
  return trvSetError(kErrTypeCheck, "%s", opName);
}

}  // namespace

int fpfAdd(FPDoc* doc) { return arithmetic(doc, "add", [](auto a, auto b) { return a + b; }); }
int fpfSub(FPDoc* doc) { return arithmetic(doc, "sub", [](auto a, auto b) { return a - b; }); }
int fpfMul(FPDoc* doc) { return arithmetic(doc, "mul", [](auto a, auto b) { return a * b; }); }

int fpfDiv(FPDoc* doc) {
  FPObj a, b;
  if (int rc = calcPopPair(doc, &a, &b)) return rc;
  if (!calcIsNumber(a) || !calcIsNumber(b)) return trvSetError(kErrTypeCheck, "Numbers required for 'div'");
  // A divisor is refused by size and not only at zero: 1 0.00005 div is an error, while 1 0.001
  // div gives about 1000. The quotient is a real even for two integers, so 6 3 div gives 2.0.
  if (std::fabs(calcValue(b)) < 0.0001) return trvSetError(kErrOutOfRange, "fpfDiv");
  return calcPushReal(doc, calcValue(a) / calcValue(b), "div");
}

int fpfIdiv(FPDoc* doc) {
  int64_t a = 0, b = 0;
  if (int rc = popIntegers(doc, "idiv", &a, &b)) return rc;
  if (b == 0) return trvSetError(kErrOutOfRange, "fpfIdiv");
  // C++ division cuts toward zero, so -7 2 idiv gives -3. Only INT32_MIN by -1 leaves the 32-bit
  // range, and calcPushWide makes that a real.
  return calcPushWide(doc, a / b);
}

int fpfMod(FPDoc* doc) {
  int64_t a = 0, b = 0;
  if (int rc = popIntegers(doc, "mod", &a, &b)) return rc;
  if (b == 0) return trvSetError(kErrOutOfRange, "fpfMod");
  // The remainder takes the sign of the dividend: -7 2 mod gives -1, and 7 -2 mod gives 1.
  return calcPushWide(doc, a % b);
}

int fpfNeg(FPDoc* doc) {
  FPObj a;
  if (int rc = calcPop(doc, &a)) return rc;
  // Widened before negating, because the negative of INT32_MIN does not fit 32 bits; it becomes
  // the real 2147483648.
  if (a.type == kObjInt) return calcPushWide(doc, -int64_t{a.v.integer});
  if (a.type != kObjReal) return trvSetError(kErrTypeCheck, "Numbers expected for 'neg'");
  return calcPushReal(doc, -static_cast<double>(a.v.real), "neg");
}

int fpfAbs(FPDoc* doc) {
  FPObj a;
  if (int rc = calcPop(doc, &a)) return rc;
  // Widened for the same reason as in fpfNeg: abs of INT32_MIN in 32 bits would overflow.
  if (a.type == kObjInt) return calcPushWide(doc, std::abs(int64_t{a.v.integer}));
  if (a.type != kObjReal) return trvSetError(kErrTypeCheck, "Number required for 'abs'");
  return calcPushReal(doc, std::fabs(static_cast<double>(a.v.real)), "abs");
}

// These four keep the operand's type: 3.2 ceiling gives the real 4.0, and the integer 3 stays the
// integer 3.
int fpfCeiling(FPDoc* doc) { return rounding(doc, "ceiling", [](double x) { return std::ceil(x); }); }
int fpfFloor(FPDoc* doc) { return rounding(doc, "floor", [](double x) { return std::floor(x); }); }
int fpfRound(FPDoc* doc) { return rounding(doc, "round", [](double x) { return std::round(x); }); }
int fpfTruncate(FPDoc* doc) { return rounding(doc, "truncate", [](double x) { return std::trunc(x); }); }

int fpfCvi(FPDoc* doc) {
  FPObj object;
  double value = 0.0;
  if (int rc = popConvertible(doc, "cvi", &object, &value)) return rc;
  if (object.type == kObjInt) return calcPushInt(doc, object.v.integer);
  // Truncated before the range test, so the string 2147483647.5 still converts to 2147483647. The
  // test must in turn precede the cast, which is undefined for a double outside the int32_t range.
  value = std::trunc(value);
  if (!(value >= INT32_MIN && value <= INT32_MAX)) return trvSetError(kErrOutOfRange, "'cvi': out of range");
  return calcPushInt(doc, static_cast<int32_t>(value));
}

int fpfCvr(FPDoc* doc) {
  FPObj object;
  double value = 0.0;
  if (int rc = popConvertible(doc, "cvr", &object, &value)) return rc;
  // Integers become reals here too, with float precision: 16777217 cvr gives 16777216.
  return calcPushReal(doc, value, "cvr");
}
