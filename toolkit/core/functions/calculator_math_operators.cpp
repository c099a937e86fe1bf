// Calculator functions of reals: sqrt ln log exp sin cos atan. Angles are in
// degrees.
#include <cmath>
#include <numbers>

#include "core/functions/calculator_operands_internal.h"
#include "core/base/error_status.h"
#include "core/parser/operators.h"

namespace {

// Pops one number and pushes the function's value as a real, for an integer operand too. The
// functions test no domain themselves: the square root of -1 is NaN and the logarithm of 0 is
// minus infinity, and calcPushReal turns both into a range error under opName.
template <typename Function>
int unary(FPDoc* doc, const char* opName, Function function) {
  FPObj a;
  if (int rc = calcPop(doc, &a)) return rc;
  if (!calcIsNumber(a)) return trvSetError(kErrTypeCheck, "Number expected for '%s'", opName);
  return calcPushReal(doc, function(calcValue(a)), opName);
}

// `*a` gets the operand pushed first and `*b` the top one; on an error neither is written.
int popNumberPair(FPDoc* doc, const char* opName, double* a, double* b) {
  FPObj first, second;
  if (int rc = calcPopPair(doc, &first, &second)) return rc;
  if (!calcIsNumber(first) || !calcIsNumber(second))
    return trvSetError(kErrTypeCheck, "Numbers required for '%s'", opName);
  *a = calcValue(first);
  *b = calcValue(second);
  return 0;
}

// Sine of an angle in degrees; quarter turns are exact, so that programs
// comparing with 0 or 1 see the values they expect.
double sineDegrees(double degrees) {
  // fmod keeps the sign of its argument, so -90 is moved up to 270, where it meets an exact case
  // and gives -1.
  double turn = std::fmod(degrees, 360.0);
  if (turn < 0) turn += 360.0;
  if (turn == 0.0 || turn == 180.0) return 0.0;
  if (turn == 90.0) return 1.0;
  if (turn == 270.0) return -1.0;
  return std::sin(turn * std::numbers::pi / 180.0);
}

}  // namespace

int fpfSqrt(FPDoc* doc) { return unary(doc, "sqrt", [](double x) { return std::sqrt(x); }); }
int fpfLn(FPDoc* doc) { return unary(doc, "ln", [](double x) { return std::log(x); }); }
int fpfLog(FPDoc* doc) { return unary(doc, "log", [](double x) { return std::log10(x); }); }
int fpfSin(FPDoc* doc) { return unary(doc, "sin", sineDegrees); }
// The sine a quarter turn ahead: 90 becomes 180 and gives exactly 0. Reducing the angle before
// adding 90 keeps a very large one from swallowing the 90 in rounding.
int fpfCos(FPDoc* doc) { return unary(doc, "cos", [](double x) { return sineDegrees(std::fmod(x, 360.0) + 90.0); }); }

int fpfExp(FPDoc* doc) {
  double base = 0.0, exponent = 0.0;
  if (int rc = popNumberPair(doc, "exp", &base, &exponent)) return rc;
  return calcPushReal(doc, std::pow(base, exponent), "exp");
}

int fpfAtan(FPDoc* doc) {
  double numerator = 0.0, denominator = 0.0;
  if (int rc = popNumberPair(doc, "atan", &numerator, &denominator)) return rc;
  if (numerator == 0.0 && denominator == 0.0) return trvSetError(kErrOutOfRange, "'atan': undefined result");
  // atan2 gives -180 to 180 degrees; a negative angle is moved up a full turn, so -1 over 0 gives
  // 270 and not -90.
  double degrees = std::atan2(numerator, denominator) * 180.0 / std::numbers::pi;
  return calcPushReal(doc, degrees < 0.0 ? degrees + 360.0 : degrees, "atan");
}
