/*
 * Checks the predicates that tell how two upright rects overlap, and the intersection built on the
 * same idea. They differ mainly in how they treat touching sides, in which axes they look at and
 * in which argument is the container, so the tables use rects that touch, cross or lie apart from
 * one 20 x 10 box. Outputs are filled with marker values first, to show what a refused call leaves
 * in them.
 */
#include "core/geometry/rect_overlap.h"

#include <gtest/gtest.h>

#include "support/geometry_expect.h"

using folvo::test::rectNear;

namespace {

// top, left, bottom, right
const FPRect kOverlapBox = {10, 0, 0, 20};

}  // namespace

TEST(RectOverlap, TouchingCountsOnlyForTheLooseTests) {
  struct Row {
    const char* name;
    FPRect b;
    int overlap, strict, eitherAxis, horz;
  };
  // The either-axis test needs real overlap on one axis, so a shared corner fails it, while rects
  // that are apart but side by side pass. The horizontal test ignores y and accepts touching.
  const Row rows[] = {
      {"inside", {8, 2, 2, 18}, 1, 1, 1, 1},
      {"crossing", {15, 10, -5, 30}, 1, 1, 1, 1},
      {"shares right edge", {10, 20, 0, 30}, 1, 0, 1, 1},
      {"shares top edge", {20, 0, 10, 20}, 1, 0, 1, 1},
      {"shares a corner", {20, 20, 10, 30}, 1, 0, 0, 1},
      {"beside, apart", {10, 25, 0, 30}, 0, 0, 1, 0},
      {"above, apart", {30, 5, 15, 15}, 0, 0, 1, 1},
      {"diagonal, apart", {30, 25, 15, 30}, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(fpRectOverlap(&kOverlapBox, &row.b), row.overlap) << row.name;
    EXPECT_EQ(fpRectOverlap(&row.b, &kOverlapBox), row.overlap) << row.name;
    EXPECT_EQ(fpRectOverlapStrict(&kOverlapBox, &row.b), row.strict) << row.name;
    EXPECT_EQ(fpRectOverlapEitherAxis(&kOverlapBox, &row.b), row.eitherAxis) << row.name;
    EXPECT_EQ(fpRectHorzOverlap(&kOverlapBox, &row.b), row.horz) << row.name;
  }
}

TEST(RectOverlap, IntersectKeepsOutputWhenApart) {
  const FPRect marker = {-1, -1, -1, -1};
  FPRect out = marker;
  const FPRect apart = {10, 25, 0, 30};
  // A return of 0 must leave the output alone, so callers may keep an earlier value in it.
  EXPECT_EQ(fpRectIntersect(&out, &kOverlapBox, &apart), 0);
  EXPECT_TRUE(rectNear(out, marker, 0));

  const FPRect crossing = {15, 10, -5, 30};
  EXPECT_EQ(fpRectIntersect(&out, &kOverlapBox, &crossing), 1);
  EXPECT_TRUE(rectNear(out, {10, 10, 0, 20}, 0));

  out = crossing;  // into one of its inputs
  EXPECT_EQ(fpRectIntersect(&out, &kOverlapBox, &out), 1);
  EXPECT_TRUE(rectNear(out, {10, 10, 0, 20}, 0));

  const FPRect edge = {10, 20, 0, 30};
  // Touching still counts as an intersection: the result has zero width, with left and right both
  // 20.
  EXPECT_EQ(fpRectIntersect(&out, &kOverlapBox, &edge), 1);
  EXPECT_TRUE(rectNear(out, {10, 20, 0, 20}, 0));
}

// The second rect is tested for lying inside the first, equal heights included. Only y matters,
// which is why inner may sit at x 100 to 200.
TEST(RectOverlap, VertInside) {
  EXPECT_EQ(fpRectVertInside(&kOverlapBox, &kOverlapBox), 1);
  const FPRect inner = {9, 100, 1, 200};
  const FPRect taller = {11, 0, 1, 20};
  EXPECT_EQ(fpRectVertInside(&kOverlapBox, &inner), 1);
  EXPECT_EQ(fpRectVertInside(&kOverlapBox, &taller), 0);
  EXPECT_EQ(fpRectVertInside(&inner, &kOverlapBox), 0);
}

TEST(RectOverlap, VertOverlapPercentOfSmallerHeight) {
  struct Row {
    const char* name;
    FPRect b;
    int result;
    float percent;
  };
  // The shared height is divided by the smaller of the two: 7.5 to 12.5 shares 2.5 with the box,
  // which is 50 percent of 5. A zero height must give 0 and not a division by zero.
  const Row rows[] = {
      {"half of b", {15, 50, 5, 60}, 1, 50},
      {"b inside", {6, 50, 4, 60}, 1, 100},
      {"a quarter of a", {12.5f, 50, 7.5f, 60}, 1, 50},
      {"touching", {20, 50, 10, 60}, 1, 0},
      {"zero height", {5, 50, 5, 60}, 1, 0},
      {"above", {25, 50, 11, 60}, 0, -1},
      {"below", {-1, 50, -5, 60}, 0, -1},
  };
  for (const Row& row : rows) {
    // Rows without overlap expect this -1 to be there still after the call.
    float percent = -1;
    EXPECT_EQ(fpRectVertOverlap(&kOverlapBox, &row.b, &percent), row.result) << row.name;
    EXPECT_FLOAT_EQ(percent, row.percent) << row.name;
  }
}

TEST(RectOverlap, WithinAllowsATenthOut) {
  struct Row {
    const char* name;
    FPRect a;
    int within;
  };
  // Here the first rect is the one inside. The touching row is only 0.05 out on the right, within
  // the allowance, yet it fails because it shares no area with the box.
  const Row rows[] = {
      {"same", kOverlapBox, 1},
      {"inside", {8, 2, 2, 18}, 1},
      {"0.05 out on top", {10.05f, 0, 0, 20}, 1},
      {"0.05 out on left", {10, -0.05f, 0, 20}, 1},
      {"0.05 out on bottom", {10, 0, -0.05f, 20}, 1},
      {"0.05 out on right", {10, 0, 0, 20.05f}, 1},
      {"0.2 out on top", {10.2f, 0, 0, 20}, 0},
      {"0.2 out on left", {10, -0.2f, 0, 20}, 0},
      {"0.2 out on bottom", {10, 0, -0.2f, 20}, 0},
      {"0.2 out on right", {10, 0, 0, 20.2f}, 0},
      {"only touching", {10, 20, 0, 20.05f}, 0},
      {"larger", {12, -2, -2, 22}, 0},
  };
  for (const Row& row : rows) EXPECT_EQ(fpRectWithin(&row.a, &kOverlapBox), row.within) << row.name;
}
