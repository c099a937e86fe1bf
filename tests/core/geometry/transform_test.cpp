/*
 * Checks how a six number FPMatrix maps points, rectangles and quads, and how the rotate helpers
 * turn them, with positive degrees running anticlockwise when y points up. Plain matrix products
 * are compared at tolerance 0, while real turns get some slack for rounding.
 */
#include "core/geometry/transform.h"

#include <gtest/gtest.h>

#include "support/geometry_expect.h"

using folvo::test::pointNear;
using folvo::test::quadNear;
using folvo::test::rectNear;

namespace {

const FPQuad kQuadBox = {{{1, 2}, {1, 5}, {4, 5}, {4, 2}}};

}  // namespace

TEST(Transform, PointsAndQuadsMapInPlace) {
  const FPMatrix m = {2, 0.5f, -1, 3, 10, 20};
  float x = 0, y = 0;
  fpMatrixTransformXY(&x, &y, &m, 1, 2);
  EXPECT_FLOAT_EQ(x, 2 * 1 - 1 * 2 + 10);
  EXPECT_FLOAT_EQ(y, 0.5f * 1 + 3 * 2 + 20);

  FPPoint p = {1, 2};
  // Source and result are the same point, so both inputs must be read before either is written: y
  // taken from the new x of 10 would be 31 instead of 26.5.
  fpMatrixTransformPoint(&p, &m, &p);
  EXPECT_TRUE(pointNear(p, {x, y}, 0));

  FPQuad q = kQuadBox;
  fpMatrixTransformQuad(&q, &m, &q);
  for (int i = 0; i < 4; ++i) {
    FPPoint expected;
    // The corners come from the constant, since q already holds mapped values.
    fpMatrixTransformPoint(&expected, &m, &kQuadBox.p[i]);
    EXPECT_TRUE(pointNear(q.p[i], expected, 0)) << "corner " << i;
  }
}

TEST(Transform, RectCornersKeepTheirRoles) {
  struct Row {
    const char* name;
    FPMatrix m;
    FPRect expected;
  };
  const FPRect r = {10, 1, 2, 5};
  const Row rows[] = {
      {"move", {1, 0, 0, 1, 3, -4}, {6, 4, -2, 8}},
      {"scale", {2, 0, 0, 3, 0, 0}, {30, 2, 6, 10}},
      // A flip is not re-ordered: the old top corner stays in top.
      {"flip y", {1, 0, 0, -1, 0, 0}, {-10, 1, -2, 5}},
      {"flip x", {-1, 0, 0, 1, 0, 0}, {10, -1, 2, -5}},
  };
  for (const Row& row : rows) {
    FPRect out = r;
    fpMatrixTransformRect(&out, &row.m, &out);
    EXPECT_TRUE(rectNear(out, row.expected, 0)) << row.name;
  }
}

TEST(Transform, QuadBoundsTakeExtremes) {
  const FPQuad q = {{{0, 0}, {-3, 4}, {5, 11}, {8, 7}}};
  FPRect r;
  fpQuadBounds(&r, &q);
  // Each side comes from a different corner, so skipping one of the four would show.
  EXPECT_TRUE(rectNear(r, {11, -3, 0, 8}, 0));
}

TEST(Transform, QuadRotateTurnsCornersAboutCentre) {
  FPQuad q = {{{1, 0}, {0, 0}, {0, 0}, {0, 0}}};
  fpQuadRotate(&q, 90, 0, 0);
  EXPECT_TRUE(pointNear(q.p[0], {0, 1}));

  q = kQuadBox;
  fpQuadRotate(&q, 180, 2.5f, 3.5f);  // about its own centre
  // A half turn maps x to 5 - x and y to 7 - y, so (1, 2) lands on (4, 5) and the corners keep
  // their index.
  EXPECT_TRUE(quadNear(q, {{{4, 5}, {4, 2}, {1, 2}, {1, 5}}}));
}

TEST(Transform, TinyQuadRotationChangesNothing) {
  FPQuad q = {{{1000, 0}, {1000, 500}, {2000, 500}, {2000, 0}}};
  // Turning by 0.00009 degrees would move the farthest corner about 0.003 units, which tolerance 0
  // would catch.
  for (double degrees : {0.00005, -0.00009, 0.0}) {
    FPQuad turned = q;
    fpQuadRotate(&turned, degrees, 0, 0);
    EXPECT_TRUE(quadNear(turned, q, 0)) << degrees;
  }
}

TEST(Transform, RotationsThereAndBack) {
  for (double degrees : {90.0, 180.0, 270.0, 17.5, -123.0}) {
    FPQuad q = kQuadBox;
    fpQuadRotate(&q, degrees, 30, -40);
    fpQuadRotate(&q, -degrees, 30, -40);
    EXPECT_TRUE(quadNear(q, kQuadBox, 1e-3f)) << degrees;

    FPPoint p = {612, 792};
    fpPointRotate(&p, degrees, 306, 396);
    fpPointRotate(&p, -degrees, 306, 396);
    EXPECT_TRUE(pointNear(p, {612, 792}, 1e-3f)) << degrees;
  }
}

TEST(Transform, PointRotateAboutCentre) {
  FPPoint p = {12, 5};
  fpPointRotate(&p, 90, 10, 5);
  EXPECT_TRUE(pointNear(p, {10, 7}));
  fpPointRotate(&p, 270, 10, 5);
  EXPECT_TRUE(pointNear(p, {12, 5}));
}

TEST(Transform, RectRotateTurnsAboutOriginThenMovesBack) {
  struct Row {
    double degrees;
    float x, y;
    FPRect expected;
  };
  const FPRect r = {2, 0, 0, 1};
  const Row rows[] = {
      // (right, top) = (1, 2) turns to (-2, 1); (left, bottom) stays at the origin.
      {90, 0, 0, {1, 0, 0, -2}},
      {0, 5, 7, {-5, -5, -7, -4}},
      {180, 1, 1, {-3, -1, -1, -2}},
  };
  for (const Row& row : rows) {
    // Here x and y are no centre: they are subtracted after a turn about the origin, so at 0
    // degrees (5, 7) takes top from 2 to -5.
    FPRect out = r;
    fpRectRotate(&out, row.degrees, row.x, row.y);
    EXPECT_TRUE(rectNear(out, row.expected)) << row.degrees;
  }
}
