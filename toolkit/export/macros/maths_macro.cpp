// MULT, PLUS, ADD, DIV and SUB: integer arithmetic of two numbers.
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/base/error_status.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/named_macro.h"

namespace {

constexpr int kNumberBytes = 30;
constexpr std::ptrdiff_t kResultRoom = 10;

enum MathOp { kPlus, kAdd, kMult, kDiv, kSub };

// b's text: two leading minus signs read as a positive number.
bool readSecond(const char16_t* text, double* value) {
  const bool doubled = text[0] == '-' && text[1] == '-' && text[2];
  if (!macroNumberArg(doubled ? text + 1 : text, kNumberBytes, value)) return false;
  if (doubled) *value = -*value;
  return true;
}

double apply(int op, double a, double b) {
  switch (op) {
    case kMult: return a * b;
    case kDiv: return std::fabs(b) < 0.0001 ? 0 : a / b;
    case kSub: return a - b;
    default: return a + b;
  }
}

int expandMaths(const NamedMacro* macro, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 2) return trvSetError(kErrTooManyArguments, "MATH OP");
  if (argc < 2) return trvSetError(kErrMissingArguments, "MATH OP");
  double a = 0, b = 0;
  if (!macroNumberArg(argv[0], kNumberBytes, &a) || !readSecond(argv[1], &b))
    return trvSetError(kErrSyntax, "Invalid parameter for MATH OP macro");
  // A result that is no number or that no int holds is refused as its
  // arguments are (the conversion would be undefined).
  const double result = std::trunc(apply(macro->which, a, b) + 0.5);
  if (!(result >= double{INT_MIN} && result <= double{INT_MAX}))
    return trvSetError(kErrSyntax, "Invalid parameter for MATH OP macro");
  if (end - *cur <= kResultRoom) return macroRoomRanOut();
  char text[32];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(result));
  return macroPutAscii(cur, end, text);
}

}  // namespace

void registerMathsMacro(Srep* srep) { addNamedTarget(srep, "PLUS|ADD|MULT|DIV|SUB", expandMaths); }
