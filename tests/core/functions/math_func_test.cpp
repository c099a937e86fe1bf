// Exponential and stitching functions against hand-computed values, Domain
// and Range clipping, and function dictionaries that are damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/functions/math_func.h"
#include "math_func_helpers.h"

namespace {

using folvo::test::FunctionTest;

// Checks exponential and stitching functions from dictionary text or hand-built objects through to
// their output values, along with the limits that keep a load finite. EvalCase rows go through
// expectValues, which loads a row's dictionary, evaluates it and compares; DamagedCase rows must
// fail at load and leave the function with type kMathFuncNone. nestStitching and stitchCopies
// build deep and wide trees for the limit tests, where the interesting sizes lie exactly at a
// limit and just past it.
struct EvalCase {
  const char* function;
  std::vector<float> inputs;
  std::vector<double> outputs;
};

class MathFuncTest : public FunctionTest {
 protected:
  // `levels` stitching functions, each holding the next, the last `inner`.
  FPDict* nestStitching(FPDict* inner, int levels) {
    // Wraps from the inside out, so the dictionary returned is the outermost. `levels` counts the
    // stitching functions alone, not `inner`. With no bounds and an Encode of 0 to 1, a wrapper
    // passes its input on unchanged, so the whole nest gives the same value as `inner`.
    for (int i = 0; i < levels; ++i) {
      FPDict* outer = dict("<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] >>");
      putArray(outer, "Functions", {fpObjMakeDict(inner)});
      inner = outer;
    }
    return inner;
  }

  // A stitching function of `count` copies of `part` over 0 to `count`, one
  // for each unit.
  FPDict* stitchCopies(const FPObj& part, int count) {
    // A count of 3 gives Domain 0 to 3, Bounds 1 and 2, and three Encode pairs of 0 1. The array
    // then repeats the same object, so the document holds few objects however large the count.
    std::string text = "<< /FunctionType 3 /Domain [0 " + std::to_string(count) + "] /Bounds [";
    for (int i = 1; i < count; ++i) text += std::to_string(i) + " ";
    text += "] /Encode [";
    for (int i = 0; i < count; ++i) text += "0 1 ";
    FPDict* made = dict(text + "] >>");
    putArray(made, "Functions", std::vector<FPObj>(static_cast<std::size_t>(count), part));
    return made;
  }

  void expectValues(const std::vector<EvalCase>& cases) {
    for (const EvalCase& row : cases) {
      MathFunc function;
      // Loads afresh for each row, even when rows share a dictionary, so no row depends on an
      // earlier evaluation. The first row that fails to load ends the rest.
      ASSERT_EQ(load(row.function, &function), 0) << row.function << ": " << trvGetErrorMsg();
      expectNear(eval(&function, row.inputs, static_cast<int>(row.outputs.size())), row.outputs,
                 std::string(row.function) + " at " + std::to_string(row.inputs[0]));
    }
  }
};

TEST_F(MathFuncTest, ExponentialFunctions) {
  // An output is C0 + x^N × (C1 - C0): at x = 0.5 and N = 2 the power is 0.25, which scales the
  // three ends to 0.25, 0.125 and 0.0625.
  const char* ramp = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0.5 0.25] /N 2 >>";
  // Without C0 and C1 there is one output running from 0 to 1, so with N = 1 the function returns
  // its input.
  const char* defaults = "<< /FunctionType 2 /Domain [0 1] /N 1 >>";
  // The row with N 0.5 works out as 0.2 + 0.5 × 0.6 = 0.5. In the last row 0.05^4 is 0.00000625,
  // and plain arithmetic would give about 0.506; the expected 0.5 shows that so small a power
  // counts as zero, however far apart the ends are.
  expectValues({
      {ramp, {0.5f}, {0.25, 0.125, 0.0625}},
      {ramp, {1.0f}, {1.0, 0.5, 0.25}},
      {ramp, {0.0f}, {0.0, 0.0, 0.0}},
      {defaults, {0.3f}, {0.3}},
      {defaults, {0.0f}, {0.0}},
      {"<< /FunctionType 2 /Domain [0 1] /C0 [1 0] /C1 [0 1] /N 1 >>", {0.25f}, {0.75, 0.25}},
      {"<< /FunctionType 2 /Domain [0 1] /C0 [0.2] /C1 [0.8] /N 0.5 >>", {0.25f}, {0.5}},
      {"<< /FunctionType 2 /Domain [0 4] /C0 [0] /C1 [1] /N 3 >>", {2.0f}, {8.0}},
      // Outputs of nearly equal ends, and of a vanishing power, are C0 itself.
      {"<< /FunctionType 2 /Domain [0 1] /C0 [0.5] /C1 [0.50005] /N 1 >>", {1.0f}, {0.5}},
      {"<< /FunctionType 2 /Domain [0 1] /C0 [0.5] /C1 [1000] /N 4 >>", {0.05f}, {0.5}},
  });
}

TEST_F(MathFuncTest, InputsAreClippedToTheDomainAndOutputsToTheRange) {
  const char* plain = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 2 >>";
  // Output runs to 2 while the Range stops at 1: input 0.25 gives 0.5 untouched, and 0.75 gives
  // 1.5, cut to 1.
  const char* ranged = "<< /FunctionType 2 /Domain [0 1] /Range [0 1] /C0 [0] /C1 [2] /N 1 >>";
  expectValues({
      {plain, {2.0f}, {1.0}},
      {plain, {-1.0f}, {0.0}},
      {ranged, {0.25f}, {0.5}},
      {ranged, {0.75f}, {1.0}},
      {"<< /FunctionType 2 /Domain [0 1] /Range [0.2 0.6] /C0 [0] /C1 [1] /N 1 >>", {0.0f}, {0.2}},
      {"<< /FunctionType 2 /Domain [0.5 1] /C0 [0] /C1 [1] /N 1 >>", {0.0f}, {0.5}},
  });
}

TEST_F(MathFuncTest, UndefinedPowersFail) {
  struct Case {
    const char* function;
    float input;
  };
  // The square root of -0.5 and zero to the power -1 have no finite real value. Both dictionaries
  // are well formed and both inputs lie in their Domain, so the load succeeds and only the
  // evaluation can object.
  for (const Case& row : {Case{"<< /FunctionType 2 /Domain [-1 1] /N 0.5 >>", -0.5f},
                          Case{"<< /FunctionType 2 /Domain [0 1] /N -1 >>", 0.0f}}) {
    MathFunc function;
    ASSERT_EQ(load(row.function, &function), 0) << row.function;
    // A value the function could not produce, so the last check shows that a failed evaluation
    // left the output alone.
    float output = -99.0f;
    EXPECT_EQ(fpMathFuncEval(&function, &row.input, &output, 1, 1), kErrOutOfRange) << row.function;
    EXPECT_STREQ(trvGetErrorMsg(), "Exponential function: undefined result");
    EXPECT_EQ(output, -99.0f);
  }
}

TEST_F(MathFuncTest, OnlyAskedForOutputsAreWritten) {
  MathFunc function;
  ASSERT_EQ(load("<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>", &function), 0);
  // Asking for fewer outputs than the function has is allowed, down to none at all.
  std::vector<float> outputs = eval(&function, {0.5f}, 2);
  expectNear(outputs, {0.5, 0.5}, "two of three");
  outputs = eval(&function, {0.5f}, 0);
  EXPECT_TRUE(outputs.empty());
}

TEST_F(MathFuncTest, StitchingFunctions) {
  // The parts meet with the same value at 0.5, so the (0.5, 1.0) row holds on either side of the
  // bound. Input 0.75 is halfway through the second interval and gives 1 + 0.5.
  const char* two =
      "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions ["
      "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"
      "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [2] /N 1 >> ] >>";
  // The first Encode pair runs from 1 to 0, which plays the first part backwards: input 0 reaches
  // it as 1, while 0.25, the middle of the interval, still arrives as 0.5.
  const char* reversed =
      "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [1 0 0 1] /Functions ["
      "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"
      "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [2] /N 1 >> ] >>";
  // The bounds make intervals of unequal width, 0 to 2, 2 to 6 and 6 to 10, so a position must be
  // scaled by the width of its own interval. Input 1 is halfway through the first and gives 5. The
  // last Encode pair, 5 5, makes its part constant.
  const char* three =
      "<< /FunctionType 3 /Domain [0 10] /Bounds [2 6] /Encode [0 1 0 2 5 5] /Range [0 100] /Functions ["
      "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [10] /N 1 >>"
      "<< /FunctionType 2 /Domain [0 2] /C0 [0] /C1 [1] /N 2 >>"
      "<< /FunctionType 2 /Domain [0 10] /C0 [0] /C1 [1000] /N 1 >> ] >>";
  expectValues({
      {two, {0.25f}, {0.5}},
      {two, {0.5f}, {1.0}},  // a bound itself belongs to the interval above it
      {two, {0.75f}, {1.5}},
      {two, {1.0f}, {2.0}},
      {two, {-3.0f}, {0.0}},
      {two, {3.0f}, {2.0}},
      {reversed, {0.0f}, {1.0}},
      {reversed, {0.25f}, {0.5}},
      {three, {1.0f}, {5.0}},
      {three, {4.0f}, {1.0}},   // t = 0.5, sub input 1, 1^2
      {three, {5.0f}, {2.25}},  // t = 0.75, sub input 1.5, 1.5^2
      {three, {8.0f}, {100.0}}, // constant 5 gives 5000, clipped to the Range
  });
}

// Sub-functions of any type are evaluated, and an empty interval maps every
// input to the start of its Encode pair.
TEST_F(MathFuncTest, StitchingReachesEveryTypeOfPart) {
  FPStream* sampled = stream("<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 >>",
                             std::string("\x00\xFF", 2));
  FPStream* calculator = stream("<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>", "{ 1 exch sub }");
  FPDict* stitch = dict(
      "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions ["
      "<< /FunctionType 2 /Domain [0 1] /C0 [0.5] /C1 [1] /N 1 >> ] >>");
  // Four parts need three bounds, and the last bound equals the end of the Domain, which leaves
  // the fourth interval without any width. Scaling by that width would divide by zero.
  FPDict* outer = dict("<< /FunctionType 3 /Domain [0 3] /Bounds [1 2 3] /Encode [0 1 0 1 0 1 0.25 1] >>");
  // Sampled and calculator functions need their streams, so the parts are put in as objects
  // instead of being written in the dictionary text. `sampled` serves twice: it returns its input,
  // which makes the Encode start of the last part visible as the result.
  putArray(outer, "Functions", {fpObjMakeFile(sampled), fpObjMakeFile(calculator), fpObjMakeDict(stitch), fpObjMakeFile(sampled)});
  MathFunc function;
  // The function is a plain dictionary, so the stream argument is null.
  ASSERT_EQ(fpMathFuncLoad(doc, nullptr, outer, &function), 0) << trvGetErrorMsg();
  expectNear(eval(&function, {0.5f}, 1), {0.5}, "sampled");
  expectNear(eval(&function, {1.25f}, 1), {0.75}, "calculator");
  // Input 2.0 lies on a bound and belongs to the third interval. It reaches the inner stitching
  // function as 0, whose only part starts at 0.5.
  expectNear(eval(&function, {2.0f}, 1), {0.5}, "stitching, start");
  expectNear(eval(&function, {2.5f}, 1), {0.75}, "stitching");
  // The last interval runs from the last bound to the Domain's end, here
  // empty: its input is the start of its Encode pair.
  expectNear(eval(&function, {3.0f}, 1), {0.25}, "empty interval");
}

TEST_F(MathFuncTest, StitchingNestsEightDeepAndNoDeeper) {
  FPDict* ramp = dict("<< /FunctionType 2 /Domain [0 1] /N 1 >>");
  MathFunc function;
  // The ramp at the bottom does not count towards the depth: kMathFuncMaxDepth stitching functions
  // around it still load.
  ASSERT_EQ(fpMathFuncLoad(doc, nullptr, nestStitching(ramp, kMathFuncMaxDepth), &function), 0) << trvGetErrorMsg();
  expectNear(eval(&function, {0.25f}, 1), {0.25}, "eight deep");
  EXPECT_EQ(fpMathFuncLoad(doc, nullptr, nestStitching(ramp, kMathFuncMaxDepth + 1), &function), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Stitching functions nested more than 8 deep");
  // `function` held a working function from the load above. The failed load must not leave that
  // one in place, so a caller who overlooks the error does not go on with the old function.
  EXPECT_EQ(function.functionType, kMathFuncNone);
}

TEST_F(MathFuncTest, AStitchingFunctionInsideItselfFails) {
  FPDict* loop = dict("<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] >>");
  // The dictionary has to exist before it can be listed among its own parts, hence the separate
  // step. Following the parts without a limit would go round this loop for good.
  putArray(loop, "Functions", {fpObjMakeDict(loop)});
  MathFunc function;
  EXPECT_EQ(fpMathFuncLoad(doc, nullptr, loop, &function), kErrLimitCheck);
}

// Parts named many times over are loaded each time: the whole load is
// bounded, so a few small objects cannot make an enormous tree.
TEST_F(MathFuncTest, OneLoadIsBoundedInFunctionsAndSamples) {
  FPDict* ramp = dict("<< /FunctionType 2 /Domain [0 1] /N 1 >>");
  // A single level of 300 parts is within the limit. Input 150.25 falls in the interval from 150
  // to 151 and reaches its copy of the ramp as 0.25.
  FPDict* wide = stitchCopies(fpObjMakeDict(ramp), 300);
  MathFunc function;
  ASSERT_EQ(fpMathFuncLoad(doc, nullptr, wide, &function), 0) << trvGetErrorMsg();
  expectNear(eval(&function, {150.25f}, 1), {0.25}, "300 parts");
  // Nests only two stitching levels, far from the depth limit, but names 300 × 300 = 90,000 ramps,
  // more than the 65,536 functions one load may use.
  EXPECT_EQ(fpMathFuncLoad(doc, nullptr, stitchCopies(fpObjMakeDict(wide), 300), &function), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Function uses more than 65536 functions");

  // Needs 8,388,608 bytes of samples by its /Size although the stream is empty, so the limit must
  // be counted from the dictionary and not from the data. Eight copies come to exactly 67,108,864
  // bytes and are still allowed; the ninth goes over. The sum runs over the whole load, since one
  // copy alone is far below the limit.
  FPStream* big = stream("<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [8388608] /BitsPerSample 8 >>", "");
  ASSERT_EQ(fpMathFuncLoad(doc, nullptr, stitchCopies(fpObjMakeFile(big), 8), &function), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpMathFuncLoad(doc, nullptr, stitchCopies(fpObjMakeFile(big), 9), &function), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Function samples exceed 67108864 bytes");
}

TEST_F(MathFuncTest, IdentityAndUnsupportedTypes) {
  // Built by hand instead of loaded. The braces zero the remaining fields, so nothing but the type
  // is set.
  MathFunc identity = {};
  identity.functionType = kMathFuncIdentity;
  expectNear(eval(&identity, {0.1f, 0.2f, 0.3f}, 3), {0.1, 0.2, 0.3}, "identity");
  // Two outputs are requested for one input; the second keeps the -99 that marks an unwritten
  // output.
  std::vector<float> outputs = eval(&identity, {0.1f}, 2);
  EXPECT_EQ(outputs[1], -99.0f);  // nothing to copy from

  // A type that is not supported is no load error. It gives a function of type kMathFuncNone,
  // whose evaluation leaves the output unwritten, so callers have to look at the type to tell it
  // from a usable one.
  for (const char* text : {"<< /FunctionType 1 /Domain [0 1] >>", "<< /FunctionType 5 /Domain [0 1] >>",
                           "<< /FunctionType 16 /Domain [0 1] >>"}) {
    MathFunc function;
    ASSERT_EQ(load(text, &function), 0) << text;
    EXPECT_EQ(function.functionType, kMathFuncNone) << text;
    EXPECT_EQ(eval(&function, {0.5f}, 1)[0], -99.0f) << text;
  }
}

struct DamagedCase {
  const char* function;
  int code;
  const char* message;
};

TEST_F(MathFuncTest, DamagedDictionariesFailClearly) {
  // Some rows pin down the order of checks: a type 1 function without /Domain still fails, so the
  // Domain is read before the type is passed over. With one part, /Bounds must be empty and
  // /Encode hold one pair, since n parts have n - 1 bounds between them. An error inside a part
  // comes up unchanged, as the part without a /Domain shows. Types 0 and 4 given as plain
  // dictionaries are refused because their samples or program would be in a stream.
  const std::vector<DamagedCase> cases = {
      {"<< /Domain [0 1] /N 1 >>", kErrMissingKey, "/FunctionType Missing from dictionary"},
      {"<< /FunctionType /Two /Domain [0 1] /N 1 >>", kErrTypeCheck, "/FunctionType"},
      {"<< /FunctionType 2 /N 1 >>", kErrMissingKey, "/Domain Missing from dictionary"},
      {"<< /FunctionType 1 >>", kErrMissingKey, "/Domain Missing from dictionary"},
      {"<< /FunctionType 2 /Domain 1 /N 1 >>", kErrTypeCheck, "/Domain"},
      {"<< /FunctionType 2 /Domain [0 1 2] /N 1 >>", kErrOutOfRange, "/Domain must hold pairs of numbers"},
      {"<< /FunctionType 2 /Domain [] /N 1 >>", kErrOutOfRange, "/Domain must hold pairs of numbers"},
      {"<< /FunctionType 2 /Domain [0 /a] /N 1 >>", kErrTypeCheck, "/Domain must hold numbers"},
      {"<< /FunctionType 2 /Domain [0 1] /Range [0] /N 1 >>", kErrOutOfRange, "/Range must hold pairs of numbers"},
      {"<< /FunctionType 2 /Domain [0 1] >>", kErrMissingKey, "/N Missing from dictionary"},
      {"<< /FunctionType 2 /Domain [0 1] /N /a >>", kErrTypeCheck, "/N"},
      {"<< /FunctionType 2 /Domain [0 1] /C0 [(a)] /N 1 >>", kErrTypeCheck, "/C0 must hold numbers"},
      {"<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] >>", kErrMissingKey,
       "/Functions Missing from dictionary"},
      {"<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [] /Functions [] >>", kErrOutOfRange,
       "/Functions must not be empty"},
      {"<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [1] >>", kErrNoSuchObject,
       "type3 function error: unable to get sub function array value"},
      {"<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] "
       "/N 1 >>] >>",
       kErrOutOfRange, "/Bounds must hold 0 numbers"},
      {"<< /FunctionType 3 /Domain [0 1] /Encode [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] /N 1 >>] >>",
       kErrMissingKey, "/Bounds Missing from dictionary"},
      {"<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1 2] /Functions [<< /FunctionType 2 /Domain [0 1] "
       "/N 1 >>] >>",
       kErrOutOfRange, "/Encode must hold 2 numbers"},
      {"<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [<< /FunctionType 2 /N 1 >>] >>",
       kErrMissingKey, "/Domain Missing from dictionary"},
      {"<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 >>", kErrInvalidArgument,
       "Function type 0 needs a stream"},
      {"<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>", kErrInvalidArgument, "Function type 4 needs a stream"},
  };
  for (const DamagedCase& row : cases) {
    MathFunc function;
    EXPECT_EQ(load(row.function, &function), row.code) << row.function;
    EXPECT_STREQ(trvGetErrorMsg(), row.message) << row.function;
    // A load that fails partway must not leave a function that looks usable.
    EXPECT_EQ(function.functionType, kMathFuncNone) << row.function;
  }
}

TEST_F(MathFuncTest, ArityIsLimited) {
  std::string domain;
  // The loop includes its upper end, so it writes one pair more than kMathFuncMaxArity: 33 where
  // the message allows 32.
  for (int i = 0; i <= kMathFuncMaxArity; ++i) domain += "0 1 ";
  MathFunc function;
  EXPECT_EQ(load("<< /FunctionType 2 /Domain [" + domain + "] /N 1 >>", &function), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "/Domain holds more than 32 pairs");
  // The Domain is valid this time, so the same list is refused as a /Range.
  EXPECT_EQ(load("<< /FunctionType 2 /Domain [0 1] /Range [" + domain + "] /N 1 >>", &function), kErrLimitCheck);
}

TEST_F(MathFuncTest, EvaluationNeedsAFunctionAndItsInputs) {
  float input = 0.5f, output = 0.0f;
  // The null function is turned down with an error code, before any input is read.
  EXPECT_EQ(fpMathFuncEval(nullptr, &input, &output, 1, 1), kErrInvalidArgument);
  MathFunc function;
  ASSERT_EQ(load("<< /FunctionType 2 /Domain [0 1] /N 1 >>", &function), 0);
  // The function takes one input and is told there are none, although the pointer is valid; the
  // count decides.
  EXPECT_EQ(fpMathFuncEval(&function, &input, &output, 0, 1), kErrInvalidArgument);
  EXPECT_STREQ(trvGetErrorMsg(), "Function needs 1 inputs, got 0");
}

}  // namespace
