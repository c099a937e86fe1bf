/*
 * Checks the arithmetic of the FPRect helpers, largely on one box 20 wide and 10 high with its
 * lower left corner at the origin. FPRect literals run top, left, bottom, right, while points run
 * x, y. A typical case copies the constant box into a local, lets a helper change it in place and
 * compares at tolerance 0, which works because the chosen values are exact in binary floating
 * point. Other cases drive a table of rows through one loop, and the page area case also reads the
 * shared error state.
 */
#include "core/geometry/rect.h"
#include "core/base/error_status.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/geometry_expect.h"

using folvo::test::pointNear;
using folvo::test::rectNear;

namespace {

// top, left, bottom, right
const FPRect kRectBox = {10, 0, 0, 20};

}  // namespace

TEST(Rect, GrowAndInflate) {
  FPRect r = kRectBox;
  EXPECT_EQ(fpRectGrow(&r, 1, 2), &r);
  // The first amount moves left and right, the second top and bottom: top 10 + 2 = 12, left 0 - 1
  // = -1, bottom 0 - 2 = -2, right 20 + 1 = 21.
  EXPECT_TRUE(rectNear(r, {12, -1, -2, 21}, 0));
  r = kRectBox;
  EXPECT_EQ(fpRectInflate(&r, 0.5f), &r);
  // The factor scales the size and is split between opposite sides: 0.5 of the width 20 is 10, so
  // left and right move 5 each, and 0.5 of the height 10 moves top and bottom 2.5 each.
  EXPECT_TRUE(rectNear(r, {12.5f, -5, -2.5f, 25}, 0));
}

TEST(Rect, ContainsPointIncludesEdges) {
  struct Row {
    FPPoint p;
    int inside;
  };
  const Row rows[] = {
      {{5, 5}, 1},   {{0, 0}, 1},    {{20, 10}, 1},  {{20, 0}, 1},
      {{-0.01f, 5}, 0}, {{20.01f, 5}, 0}, {{5, 10.01f}, 0}, {{5, -0.01f}, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(fpRectContainsPoint(&kRectBox, &row.p), row.inside) << row.p;
    EXPECT_EQ(fpRectHasPoint(&kRectBox, &row.p), row.inside) << row.p;
    EXPECT_EQ(fpRectHoldsPoint(&kRectBox, &row.p), row.inside) << row.p;
  }
}

TEST(Rect, NearPointAllowsDistanceOutside) {
  struct Row {
    FPPoint p;
    int near;
  };
  // The distance applies to each axis on its own, limits included: x may run from -2 to 22 and y
  // from -2 to 12. The point (-2, 12) is about 2.83 from the nearest corner and still counts, so a
  // circular distance would fail this row.
  const Row rows[] = {
      {{5, 5}, 1},    {{-2, 5}, 1},  {{-2.5f, 5}, 0}, {{22, 5}, 1},   {{22.5f, 5}, 0},
      {{5, 12}, 1},   {{5, -2}, 1},  {{5, 12.5f}, 0}, {{5, -2.5f}, 0}, {{-2, 12}, 1},
      {{-2.5f, 12}, 0},
  };
  for (const Row& row : rows) EXPECT_EQ(fpRectNearPoint(&kRectBox, &row.p, 2), row.near) << row.p;
}

TEST(Rect, CentreAndArea) {
  FPPoint c;
  fpRectCentre(&c, &kRectBox);
  EXPECT_TRUE(pointNear(c, {10, 5}, 0));
  EXPECT_FLOAT_EQ(fpRectArea(&kRectBox), 200);
}

TEST(Rect, AddPointExtendsOneSidePerAxis) {
  struct Row {
    FPPoint p;
    FPRect expected;
  };
  const Row rows[] = {
      {{5, 5}, kRectBox},
      {{25, 5}, {10, 0, 0, 25}},
      {{-3, 12}, {12, -3, 0, 20}},
      {{30, -4}, {10, 0, -4, 30}},
  };
  for (const Row& row : rows) {
    FPRect r = kRectBox;
    fpRectAddPoint(&row.p, &r);
    EXPECT_TRUE(rectNear(r, row.expected, 0)) << row.p;
  }
}

TEST(Rect, UnionSkipsNullRectangles) {
  const FPRect other = {30, 5, 15, 40};
  const FPRect nullRect = {7, 3, 7, 3};
  const FPRect marker = {-1, -1, -1, -1};
  const FPRect both = {30, 0, 0, 40};

  FPRect out = kRectBox;
  // The output is also the first operand, so the union must not read a side of it after
  // overwriting that side.
  fpRectUnion(&out, &out, &other);
  EXPECT_TRUE(rectNear(out, both, 0));
  // Plain union takes the null rectangle's point in.
  fpRectUnion(&out, &kRectBox, &nullRect);
  EXPECT_TRUE(rectNear(out, kRectBox, 0));
  fpRectUnion(&out, &other, &nullRect);
  // The point at x 3, y 7 has no area but still pulls left from 5 to 3 and bottom from 15 to 7.
  EXPECT_TRUE(rectNear(out, {30, 3, 7, 40}, 0));

  struct Row {
    const char* name;
    FPRect a, b, expected;
  };
  const Row rows[] = {
      {"both real", kRectBox, other, both},
      {"a null", nullRect, other, other},
      {"b null", kRectBox, nullRect, kRectBox},
      {"both null", nullRect, {0, 0, 0, 0}, marker},
  };
  for (const Row& row : rows) {
    // When both inputs are null the output is left untouched, which the marker makes visible; a
    // caller has to fill it beforehand if that can happen.
    out = marker;
    fpRectUnionNonNull(&out, &row.a, &row.b);
    EXPECT_TRUE(rectNear(out, row.expected, 0)) << row.name;
  }
}

TEST(Rect, EqualityTolerances) {
  struct Row {
    FPRect b;
    int equal;
    int nearlySame;
  };
  const Row rows[] = {
      {kRectBox, 1, 1},
      {{10.00005f, 0, 0, 20}, 1, 1},
      {{10.001f, 0, 0, 20}, 0, 1},
      {{15, -5, 5, 25}, 0, 1},
      {{15.5f, 0, 0, 20}, 0, 0},
      {{10, 0, 0, 14.5f}, 0, 0},  // a side that shrinks by more than 5
      {{10, 0, -6, 20}, 0, 0},   // larger magnitude, opposite sign
      {{-10, 0, 0, 20}, 0, 0},   // same magnitude, opposite sign
  };
  // Both argument orders are tried because neither result may depend on which rectangle comes
  // first.
  for (const Row& row : rows) {
    EXPECT_EQ(fpRectEqual(&kRectBox, &row.b), row.equal) << row.b;
    EXPECT_EQ(fpRectEqual(&row.b, &kRectBox), row.equal) << row.b;
    EXPECT_EQ(fpRectNearlySame(&kRectBox, &row.b), row.nearlySame) << row.b;
    EXPECT_EQ(fpRectNearlySame(&row.b, &kRectBox), row.nearlySame) << row.b;
  }
}

TEST(Rect, NullAndClear) {
  const FPRect nullRect = {7, 3, 7, 3};
  // Null means no width and no height. This one has no height but spans x from 3 to 4, so it is
  // not null.
  const FPRect line = {7, 3, 7, 4};
  EXPECT_EQ(fpRectIsNull(&nullRect), 1);
  EXPECT_EQ(fpRectIsNull(&line), 0);
  EXPECT_EQ(fpRectIsNull(&kRectBox), 0);
  FPRect r = kRectBox;
  EXPECT_EQ(fpRectClear(&r), &r);
  EXPECT_TRUE(rectNear(r, {0, 0, 0, 0}, 0));
  EXPECT_EQ(fpRectIsNull(&r), 1);
}

TEST(Rect, Normalise) {
  struct Row {
    FPRect in, expected;
  };
  const Row rows[] = {
      {kRectBox, kRectBox},
      {{0, 20, 10, 0}, kRectBox},
      {{0, 0, 10, 20}, kRectBox},
      {{5, 20, 5, 0}, {5, 0, 5, 20}},  // zero height keeps its value
      {{5, 3, 5, 3}, {5, 3, 5, 3}},
  };
  for (const Row& row : rows) {
    FPRect r = row.in;
    fpRectNormalise(&r);
    EXPECT_TRUE(rectNear(r, row.expected, 0)) << row.in;
  }
}

TEST(Rect, MirrorAndReflect) {
  const QuadSpace space = {100, 50, nullptr, nullptr, 0};
  FPRect r = kRectBox;
  fpRectMirrorX(&space, &r);
  // With 100 as the first member of space, x becomes 100 - x. The sides also trade places, so left
  // is 100 - 20 = 80 and right 100 - 0 = 100, and a second call restores the box.
  EXPECT_TRUE(rectNear(r, {10, 80, 0, 100}, 0));
  fpRectMirrorX(&space, &r);
  EXPECT_TRUE(rectNear(r, kRectBox, 0));

  r = kRectBox;
  fpRectReflectY(&r, 15);
  // Reflecting about 15 turns y into 30 - y, so the old bottom 0 becomes top 30 and the old top 10
  // becomes bottom 20.
  EXPECT_TRUE(rectNear(r, {30, 0, 20, 20}, 0));
  r = kRectBox;
  fpRectReflectX(&r, -5);
  EXPECT_TRUE(rectNear(r, {10, -30, 0, -10}, 0));
}

TEST(Rect, FieldOrderConversions) {
  TRVRect t;
  trvRectFromFPRect(&t, &kRectBox);
  EXPECT_EQ(t.top, 10);
  EXPECT_EQ(t.bottom, 0);
  EXPECT_EQ(t.left, 0);
  EXPECT_EQ(t.right, 20);
  FPRect back;
  fpRectFromTRVRect(&back, &t);
  EXPECT_TRUE(rectNear(back, kRectBox, 0));
}

TEST(RectCheckPageArea, RefusesWhatNoPageCouldBe) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    FPRect box;  // top, left, bottom, right
    // When this is 0, a box without height is accepted; the limit on the sides applies either way.
    int needsArea;
    const char* message;  // null: accepted
  } rows[] = {
      {{792, 0, 0, 612}, 1, nullptr},
      {{14400, 0, 0, 14400}, 1, nullptr},
      {{-100, 20000, -14500, 34400}, 1, nullptr},  // anywhere, as long as its sides fit
      {{10, 0, 10, 612}, 0, nullptr},
      {{10, 0, 10, 612}, 1, "Box has no width or height"},
      {{14400.5f, 0, 0, 10}, 1, "Box is too large (10 x 14400.5 units; at most 14400 a side)"},
      {{7.92e8f, 0, 0, 6.12e8f}, 0, "Box is too large (6.12e+08 x 7.92e+08 units; at most 14400 a side)"},
      {{792, nan, 0, 612}, 0, "Box is not a number"},
      {{std::numeric_limits<float>::infinity(), 0, 0, 612}, 0, "Box is not a number"},
  };
  for (const auto& row : rows) {
    // A message left by the previous row could otherwise be mistaken for the result of this one.
    trvClearError();
    const int rc = fpRectCheckPageArea(&row.box, "Box", row.needsArea);
    if (!row.message) {
      EXPECT_EQ(rc, 0) << trvGetErrorMsg();
      continue;
    }
    EXPECT_EQ(rc, kErrOutOfRange) << row.message;
    EXPECT_STREQ(trvGetErrorMsg(), row.message);
  }
}
