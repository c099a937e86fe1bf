/*
 * Runs short pieces of content and reads the graphics state they leave, for the matrix, dash and
 * line parameter operators. Successive runs act on the same page state, so a value checked after a
 * failing run also shows that the failure did not change it.
 */
#include <gtest/gtest.h>

#include "content_test_support.h"
#include "core/objects/array.h"
#include "core/parser/interp_stacks.h"

namespace folvo::test {
namespace {

class GStateOperatorTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    loadResources("<< >>");
  }
  GState& gs() { return page->gstate; }
};

TEST_F(GStateOperatorTest, ConcatAppliesTheNewMatrixFirst) {
  ASSERT_EQ(run("1 0 0 1 10 20 cm 2 0 0 3 0 0 cm"), 0);
  // (1, 1) scales to (2, 3), then moves to (12, 23).
  EXPECT_EQ(gs().ctm.a, 2);
  EXPECT_EQ(gs().ctm.d, 3);
  EXPECT_EQ(gs().ctm.e, 10);
  EXPECT_EQ(gs().ctm.f, 20);
  // Had this run taken effect, a would no longer be 2.
  EXPECT_EQ(run("1 0 0 (x) 0 0 cm"), kErrTypeCheck);
  EXPECT_EQ(run("1 0 cm"), kErrStackUnderflow);
  EXPECT_EQ(gs().ctm.a, 2);
}

TEST_F(GStateOperatorTest, DashKeepsARealPhase) {
  ASSERT_EQ(run("[3 1] 300.25 d"), 0);
  EXPECT_EQ(gs().dashPhase, 300.25f);
  ASSERT_NE(gs().dashArray, nullptr);
  EXPECT_EQ(fpArrayCount(gs().dashArray), 2);
  ASSERT_EQ(run("[] 0 d"), 0);
  EXPECT_EQ(fpArrayCount(gs().dashArray), 0);
  EXPECT_EQ(run("5 0 d"), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "dash array type invalid");
  EXPECT_EQ(run("[1] /x d"), kErrTypeCheck);
  EXPECT_EQ(run("0 d"), kErrStackUnderflow);
  // Still the phase from the empty dash; the three failing runs did not touch it.
  EXPECT_EQ(gs().dashPhase, 0);
}

// The rows run in order on one state, so each failing row could spoil what an earlier row set. The
// checks after the loop rule that out.
TEST_F(GStateOperatorTest, LineParameterOperators) {
  struct Row {
    const char* content;
    int code;
    const char* message;
  } rows[] = {
      {"2.9 i", 0, nullptr},
      {"150 i", kErrOutOfRange, "Flatness ranges from 0 to 100"},
      {"-1 i", kErrOutOfRange, "Flatness ranges from 0 to 100"},
      {"/x i", kErrSyntax, "Flatness should be a number"},
      {"2 j", 0, nullptr},
      {"3 j", kErrOutOfRange, "LineJoin ranges from 0 to 2"},
      {"1.0 j", kErrSyntax, "LineJoin should be an integer"},
      {"1 J", 0, nullptr},
      {"-1 J", kErrOutOfRange, "LineCap ranges from 0 to 2"},
      {"(r) J", kErrSyntax, "LineCap should be an integer"},
      {"0.5 w", 0, nullptr},
      {"-1 w", kErrOutOfRange, "LineWidth cannot be negative"},
      {"/w w", kErrSyntax, "LineWidth should be a number"},
      {"w", 0, nullptr},  // no operand: ignored
      {"10 M /Perceptual ri", 0, nullptr},
      {"M", kErrStackUnderflow, "Operand stack"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    EXPECT_EQ(run(row.content), row.code);
    if (row.message) {
      EXPECT_STREQ(trvGetErrorMsg(), row.message);
    }
  }
  // 2.9 was cut to 2, and neither 150 nor -1 replaced it.
  EXPECT_EQ(gs().flatness, 2);
  EXPECT_EQ(gs().lineJoin, 2);
  EXPECT_EQ(gs().lineCap, 1);
  EXPECT_EQ(gs().lineWidth, 0.5f);
  // Failing rows must not leave operands behind for the next operator.
  EXPECT_EQ(fpOpStackCount(doc), 0);
}

}  // namespace
}  // namespace folvo::test
