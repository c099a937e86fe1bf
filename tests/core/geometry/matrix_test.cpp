/*
 * Checks 2D affine matrix arithmetic: composition, rotation, inversion, and the angle, scales and
 * text read back from a matrix. Results are compared element by element or by sending points
 * through mapped(), which ties the element layout to what a matrix does to coordinates. The
 * inverse tests multiply back to the identity or map points there and back, so they lean on
 * concatenation and point mapping being right. A refused inversion is reported by the return value
 * and also by an error state that outlasts the call.
 */
#include "core/geometry/matrix.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "core/base/error_status.h"
#include "core/geometry/transform.h"
#include "support/geometry_expect.h"

using folvo::test::matrixNear;
using folvo::test::pointNear;

namespace {

FPPoint mapped(const FPMatrix& m, FPPoint p) {
  // The same point is input and output, so the transform has to read both coordinates before it
  // writes either one.
  fpMatrixTransformPoint(&p, &m, &p);
  return p;
}

// Elements a b c d e f send x to a*x + c*y + e and y to b*x + d*y + f.
const FPMatrix kIdentity = {1, 0, 0, 1, 0, 0};

}  // namespace

// Order matters: scaling first takes (1, 1) to (2, 2) and then (12, 22), while moving first gives
// (11, 21) and then (22, 42).
TEST(Matrix, ConcatAppliesFirstThenSecond) {
  const FPMatrix scale = {2, 0, 0, 2, 0, 0};
  const FPMatrix move = {1, 0, 0, 1, 10, 20};
  FPMatrix m;
  fpMatrixConcat(&m, &scale, &move);
  EXPECT_TRUE(pointNear(mapped(m, {1, 1}), {12, 22}));
  fpMatrixConcat(&m, &move, &scale);
  EXPECT_TRUE(pointNear(mapped(m, {1, 1}), {22, 42}));
}

TEST(Matrix, ConcatIntoEitherInput) {
  const FPMatrix first = {2, 0.5f, 0.3f, 3, 10, 20};
  const FPMatrix second = {0, 1, -1, 0, 5, -7};
  FPMatrix expected;
  fpMatrixConcat(&expected, &first, &second);
  FPMatrix intoFirst = first;
  // The output overlaps an input here, so storing an element too early would corrupt the products
  // still to come.
  fpMatrixConcat(&intoFirst, &intoFirst, &second);
  FPMatrix intoSecond = second;
  fpMatrixConcat(&intoSecond, &first, &intoSecond);
  EXPECT_TRUE(matrixNear(intoFirst, expected, 0));
  EXPECT_TRUE(matrixNear(intoSecond, expected, 0));
  // Each step checked on a point: the composition equals mapping twice.
  const FPPoint p = {3, -4};
  // By hand, first sends (3, -4) to (14.8, 9.5), and second sends that on to (-4.5, 7.8).
  EXPECT_TRUE(pointNear(mapped(expected, p), mapped(second, mapped(first, p))));
}

TEST(Matrix, QuarterTurns) {
  struct Row {
    int code;
    FPMatrix expected;
  };
  const Row rows[] = {
      {1, {0, 1, -1, 0, 0, 0}}, {2, {-1, 0, 0, -1, 0, 0}}, {3, {0, -1, 1, 0, 0, 0}},
      {0, kIdentity},           {4, kIdentity},           {-1, kIdentity},
  };
  for (const Row& row : rows) {
    // The nines expose an element that the call leaves unwritten, also for the codes that must
    // fall back to the identity.
    FPMatrix m = {9, 9, 9, 9, 9, 9};
    fpMatrixQuarterTurn(&m, row.code);
    EXPECT_TRUE(matrixNear(m, row.expected, 0)) << "code " << row.code;
  }
}

TEST(Matrix, InverseComposesToIdentity) {
  const FPMatrix rows[] = {
      {2, 0.5f, 0.3f, 3, 10, 20},
      {0.001f, 0, 0, 0.001f, 0, 0},  // a common font matrix
      {0, 1, -1, 0, 612, 0},
      {-1, 0, 0, 1, 300, -40},
      {1e-3f, 2e-3f, -5e-4f, 1e-3f, 0.25f, 7},  // determinant 2e-6
      {1000, 0, 0, -1000, 0, 792},
  };
  for (const FPMatrix& m : rows) {
    FPMatrix inverse = {};
    ASSERT_EQ(calcInverseMatrix(&inverse, &m), 0) << m;
    FPMatrix product;
    fpMatrixConcat(&product, &m, &inverse);
    EXPECT_TRUE(matrixNear(product, kIdentity, 1e-4f)) << m;
    fpMatrixConcat(&product, &inverse, &m);
    EXPECT_TRUE(matrixNear(product, kIdentity, 1e-4f)) << m;
  }
}

TEST(Matrix, InverseOfFontMatrixScalesUp) {
  FPMatrix m = {0.001f, 0, 0, 0.001f, 0, 0};
  ASSERT_EQ(calcInverseMatrix(&m, &m), 0);  // into its own input
  EXPECT_TRUE(matrixNear(m, {1000, 0, 0, 1000, 0, 0}, 1e-2f));
}

TEST(Matrix, SingularMatrixIsRefusedAndOutputKept) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The first three have determinant 0, as in 1*4 - 2*2. In the last one the scale inverts to
  // 1e20, which fits, but the translation becomes -1e20 * 1e20 = -1e40, which does not.
  const FPMatrix rows[] = {
      {1, 2, 2, 4, 0, 0},
      {0, 0, 0, 0, 5, 5},
      {3, 0, 6, 0, 1, 1},
      {nan, 0, 0, 1, 0, 0},
      {inf, 0, 0, 1, 0, 0},
      {1e-40f, 0, 0, 1e-40f, 0, 0},  // the inverse does not fit a float
      {1e-20f, 0, 0, 1e-20f, 1e20f, 0},
  };
  for (const FPMatrix& m : rows) {
    // Without this, a row could pass on the error left behind by the row before it.
    trvClearError();
    FPMatrix out = {7, 7, 7, 7, 7, 7};
    EXPECT_EQ(calcInverseMatrix(&out, &m), kErrOutOfRange) << m;
    EXPECT_EQ(trvGetError(), kErrOutOfRange);
    EXPECT_STREQ(trvGetErrorMsg(), "non-invertable matrix");
    EXPECT_TRUE(matrixNear(out, {7, 7, 7, 7, 7, 7}, 0)) << m;
  }
}

TEST(Matrix, RotationThereAndBack) {
  const FPPoint centre = {30, 40};
  const FPPoint points[] = {{0, 0}, {31, 40}, {612, 792}, {-5.5f, 12.25f}};
  for (double degrees : {90.0, 180.0, 270.0, 33.0}) {
    FPMatrix turn, back;
    fpMatrixRotateAbout(&turn, degrees * std::numbers::pi / 180, &centre);
    ASSERT_EQ(calcInverseMatrix(&back, &turn), 0);
    EXPECT_TRUE(pointNear(mapped(turn, centre), centre)) << degrees;
    for (const FPPoint& p : points) {
      // Rounded sines and cosines are multiplied by coordinates up to 792, so this needs a wider
      // tolerance than the quarter turns below.
      EXPECT_TRUE(pointNear(mapped(back, mapped(turn, p)), p, 1e-3f)) << degrees << " " << p;
    }
  }
  for (int code = 1; code <= 3; ++code) {
    FPMatrix turn, back;
    fpMatrixQuarterTurn(&turn, code);
    ASSERT_EQ(calcInverseMatrix(&back, &turn), 0);
    for (const FPPoint& p : points) EXPECT_TRUE(pointNear(mapped(back, mapped(turn, p)), p)) << code;
  }
}

TEST(Matrix, RotateAboutTurnsCounterClockwise) {
  const FPPoint centre = {30, 40};
  FPMatrix m;
  fpMatrixRotateAbout(&m, std::numbers::pi / 2, &centre);
  EXPECT_TRUE(pointNear(mapped(m, {31, 40}), {30, 41}));
  EXPECT_TRUE(pointNear(mapped(m, {30, 41}), {29, 40}));
}

// The angle is the direction of (1, 0) after mapping, without the translation: {3, 3, 0, 1, 100,
// 100} sends it along (3, 3), which is 45 degrees. A half turn is expected as plus pi.
TEST(Matrix, AngleOfMappedXAxis) {
  struct Row {
    FPMatrix m;
    double radians;
  };
  const Row rows[] = {
      {{0, 1, -1, 0, 0, 0}, std::numbers::pi / 2},
      {{-1, 0, 0, -1, 0, 0}, std::numbers::pi},
      {{0, -1, 1, 0, 0, 0}, -std::numbers::pi / 2},
      {{3, 3, 0, 1, 100, 100}, std::numbers::pi / 4},
      {kIdentity, 0},
  };
  for (const Row& row : rows) EXPECT_NEAR(fpMatrixAngle(&row.m), row.radians, 1e-6) << row.m;
}

// (1, 0) maps to (3, 4), of length 5, and (0, 1) to (0, -2), of length 2, so the sign of a flip is
// lost.
TEST(Matrix, ScalesAreMappedUnitLengths) {
  const FPMatrix m = {3, 4, 0, -2, 50, 60};
  float xScale = 0, yScale = 0;
  fpMatrixScales(&xScale, &yScale, &m);
  EXPECT_FLOAT_EQ(xScale, 5);
  EXPECT_FLOAT_EQ(yScale, 2);
}

// Numbers keep six significant digits, as with %g: 123456.7 becomes 123457, and 1e6 switches to
// exponent form.
TEST(Matrix, TextUsesGeneralNumberForm) {
  struct Row {
    FPMatrix m;
    const char* text;
  };
  const Row rows[] = {
      {kIdentity, "[1 0 0 1 0 0]"},
      {{0.001f, 0, 0, 0.001f, 0, 0}, "[0.001 0 0 0.001 0 0]"},
      {{1.5f, -2, 1e-5f, 123456.7f, 1e6f, 1.0f / 3}, "[1.5 -2 1e-05 123457 1e+06 0.333333]"},
      {{-FLT_MAX, FLT_MIN, -FLT_MIN, FLT_MAX, -0.5f, 612}, "[-3.40282e+38 1.17549e-38 -1.17549e-38 3.40282e+38 -0.5 612]"},
  };
  for (const Row& row : rows) EXPECT_STREQ(fpMatrixToText(&row.m), row.text);
}
