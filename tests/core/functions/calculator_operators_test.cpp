// The calculator operators run through the interpreter: results with their
// types, the edge cases of integer division, rounding, angles and shifts, and
// the errors of bad operands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/interp_helpers.h"

namespace {

using folvo::test::InterpTest;

// Tables of short calculator programs drive these tests, each row pairing a program with what it
// must leave behind. A test passes its table to one of three fixture helpers, which empty the
// operand stack, run the row in kReadCalculator mode and compare. One checks the type and value of
// a single result, one the whole stack as text, one the error code and message. The rows of a test
// share one document, so the stack has to be cleared before each run, or leftovers of one row
// would count in the next.
struct ResultCase {
  const char* input;
  uint8_t type;  // of the object left on top
  double value;  // booleans as 0 or 1
};

struct StackCase {
  const char* input;
  // Bottom of the stack first, so the last string is the top: "/a 1 dup" gives /a, 1, 1.
  std::vector<std::string> stack;
};

struct ErrorCase {
  const char* input;
  int code;
  // Compared character for character, so rewording an operator's message means changing its row
  // here too.
  const char* message;
};

class CalculatorOperatorTest : public InterpTest {
 protected:
  void expectResults(const std::vector<ResultCase>& cases) {
    for (const ResultCase& row : cases) {
      fpOpStackClear(doc);
      // A failed ASSERT returns from this helper, so the rows after it are not run; the EXPECT
      // checks further down let the loop go on.
      ASSERT_EQ(run(row.input, kReadCalculator), 0) << row.input << ": " << trvGetErrorMsg();
      // Exactly one object shows that the operands were consumed, and it makes the peek at index 0
      // valid.
      ASSERT_EQ(fpOpStackCount(doc), 1) << row.input;
      const FPObj* top = fpOpStackPeek(doc, 0);
      EXPECT_EQ(top->type, row.type) << row.input;
      // The type tag decides which member of the value is read; a boolean is picked up by the line
      // after this one.
      double value = top->type == kObjReal ? top->v.real : top->v.integer;
      if (top->type == kObjBool) value = top->v.boolean;
      // The tolerance is absolute near zero and relative for large values: 1e-5 for an expected 0,
      // about 0.01 for 1000, about 21475 for 2147483648. Results that must be exact need a check
      // of their own, as in QuarterTurnsAreExact.
      EXPECT_NEAR(value, row.value, 1e-5 * (1.0 + std::abs(row.value))) << row.input;
    }
  }

  void expectStacks(const std::vector<StackCase>& cases) {
    for (const StackCase& row : cases) {
      fpOpStackClear(doc);
      EXPECT_EQ(run(row.input, kReadCalculator), 0) << row.input << ": " << trvGetErrorMsg();
      EXPECT_EQ(stack(), row.stack) << row.input;
    }
  }

  // Checks only the code and the message; what a failed operator leaves on the stack is not
  // compared.
  void expectErrors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& row : cases) {
      fpOpStackClear(doc);
      EXPECT_EQ(run(row.input, kReadCalculator), row.code) << row.input;
      EXPECT_STREQ(trvGetErrorMsg(), row.message) << row.input;
    }
  }
};

// An integer result stays an integer while it fits 32 bits: 65536 times 65536 is 4294967296, so it
// becomes real. -2147483648 has no positive 32-bit counterpart, hence the real results of neg and
// abs. div gives a real even when it comes out even, as -6 3 div does.
TEST_F(CalculatorOperatorTest, ArithmeticKeepsIntegersAndPromotesOverflowToReal) {
  expectResults({
      {"1 2 add", kObjInt, 3},
      {"1 2.5 add", kObjReal, 3.5},
      {"2147483647 1 add", kObjReal, 2147483648.0},
      {"-2147483648 -1 add", kObjReal, -2147483649.0},
      {"5 7 sub", kObjInt, -2},
      {"-2147483648 1 sub", kObjReal, -2147483649.0},
      {"0.5 0.25 sub", kObjReal, 0.25},
      {"-3 4 mul", kObjInt, -12},
      {"65536 65536 mul", kObjReal, 4294967296.0},
      {"1.5 4 mul", kObjReal, 6},
      {"7 2 div", kObjReal, 3.5},
      {"-6 3 div", kObjReal, -2},
      {"1 3 div", kObjReal, 1.0 / 3.0},
      {"5 neg", kObjInt, -5},
      {"-2.5 neg", kObjReal, 2.5},
      {"-2147483648 neg", kObjReal, 2147483648.0},
      {"-5 abs", kObjInt, 5},
      {"-2.5 abs", kObjReal, 2.5},
      {"-2147483648 abs", kObjReal, 2147483648.0},
  });
}

// The quotient is cut toward zero and mod is what remains: -7 / 3 gives -2, and -7 - (-2 * 3) is
// -1. -2147483648 with -1 is undefined for both / and % on 32-bit ints in C++, so the operators
// must not pass that pair straight to them.
TEST_F(CalculatorOperatorTest, IntegerDivisionTruncatesAndModKeepsTheDividendsSign) {
  expectResults({
      {"7 2 idiv", kObjInt, 3},
      {"-7 2 idiv", kObjInt, -3},
      {"7 -2 idiv", kObjInt, -3},
      {"-7 -2 idiv", kObjInt, 3},
      {"-2147483648 -1 idiv", kObjReal, 2147483648.0},
      {"7 3 mod", kObjInt, 1},
      {"-7 3 mod", kObjInt, -1},
      {"7 -3 mod", kObjInt, 1},
      {"-7 -3 mod", kObjInt, -1},
      {"-2147483648 -1 mod", kObjInt, 0},
  });
}

// The result keeps the operand's type, so a rounded real is still a real. Negative operands tell
// the operators apart: -1.2 floor is -2, while -1.8 truncate is -1.
TEST_F(CalculatorOperatorTest, RoundingKeepsIntegersAndRoundsRealsToReals) {
  expectResults({
      {"1.2 ceiling", kObjReal, 2},
      {"-1.2 ceiling", kObjReal, -1},
      {"3 ceiling", kObjInt, 3},
      {"-1.2 floor", kObjReal, -2},
      {"1.8 floor", kObjReal, 1},
      {"-4 floor", kObjInt, -4},
      {"-1.5 round", kObjReal, -2},
      {"-2.5 round", kObjReal, -3},  // halves go away from zero
      {"2.5 round", kObjReal, 3},
      {"2.4 round", kObjReal, 2},
      {"7 round", kObjInt, 7},
      {"-1.8 truncate", kObjReal, -1},
      {"1.8 truncate", kObjReal, 1},
      {"9 truncate", kObjInt, 9},
  });
}

// cvi cuts toward zero, for strings as well: -2.9 becomes -2, with white space around the number
// allowed. 2147483520 is the largest single-precision value below 2^31.
TEST_F(CalculatorOperatorTest, ConversionsTakeNumbersAndNumericStrings) {
  expectResults({
      {"3.7 cvi", kObjInt, 3},
      {"-3.7 cvi", kObjInt, -3},
      {"5 cvi", kObjInt, 5},
      {"2147483520.0 cvi", kObjInt, 2147483520.0},
      {"(42) cvi", kObjInt, 42},
      {"( -2.9\n) cvi", kObjInt, -2},
      {"5 cvr", kObjReal, 5},
      {"2.5 cvr", kObjReal, 2.5},
      {"(2.5) cvr", kObjReal, 2.5},
      {"(+1e3) cvr", kObjReal, 1000},
  });
}

// exp takes the base first, then the exponent. atan takes numerator and denominator and answers
// from 0 up to 360, so -1 1 atan is 315 and not -45.
TEST_F(CalculatorOperatorTest, FunctionsOfRealsWorkInDegrees) {
  expectResults({
      {"16 sqrt", kObjReal, 4},
      {"2 sqrt", kObjReal, 1.41421356},
      {"1 ln", kObjReal, 0},
      {"10 ln", kObjReal, 2.30258509},
      {"1000 log", kObjReal, 3},
      {"2 10 exp", kObjReal, 1024},
      {"9 0.5 exp", kObjReal, 3},
      {"-2 3 exp", kObjReal, -8},
      {"0 0 exp", kObjReal, 1},
      {"30 sin", kObjReal, 0.5},
      {"180 sin", kObjReal, 0},
      {"-90 sin", kObjReal, -1},
      {"390 sin", kObjReal, 0.5},
      {"60 cos", kObjReal, 0.5},
      {"180 cos", kObjReal, -1},
      {"-360 cos", kObjReal, 1},
      {"1 1 atan", kObjReal, 45},
      {"1 -1 atan", kObjReal, 135},
      {"-1 -1 atan", kObjReal, 225},
      {"-1 1 atan", kObjReal, 315},
      {"0 1 atan", kObjReal, 0},
      {"1 0 atan", kObjReal, 90},
      {"0 -1 atan", kObjReal, 180},
      {"-1 0 atan", kObjReal, 270},
  });
}

// Pi has no exact binary form, so a sine taken through radians leaves a tiny remainder at 180
// degrees. The tolerance of expectResults would let that pass, so these rows compare with zero
// exactly.
TEST_F(CalculatorOperatorTest, QuarterTurnsAreExact) {
  for (const char* input : {"180 sin", "90 cos", "270 cos", "-180 sin", "720 sin"}) {
    fpOpStackClear(doc);
    ASSERT_EQ(run(input, kReadCalculator), 0) << input;
    EXPECT_EQ(fpOpStackPeek(doc, 0)->v.real, 0.0f) << input;
  }
}

// A positive shift goes left, a negative one right, and 32 places or more either way give 0. C++
// leaves such shifts undefined, and -2147483648 cannot be negated in 32 bits, so the count needs
// checking before use. 3 shifted by 31 keeps only its lowest bit, which lands in the sign.
TEST_F(CalculatorOperatorTest, BitwiseOnIntegersLogicalOnBooleans) {
  expectResults({
      {"12 10 and", kObjInt, 8},
      {"12 10 or", kObjInt, 14},
      {"12 10 xor", kObjInt, 6},
      {"-1 255 and", kObjInt, 255},
      {"true false and", kObjBool, 0},
      {"true true and", kObjBool, 1},
      {"true false or", kObjBool, 1},
      {"false false or", kObjBool, 0},
      {"true true xor", kObjBool, 0},
      {"true false xor", kObjBool, 1},
      {"1 4 bitshift", kObjInt, 16},
      {"16 -2 bitshift", kObjInt, 4},
      {"-8 -1 bitshift", kObjInt, 2147483644},  // zeros shift in from the left
      {"1 31 bitshift", kObjInt, -2147483648.0},
      {"3 31 bitshift", kObjInt, -2147483648.0},
      {"1 32 bitshift", kObjInt, 0},
      {"-1 -40 bitshift", kObjInt, 0},
      {"1 -2147483648 bitshift", kObjInt, 0},
  });
}

// The last two operands are the group size and the number of steps; a positive step moves the top
// object to the bottom of the group. Steps count modulo the size: 4 in a group of 3 acts as 1, and
// so does -2147483648, whose remainder -2 is one step up. A size of 0 moves nothing and must not
// reach the modulo.
TEST_F(CalculatorOperatorTest, RollDupAndPopMoveStackObjects) {
  expectStacks({
      {"1 2 3 3 1 roll", {"3", "1", "2"}},
      {"1 2 3 3 -1 roll", {"2", "3", "1"}},
      {"1 2 3 3 4 roll", {"3", "1", "2"}},
      {"1 2 3 3 -4 roll", {"2", "3", "1"}},
      {"1 2 3 2 1 roll", {"1", "3", "2"}},
      {"1 2 3 3 -2147483648 roll", {"3", "1", "2"}},
      {"1 2 0 7 roll", {"1", "2"}},
      {"1 2 3 3 0 roll", {"1", "2", "3"}},
      {"/a 1 dup", {"/a", "1", "1"}},
      {"1 2 pop", {"1"}},
  });
}

// div refuses 0.00005 as well as 0. Real results beyond single precision, about 3.4e38, are
// undefined results, which the long literals times 10 or subtracted bring about. The arguments of
// roll are numbered from the top: 0 is the step count, 1 the group size.
TEST_F(CalculatorOperatorTest, BadOperandsFailWithTheirErrors) {
  expectErrors({
      {"1 0 idiv", kErrOutOfRange, "fpfIdiv"},
      {"1.5 2 idiv", kErrTypeCheck, "Integer required for 'idiv'"},
      {"1 0 mod", kErrOutOfRange, "fpfMod"},
      {"1 2.0 mod", kErrTypeCheck, "Integer required for 'mod'"},
      {"1 0.00005 div", kErrOutOfRange, "fpfDiv"},
      {"1 0 div", kErrOutOfRange, "fpfDiv"},
      {"1 /a add", kErrTypeCheck, "Numbers required for 'add'"},
      {"(x) 1 mul", kErrTypeCheck, "Numbers required for 'mul'"},
      {"340000000000000000000000000000000000000.0 10 mul", kErrOutOfRange, "'mul': undefined result"},
      {"-340000000000000000000000000000000000000.0 340000000000000000000000000000000000000.0 sub", kErrOutOfRange,
       "'sub': undefined result"},
      {"-1 sqrt", kErrOutOfRange, "'sqrt': undefined result"},
      {"0 ln", kErrOutOfRange, "'ln': undefined result"},
      {"-1 log", kErrOutOfRange, "'log': undefined result"},
      {"-8 0.5 exp", kErrOutOfRange, "'exp': undefined result"},
      {"0 -1 exp", kErrOutOfRange, "'exp': undefined result"},
      {"10 100 exp", kErrOutOfRange, "'exp': undefined result"},
      {"0 0 atan", kErrOutOfRange, "'atan': undefined result"},
      {"/a abs", kErrTypeCheck, "Number required for 'abs'"},
      {"(x) neg", kErrTypeCheck, "Numbers expected for 'neg'"},
      {"/a ceiling", kErrTypeCheck, "Number expected for 'ceiling'"},
      {"/a floor", kErrTypeCheck, "Number expected for 'floor'"},
      {"/a round", kErrTypeCheck, "Number expected for 'round'"},
      {"/a sin", kErrTypeCheck, "Number expected for 'sin'"},
      {"/a cvi", kErrTypeCheck, "cvi"},
      {"(abc) cvi", kErrTypeCheck, "cvi"},
      {"() cvi", kErrTypeCheck, "cvi"},
      {"(12x) cvr", kErrTypeCheck, "cvr"},
      {"(inf) cvr", kErrTypeCheck, "cvr"},
      {"10000000000.0 cvi", kErrOutOfRange, "'cvi': out of range"},
      {"1 true and", kErrSyntax, "'and'"},
      {"1.0 1 or", kErrSyntax, "'or'"},
      {"true 1 xor", kErrSyntax, "'xor'"},
      {"1.0 2 bitshift", kErrTypeCheck, "integer required for 'bitshift'"},
      {"1 2 3 1.0 roll", kErrTypeCheck, "Integer expected for 'roll' arg 0"},
      {"1 2 -1 1 roll", kErrTypeCheck, "Positive integer expected for 'roll' arg 1"},
      {"1 2 5 1 roll", kErrStackUnderflow, "number of ops less than number to 'roll'"},
      {"1 add", kErrStackUnderflow, "Operand stack"},
      {"dup", kErrStackUnderflow, "Operand stack"},
      {"pop", kErrStackUnderflow, "Operand stack"},
  });
}

}  // namespace
