/*
 * Checks quads, four-corner shapes that may be turned or flipped, through building, moving,
 * measuring, joining and hit testing. Corners run bottom left, top left, top right, bottom right,
 * and that order carries the meaning: a flip or a turn shows only in where the named corners lie.
 * Most cases start from one 10 x 2 bar, built by quadOf() and rotated by turned(), so the expected
 * sizes and angles are known beforehand.
 */
#include "core/geometry/quad.h"

#include <gtest/gtest.h>

#include "core/geometry/transform.h"
#include "support/geometry_expect.h"

using folvo::test::quadNear;
using folvo::test::rectNear;

namespace {

FPQuad quadOf(FPRect r) {
  FPQuad q;
  fpQuadFromRect(&q, &r);
  return q;
}

// Works on its own copy, so the caller's quad stays level. Positive degrees turn counter-clockwise
// about (cx, cy).
FPQuad turned(FPQuad q, double degrees, float cx = 0, float cy = 0) {
  fpQuadRotate(&q, degrees, cx, cy);
  return q;
}

// top, left, bottom, right: 10 wide, 2 high.
const FPRect kBar = {2, 0, 0, 10};

}  // namespace

TEST(Quad, FromRectCornerOrder) {
  EXPECT_TRUE(quadNear(quadOf(kBar), {{{0, 0}, {0, 2}, {10, 2}, {10, 0}}}, 0));
  FPRect back;
  const FPQuad q = quadOf(kBar);
  fpQuadBBox(&back, &q);
  EXPECT_TRUE(rectNear(back, kBar, 0));
}

TEST(Quad, TranslateMovesEveryCorner) {
  FPQuad q = quadOf(kBar);
  EXPECT_EQ(fpQuadTranslate(&q, 3, -1), &q);
  EXPECT_TRUE(quadNear(q, {{{3, -1}, {3, 1}, {13, 1}, {13, -1}}}, 0));
}

TEST(Quad, NormaliseUndoesFlips) {
  struct Row {
    const char* name;
    FPQuad in;
  };
  const Row rows[] = {
      {"upright", {{{0, 0}, {0, 2}, {10, 2}, {10, 0}}}},
      {"flipped in x", {{{10, 0}, {10, 2}, {0, 2}, {0, 0}}}},
      {"flipped in y", {{{0, 2}, {0, 0}, {10, 0}, {10, 2}}}},
      {"flipped in both", {{{10, 2}, {10, 0}, {0, 0}, {0, 2}}}},
  };
  for (const Row& row : rows) {
    FPQuad q = row.in;
    fpQuadNormalise(&q);
    EXPECT_TRUE(quadNear(q, quadOf(kBar), 0)) << row.name;
  }
}

TEST(Quad, BBoxOfTurnedQuad) {
  // A quarter turn about the origin sends (x, y) to (-y, x), so the bar covers x -2 to 0 and y 0
  // to 10.
  const FPQuad q = turned(quadOf(kBar), 90);
  FPRect r;
  fpQuadBBox(&r, &q);
  EXPECT_TRUE(rectNear(r, {10, -2, 0, 0}));
}

// The angle runs from the bottom left to the bottom right corner, in signed degrees, so -170 must
// not come back as 190. A null quad counts as level.
TEST(Quad, AngleOfBottomEdge) {
  EXPECT_EQ(fpQuadAngle(nullptr), 0);
  for (double degrees : {0.0, 30.0, -45.0, 90.0, 150.0, -170.0}) {
    const FPQuad q = turned(quadOf(kBar), degrees, 5, 1);
    EXPECT_NEAR(fpQuadAngle(&q), degrees, 1e-3) << degrees;
  }
}

TEST(Quad, Sizes) {
  const FPQuad bar = quadOf(kBar);
  float width = 0, height = 0;
  fpQuadSize(&width, &height, &bar);
  EXPECT_FLOAT_EQ(width, 10);
  EXPECT_FLOAT_EQ(height, 2);

  for (double degrees : {0.0, 30.0, 90.0, -135.0}) {
    const FPQuad q = turned(bar, degrees, 40, 40);
    // Reset so that values from the previous angle can't satisfy the checks.
    width = height = 0;
    fpQuadLevelSize(&q, &width, &height);
    EXPECT_NEAR(width, 10, 1e-3) << degrees;
    EXPECT_NEAR(height, 2, 1e-3) << degrees;
    // Either output may be null; these two calls only need to return.
    fpQuadLevelSize(&q, nullptr, &height);
    fpQuadLevelSize(&q, &width, nullptr);
  }
}

// Sides are joined by corner, and a flip survives only if both quads have it. In the last row the
// left corners are at 10 and 5 and the smaller wins, the right ones at 0 and 15 and the larger
// wins, giving 5 to 15.
TEST(Quad, UnionKeepsSharedFlips) {
  struct Row {
    const char* name;
    FPQuad a, b, expected;
  };
  const Row rows[] = {
      {"upright",
       {{{0, 0}, {0, 2}, {10, 2}, {10, 0}}},
       {{{5, 1}, {5, 3}, {15, 3}, {15, 1}}},
       {{{0, 0}, {0, 3}, {15, 3}, {15, 0}}}},
      {"both flipped in x",
       {{{10, 0}, {10, 2}, {0, 2}, {0, 0}}},
       {{{15, 1}, {15, 3}, {5, 3}, {5, 1}}},
       {{{15, 0}, {15, 3}, {0, 3}, {0, 0}}}},
      {"both flipped in y",
       {{{0, 2}, {0, 0}, {10, 0}, {10, 2}}},
       {{{5, 3}, {5, 1}, {15, 1}, {15, 3}}},
       {{{0, 3}, {0, 0}, {15, 0}, {15, 3}}}},
      {"only one flipped in x",
       {{{10, 0}, {10, 2}, {0, 2}, {0, 0}}},
       {{{5, 1}, {5, 3}, {15, 3}, {15, 1}}},
       {{{5, 0}, {5, 3}, {15, 3}, {15, 0}}}},
  };
  for (const Row& row : rows) {
    FPQuad out = row.a;  // into one of its inputs
    fpQuadUnion(&out, &out, &row.b);
    EXPECT_TRUE(quadNear(out, row.expected, 0)) << row.name;
  }
}

TEST(Quad, MergeOfLevelQuadsDropsBottoms) {
  const FPQuad a = quadOf(kBar);
  const FPQuad b = quadOf({3, 12, 1, 20});
  FPQuad out;
  EXPECT_EQ(fpQuadMerge(&out, &a, &b), 1);
  // The result also spans the gap between x = 10, where a ends, and x = 12, where b begins.
  EXPECT_TRUE(quadNear(out, {{{0, 0}, {0, 3}, {20, 3}, {20, 0}}}, 0));
}

TEST(Quad, MergeWithinOneDegreeTakesFirstAngle) {
  const FPQuad a = turned(quadOf(kBar), 10);
  const FPQuad b = turned(quadOf({2, 5, 0, 15}), 10.5);
  FPQuad out;
  EXPECT_EQ(fpQuadMerge(&out, &a, &b), 1);
  EXPECT_NEAR(fpQuadAngle(&out), 10, 1e-3);
  // The extra half degree of b must leave no trace: at x = 15 it would lift a corner by about
  // 0.13, far more than the tolerance.
  EXPECT_TRUE(quadNear(out, turned(quadOf({2, 0, 0, 15}), 10), 1e-3f));
}

// Two degrees apart is too much, and a level quad gets no exception. Only the return value is
// checked, as out has no defined content here.
TEST(Quad, MergeRefusesDifferentAngles) {
  const FPQuad a = turned(quadOf(kBar), 10);
  const FPQuad b = turned(quadOf({2, 5, 0, 15}), 12);
  FPQuad out;
  EXPECT_EQ(fpQuadMerge(&out, &a, &b), 0);
  const FPQuad level = quadOf(kBar);
  EXPECT_EQ(fpQuadMerge(&out, &level, &b), 0);
}

TEST(Quad, ContainsPoint) {
  struct Row {
    const char* name;
    FPQuad q;
    FPPoint p;
    int inside;
  };
  const FPQuad bar = quadOf(kBar);
  const FPQuad slanted = turned(bar, 45);
  // Points on the border count as inside for the upright bar. Along and across the 45 degree bar,
  // (2.828427, 4.242641) is (5, 1), its centre, while (0, 5) is about 3.54 across, beyond the
  // height of 2.
  const Row rows[] = {
      {"upright inside", bar, {5, 1}, 1},
      {"upright corner", bar, {10, 2}, 1},
      {"upright edge", bar, {0, 1}, 1},
      {"upright outside", bar, {10.001f, 1}, 0},
      {"slanted inside", slanted, {2.828427f, 4.242641f}, 1},
      {"slanted, in its bounds only", slanted, {0, 5}, 0},
      {"slanted outside", slanted, {8, 0}, 0},
  };
  for (const Row& row : rows) EXPECT_EQ(fpQuadContainsPoint(&row.q, &row.p), row.inside) << row.name;
}
