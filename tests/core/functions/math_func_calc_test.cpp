// Calculator functions: programs against hand-computed values, the result
// cache, programs that do anything but calculate, runaway programs, and the
// interpreter's stacks after each evaluation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/functions/calculator_program_internal.h"
#include "core/base/chain.h"
#include "core/functions/math_func.h"
#include "core/objects/object_access.h"
#include "core/parser/run_budget.h"
#include "math_func_helpers.h"

namespace {

using folvo::test::FunctionTest;

// Feeds small calculator programs through loading and evaluation and compares values, error codes,
// messages and interpreter state with fixed expectations. Tables drive much of it: ProgramCase
// rows must load and give their outputs, while FailureCase rows serve both programs refused at
// load and programs that load but fail when run. The tests work on the fixture's shared `doc`, so
// an operand left behind by one step would upset the counts of the next; the stack is therefore
// cleared before a count is taken. Failed runs go through expectEvalFails, which plants a marker
// operand first and looks for it afterwards.
struct ProgramCase {
  const char* domainRange;
  const char* program;
  std::vector<float> inputs;
  std::vector<double> outputs;
};

// Serves load failures and run failures alike. The program is a std::string because some rows are
// built in loops, and the message is compared as a whole, so a reworded error text breaks its row.
struct FailureCase {
  std::string program;
  int code;
  const char* message;  // null: any message
};

class CalculatorFunctionTest : public FunctionTest {
 protected:
  // Pastes `domainRange` into the dictionary as it stands, so callers write the /Domain and /Range
  // keys themselves and can leave one out to provoke an error. The load's code is returned
  // unasserted, since many callers expect a failure.
  int loadProgram(const std::string& domainRange, const std::string& program, MathFunc* function) {
    return loadStream("<< /FunctionType 4 " + domainRange + " >>", program, function);
  }

  // Evaluates and expects `code`, with the interpreter's stacks as they were.
  void expectEvalFails(MathFunc* function, std::vector<float> inputs, int count, int code, const char* message,
                       const std::string& what) {
    // Leaves exactly one operand, the integer 7, below whatever the run pushes. Finding one
    // operand with the value 7 afterwards rules out both leftovers from the run and a program that
    // popped more than it was given.
    fpOpStackClear(doc);
    FPObj below = *fpObjInt(7);
    // A failing ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(fpOpStackPush(doc, &below), 0);
    int execTop = doc->execTop;
    std::vector<float> outputs(static_cast<std::size_t>(count));
    EXPECT_EQ(fpMathFuncEval(function, inputs.data(), outputs.data(), static_cast<int>(inputs.size()), count), code)
        << what;
    if (message) {
      EXPECT_STREQ(trvGetErrorMsg(), message) << what;
    }
    EXPECT_EQ(fpOpStackCount(doc), 1) << what;
    EXPECT_EQ(fpOpStackPeek(doc, 0)->v.integer, 7) << what;
    EXPECT_EQ(doc->execTop, execTop) << what;
    // The budget and the read mode live on the document, which outlasts the run, so a value left
    // behind by a failed evaluation would still be there for the next one.
    EXPECT_EQ(doc->runBudget, nullptr) << what;
    EXPECT_EQ(doc->readMode, kReadDocumentFile) << what;
  }
};

TEST_F(CalculatorFunctionTest, ProgramsGiveTheirValues) {
  const char* unit = "/Domain [0 1] /Range [0 1]";
  const char* threeWay = "/Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 2]";
  // Some rows traced: `2 index 2 div add` on 0.5 0.2 0.3 fetches 0.5, halves it to 0.25 and adds
  // 0.3, giving 0.55 above the two untouched inputs. `abs cvi 3 mod` turns -7.5 into 7.5, then 7,
  // then 1. `3 1 roll` moves the top value to the bottom. The three 0.5 gt rows fix the comparison
  // as strict: 0.5 itself takes the else branch, whereas 0.5 ge accepts it. The sin and cos row
  // shows that angles are in degrees.
  const std::vector<ProgramCase> cases = {
      {unit, "{ 1 exch sub }", {0.25f}, {0.75}},
      {unit, "{ dup 0.5 gt { pop 1 } { pop 0 } ifelse }", {0.7f}, {1.0}},
      {unit, "{ dup 0.5 gt { pop 1 } { pop 0 } ifelse }", {0.3f}, {0.0}},
      {unit, "{ dup 0.5 gt { pop 1 } { pop 0 } ifelse }", {0.5f}, {0.0}},
      {threeWay, "{ 2 index 2 div add }", {0.5f, 0.2f, 0.3f}, {0.5, 0.2, 0.55}},
      {"/Domain [0 1] /Range [0 1 0 10]", "{ dup 2 mul exch 3 mul }", {0.25f}, {0.5, 0.75}},
      {"/Domain [0 10] /Range [0 10]", "{ pop 3 }", {1.0f}, {3.0}},  // integer results are given as reals
      {"/Domain [0 10] /Range [0 10]", "{ 7 exch }", {2.0f}, {2.0}},  // what lies below the results is dropped
      {"/Domain [0 1] /Range [0 1]", "{ dup 0.25 lt { pop 0 } if }", {0.1f}, {0.0}},
      {"/Domain [0 1] /Range [0 1]", "{ dup 0.25 lt { pop 0 } if }", {0.6f}, {0.6}},
      {"/Domain [-10 10] /Range [-10 10]", "{ abs cvi 3 mod }", {-7.5f}, {1.0}},
      {"/Domain [0 360] /Range [-1 1 -1 1]", "{ dup sin exch cos }", {90.0f}, {1.0, 0.0}},
      {"/Domain [0 1 0 1] /Range [0 1]", "{ 2 copy gt { exch } if pop }", {0.3f, 0.8f}, {0.3}},  // the smaller
      {"/Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1]", "{ 3 1 roll }", {0.1f, 0.2f, 0.3f}, {0.3, 0.1, 0.2}},
      {"/Domain [0 1] /Range [0 1]", "{ 0.5 ge { true } { false } ifelse { 1 } { 0 } ifelse }", {0.5f}, {1.0}},
      {"/Domain [0 1] /Range [0 1]", "{ 0.5 ge not { 1 } { 0 } ifelse }", {0.5f}, {0.0}},
  };
  for (const ProgramCase& row : cases) {
    MathFunc function;
    ASSERT_EQ(loadProgram(row.domainRange, row.program, &function), 0) << row.program << ": " << trvGetErrorMsg();
    // The row's list of expected values also decides how many outputs are asked for.
    expectNear(eval(&function, row.inputs, static_cast<int>(row.outputs.size())), row.outputs, row.program);
  }
}

// The first program doubles 0.75 to 1.5, which the Range cuts to 1. The empty program hands back
// its input, and its Range of -5 to 5 would let 4 and -4 through, so the results 1 and 0 can only
// come from clipping to the Domain.
TEST_F(CalculatorFunctionTest, InputsAndOutputsAreClipped) {
  MathFunc function;
  ASSERT_EQ(loadProgram("/Domain [0 1] /Range [0 1]", "{ 2 mul }", &function), 0);
  expectNear(eval(&function, {0.75f}, 1), {1.0}, "above the Range");
  ASSERT_EQ(loadProgram("/Domain [0 1] /Range [-5 5]", "{ }", &function), 0);
  expectNear(eval(&function, {4.0f}, 1), {1.0}, "above the Domain");
  expectNear(eval(&function, {-4.0f}, 1), {0.0}, "below the Domain");
}

// One-input functions keep their results in 257 slots, one per 1/256 of
// the input: a second evaluation in a slot does not run the program.
TEST_F(CalculatorFunctionTest, OneInputResultsAreCached) {
  MathFunc function, other;
  ASSERT_EQ(loadProgram("/Domain [0 1] /Range [0 1]", "{ 1 exch sub }", &function), 0);
  ASSERT_EQ(loadProgram("/Domain [0 1] /Range [0 10]", "{ pop 5 }", &other), 0);
  expectNear(eval(&function, {0.25f}, 1), {0.75}, "first");
  // Swaps the program alone; the Domain, Range and stored results of `function` stay. A fresh run
  // would now give 5, clipped to 1, so 0.75 can only be a stored result. 0.25 × 256 is 64 and
  // 0.2501 × 256 is 64.03, the same slot; 0.5 falls in slot 128, which is still empty, so the new
  // program runs there.
  function.procedure = other.procedure;
  expectNear(eval(&function, {0.25f}, 1), {0.75}, "from the cache");
  expectNear(eval(&function, {0.2501f}, 1), {0.75}, "same slot");
  expectNear(eval(&function, {0.5f}, 1), {1.0}, "another slot, clipped to the Range");
}

TEST_F(CalculatorFunctionTest, EveryCalculatorOperatorMayBeUsed) {
  MathFunc function;
  // Only the load is tested. The operators stand in no workable order: after `abs` the single
  // input leaves `add` without a second number, so this program is not one to evaluate.
  EXPECT_EQ(loadProgram("/Domain [0 1] /Range [0 1]",
                        "{ abs add and atan bitshift ceiling cos cvi cvr div exp floor idiv ln log mod mul neg or roll "
                        "round sin sqrt sub truncate xor copy dup exch index pop eq ne gt ge lt le not true false "
                        "{ } if { } { } ifelse }",
                        &function),
            0)
      << trvGetErrorMsg();
}

TEST_F(CalculatorFunctionTest, ProgramsThatDoMoreThanCalculateAreRefused) {
  std::string deep;
  // Both loops run kCalcMaxNesting + 2 times, which is 102 braces each way with the limit of 100
  // named in the message. The program stays balanced, so its depth is the only thing left to
  // refuse.
  for (int i = 0; i <= kCalcMaxNesting + 1; ++i) deep += "{ ";
  for (int i = 0; i <= kCalcMaxNesting + 1; ++i) deep += "} ";
  // The codes fall into groups. A name outside the calculator operators gives kErrNotInScope and
  // is quoted in the message, even for operators the interpreter knows elsewhere, such as `for`.
  // Literal names and strings give kErrTypeCheck, although `/a pop` would leave no trace if run.
  // Text that is not exactly one closed procedure, whether empty, doubled, unclosed or followed by
  // something else, gives kErrSyntax.
  const std::vector<FailureCase> cases = {
      {"{ 1 def }", kErrNotInScope, "'def' is not allowed in a calculator function"},
      {"{ foo }", kErrNotInScope, "'foo' is not allowed in a calculator function"},
      {"{ [ 1 ] }", kErrNotInScope, "'[' is not allowed in a calculator function"},
      {"{ { } exec }", kErrNotInScope, "'exec' is not allowed in a calculator function"},
      {"{ 1 1 10 { } for }", kErrNotInScope, "'for' is not allowed in a calculator function"},
      {"{ currentfile }", kErrNotInScope, "'currentfile' is not allowed in a calculator function"},
      {"{ 1 0 obj }", kErrNotInScope, "'obj' is not allowed in a calculator function"},
      {"{ stop }", kErrNotInScope, "'stop' is not allowed in a calculator function"},
      {"{ 0.5 cm }", kErrNotInScope, "'cm' is not allowed in a calculator function"},
      {"{ /a pop }", kErrTypeCheck, nullptr},
      {"{ (s) pop }", kErrTypeCheck, nullptr},
      {"{ << >> }", kErrNotInScope, "'<<' is not allowed in a calculator function"},
      {"1 2 add { }", kErrSyntax, "Calculator function must be one procedure"},
      {"{ } { }", kErrSyntax, "Calculator function must be one procedure"},
      {"{ } 1", kErrSyntax, "Calculator function must be one procedure"},
      {"{ 1 ", kErrSyntax, "Calculator function must be one procedure"},
      {"} { }", kErrSyntax, "Calculator function must be one procedure"},
      {"{ 1 } }", kErrSyntax, "Calculator function must be one procedure"},
      {"", kErrSyntax, "Calculator function must be one procedure"},
      {"<1", kErrSyntax, nullptr},
      {deep, kErrLimitCheck, "Calculator procedures nested more than 100 deep"},
  };
  for (const FailureCase& row : cases) {
    MathFunc function;
    // Starts from an empty stack, so the count of 0 below shows that the refused load left none of
    // its tokens behind.
    fpOpStackClear(doc);
    EXPECT_EQ(loadProgram("/Domain [0 1] /Range [0 1]", row.program, &function), row.code) << row.program;
    if (row.message) {
      EXPECT_STREQ(trvGetErrorMsg(), row.message) << row.program;
    }
    EXPECT_EQ(function.functionType, kMathFuncNone) << row.program;
    EXPECT_EQ(fpOpStackCount(doc), 0) << row.program;
  }
}

TEST_F(CalculatorFunctionTest, FailuresEndTheRunAndGiveTheStacksBack) {
  // Long enough to pass the step limit, in parts that each fit the stack.
  std::string chunk = "true { ";
  // One chunk holds 15,000 pairs of `1 pop`, so the four chunks in `straight` come to 120,000
  // tokens while the operand stack hardly grows. The closing brace is added in the table.
  for (int i = 0; i < 15000; ++i) chunk += "1 pop ";
  chunk += "} if ";
  std::string straight = "{ " + chunk + chunk + chunk + chunk;
  std::string flood = "{ 1 ";
  // Doubles the ones on the stack with each copy: 1 copy makes two, 2 copy makes four, and so on
  // up to 32768 copy, which would make 65,536. Sixteen short operators are thus enough to overflow
  // the operand stack.
  for (int count = 1; count < 65536; count *= 2) flood += std::to_string(count) + " copy ";
  const std::vector<FailureCase> cases = {
      {"{ 0 div }", kErrOutOfRange, "fpfDiv"},
      {"{ pop -1 sqrt }", kErrOutOfRange, "'sqrt': undefined result"},
      {"{ pop }", kErrTypeCheck, "Calculator function result 1 is not a number"},
      {"{ pop true }", kErrTypeCheck, "Calculator function result 1 is not a number"},
      {"{ pop pop 1 }", kErrStackUnderflow, "Unmatched mark"},
      {"{ pop pop pop 1 }", kErrStackUnderflow, "Operand stack"},
      {"{ 1 { } if }", kErrTypeCheck, "Boolean value required"},
      {straight + "}", kErrLimitCheck, "Program runs too long"},
      {flood + "}", kErrStackOverflow, "Operand Stack"},
  };
  for (const FailureCase& row : cases) {
    MathFunc function;
    // These programs use only permitted operators, so loading must succeed and the error must come
    // from the run. The text is cut to 60 characters because `straight` is several hundred
    // thousand long.
    ASSERT_EQ(loadProgram("/Domain [0 2] /Range [0 1]", row.program, &function), 0)
        << row.program.substr(0, 60) << ": " << trvGetErrorMsg();
    // The input 1.5 lies inside the Domain of 0 to 2 and reaches the program unclipped.
    expectEvalFails(&function, {1.5f}, 1, row.code, row.message, row.program.substr(0, 60));
  }
}

// Procedures copied on the stack that run themselves, once or twice each
// time, end at a limit of the interpreter instead of running on.
TEST_F(CalculatorFunctionTest, RunawayProgramsEnd) {
  // The first program loops without a loop operator. With procedure P on the stack, `dup true exch
  // if` leaves P, true, P; `if` consumes the upper two and runs P with a copy of P still beneath
  // it, so P can do the same again. The other two make two such calls per run, which multiplies
  // the work at each level.
  for (const char* program : {"{ { dup true exch if } dup true exch if }",
                              "{ { dup dup true exch if true exch if } dup true exch if }",
                              "{ { 2 copy true exch if true exch if } dup dup true exch if }"}) {
    MathFunc function;
    ASSERT_EQ(loadProgram("/Domain [0 2] /Range [0 1]", program, &function), 0) << program;
    fpOpStackClear(doc);
    float input = 1.5f, output = 0.0f;
    int rc = fpMathFuncEval(&function, &input, &output, 1, 1);
    // Which limit is met first depends on how the program piles up operands and calls, so either
    // code is accepted.
    EXPECT_TRUE(rc == kErrLimitCheck || rc == kErrStackOverflow) << program << ": " << rc;
    EXPECT_EQ(fpOpStackCount(doc), 0) << program;
    EXPECT_EQ(doc->execTop, -1) << program;
  }
}

TEST_F(CalculatorFunctionTest, EvaluatingDoesNotGrowTheDocument) {
  MathFunc function;
  ASSERT_EQ(loadProgram("/Domain [0 1 0 1] /Range [0 1]", "{ add 2 div dup 0.5 gt { 1 exch sub } if }", &function),
            0);
  // The block a small new allocation lands in serves as a gauge of how far the main chain has
  // filled. If the evaluations below drew their working memory from that chain, the second probe
  // would land in a later block.
  int before = trvChainBlockIndex(doc->mainChain, trvChainAllocr(doc->mainChain, 16));
  for (int i = 0; i < 20000; ++i) {
    // Two inputs keep the one-input result cache out of play. The first runs from 0 to 0.99, so
    // the mean with 0.5 falls on both sides of 0.5 and the `if` body is sometimes run and
    // sometimes skipped.
    float inputs[2] = {static_cast<float>(i % 100) / 100, 0.5f};
    float output = 0.0f;
    ASSERT_EQ(fpMathFuncEval(&function, inputs, &output, 2, 1), 0);
  }
  EXPECT_EQ(trvChainBlockIndex(doc->mainChain, trvChainAllocr(doc->mainChain, 16)), before);
}

TEST_F(CalculatorFunctionTest, DamagedCalculatorFunctions) {
  MathFunc function;
  EXPECT_EQ(loadProgram("/Domain [0 1]", "{ }", &function), kErrMissingKey);
  EXPECT_STREQ(trvGetErrorMsg(), "/Range Missing from dictionary");
  FPStream* empty = stream("<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>", "{ }");
  // The dictionary remains valid and only the data source is taken away, so the load gets as far
  // as reading the program.
  empty->topFeed = nullptr;
  EXPECT_EQ(fpMathFuncLoad(doc, empty, nullptr, &function), kErrReadFailed);
  EXPECT_STREQ(trvGetErrorMsg(), "Stream has no data");
  ASSERT_EQ(loadProgram("/Domain [0 1 0 1] /Range [0 1]", "{ add }", &function), 0);
  expectEvalFails(&function, {0.5f}, 1, kErrInvalidArgument, "Function needs 2 inputs, got 1", "one input of two");
}

// A run inside a budget pays for every step and every byte it reads from
// that budget; one without runs under its own.
TEST_F(CalculatorFunctionTest, InterpreterWorkLimit) {
  // The 15 characters of the program come nowhere near the second limit of 1,048,576; the 20 is
  // what runs out.
  const FPRunLimits small = {20, 1 << 20};
  EXPECT_EQ(fpRunWithBudget(doc, small, nullptr, [&] { return run("1 2 3 4 5 6 7 8"); }), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Program runs too long");
  EXPECT_EQ(doc->runBudget, nullptr);
  // The run that was cut short may have pushed some of its numbers, which would spoil the count of
  // 8 below.
  fpOpStackClear(doc);
  EXPECT_EQ(run("1 2 3 4 5 6 7 8"), 0);
  EXPECT_EQ(fpOpStackCount(doc), 8);
}

}  // namespace
