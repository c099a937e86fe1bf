/*
 * Checks that six numbers become a matrix in order, whether they come from an array object or
 * straight off the operand stack, where the last one pushed is f.
 */
#include "core/objects/matrix_object.h"

#include <gtest/gtest.h>

#include "core/objects/array.h"
#include "core/objects/object_access.h"
#include "support/interp_helpers.h"

namespace {

using folvo::test::InterpTest;
using MatrixObjectTest = InterpTest;

TEST_F(MatrixObjectTest, FromArrays) {
  ASSERT_EQ(run("[2 0.5 0 3 10 -4]"), 0);
  FPMatrix m = {};
  ASSERT_EQ(fpMatrixFromArray(&m, fpOpStackPop(doc)->v.array), 0);
  EXPECT_EQ(m.a, 2.0f);
  EXPECT_EQ(m.b, 0.5f);
  EXPECT_EQ(m.e, 10.0f);
  EXPECT_EQ(m.f, -4.0f);

  FPMatrix unchanged = {1, 0, 0, 1, 0, 0};
  ASSERT_EQ(run("[1 2 3 4 5] [1 2 3 4 5 /x]"), 0);
  // The array pushed last comes off first: six elements ending in /x fail on type, then five plain
  // numbers fail on count. Both leave a and b of the target alone.
  EXPECT_EQ(fpMatrixFromArray(&unchanged, fpOpStackPop(doc)->v.array), kErrTypeCheck);
  EXPECT_EQ(fpMatrixFromArray(&unchanged, fpOpStackPop(doc)->v.array), kErrOutOfRange);
  EXPECT_EQ(unchanged.a, 1.0f);
  EXPECT_EQ(unchanged.b, 0.0f);
}

TEST_F(MatrixObjectTest, FromTheOperandStack) {
  ASSERT_EQ(run("1 2 3 4 5 6.5"), 0);
  FPMatrix m = {};
  ASSERT_EQ(fpOpStackPopMatrix(&m, doc), 0);
  EXPECT_EQ(m.a, 1.0f);
  EXPECT_EQ(m.f, 6.5f);
  EXPECT_EQ(fpOpStackCount(doc), 0);
  ASSERT_EQ(run("1 2"), 0);
  EXPECT_EQ(fpOpStackPopMatrix(&m, doc), kErrStackUnderflow);
}

}  // namespace
