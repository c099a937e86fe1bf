// Bezier curve records: flatness, halving, flattening and its bounds, and
// the point lists and inside test of the hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/path_bezier.h"
#include "doc/content/path_points.h"
#include "node_builder.h"

namespace folvo::test {
namespace {

struct CurveList {
  FPBezCurve* first = fpBezCurveCreate();
  ~CurveList() { fpBezCurveListFree(first); }
  int pieces() const {
    int n = 0;
    for (const FPBezCurve* c = first; c; c = c->next) ++n;
    return n;
  }
};

void setCurve(FPBezCurve* c, std::vector<float> v) {
  c->x0 = v[0], c->y0 = v[1], c->x1 = v[2], c->y1 = v[3], c->x2 = v[4], c->y2 = v[5], c->x3 = v[6], c->y3 = v[7];
}

TEST(BezCurve, SegmentsBecomeCurves) {
  const FPPoint current = {1, 2};
  struct Row {
    PathSegment segment;
    std::vector<float> expected;
  };
  const Row rows[] = {
      {{kPathCurveTo, {3, 4, 5, 6, 7, 8}}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {{kPathCurveV, {5, 6, 7, 8}}, {1, 2, 1, 2, 5, 6, 7, 8}},
      {{kPathCurveY, {3, 4, 7, 8}}, {1, 2, 3, 4, 7, 8, 7, 8}},
  };
  for (const Row& row : rows) {
    NodePage page;
    VisObj* node = page.path({moveTo(1, 2), row.segment});
    CurveList list;
    ASSERT_EQ(fpBezCurveFromSegment(&current, fpVisPath(node)->segments->next, list.first), 0);
    const FPBezCurve& c = *list.first;
    EXPECT_EQ((std::vector<float>{c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3}), row.expected);
    EXPECT_EQ(c.box.left, 1);
    EXPECT_EQ(c.box.top, 8);
  }
}

TEST(BezCurve, FlatnessAndHalving) {
  CurveList line;
  setCurve(line.first, {0, 0, 10, 10, 20, 20, 30, 30});  // collinear, evenly spaced
  EXPECT_EQ(fpBezCurveIsFlat(line.first, 0.001f), 1);
  ASSERT_EQ(fpBezCurveListFlatten(line.first, 1), 0);
  EXPECT_EQ(line.pieces(), 1);

  CurveList arch;
  setCurve(arch.first, {0, 0, 0, 80, 80, 80, 80, 0});
  EXPECT_EQ(fpBezCurveIsFlat(arch.first, 1), 0);
  ASSERT_EQ(fpBezCurveSplit(arch.first), 0);
  ASSERT_EQ(arch.pieces(), 2);
  const FPBezCurve& a = *arch.first;
  const FPBezCurve& b = *arch.first->next;
  EXPECT_EQ((std::vector<float>{a.x0, a.y0, a.x1, a.y1, a.x2, a.y2, a.x3, a.y3}),
            (std::vector<float>{0, 0, 0, 40, 20, 60, 40, 60}));
  EXPECT_EQ((std::vector<float>{b.x0, b.y0, b.x1, b.y1, b.x2, b.y2, b.x3, b.y3}),
            (std::vector<float>{40, 60, 60, 60, 80, 40, 80, 0}));
  ASSERT_EQ(fpBezCurveListFlatten(arch.first, 1), 0);
  for (const FPBezCurve* c = arch.first; c; c = c->next) EXPECT_EQ(fpBezCurveIsFlat(c, 1), 1);
  EXPECT_EQ(arch.first->x0, 0);
}

TEST(BezCurve, FlatteningIsBounded) {
  // Non-finite or absurd coordinates are refused before any halving.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f}) {
    CurveList list;
    setCurve(list.first, {0, 0, bad, 0, 10, 10, 20, 0});
    EXPECT_EQ(fpBezCurveListFlatten(list.first, 1), kErrOutOfRange);
    EXPECT_EQ(list.pieces(), 1);
  }
  // A tolerance no piece reaches stops at the halving limit.
  CurveList wide;
  setCurve(wide.first, {0, 0, 0, 1e6f, 1e6f, 1e6f, 1e6f, 0});
  ASSERT_EQ(fpBezCurveListFlatten(wide.first, -1), 0);
  EXPECT_EQ(wide.pieces(), 1 << kBezMaxHalvings);
}

TEST(PathPoints, MovesLinesAndCloses) {
  NodePage page;
  VisObj* node = page.path({moveTo(5, 5), moveTo(0, 0), lineTo(10, 0), lineTo(10, 0), lineTo(10, 10), closePath()});
  int32_t count = 0;
  TRVBuffer* buffer = fpPathToPoints(node, &count);
  ASSERT_NE(buffer, nullptr);
  const auto* p = reinterpret_cast<const PathPoint*>(buffer->data);
  // The first move is followed by a move: no point; the repeated line end
  // adds none either.
  ASSERT_EQ(count, 4);
  EXPECT_EQ(p[0].flag, 1);
  EXPECT_EQ(p[0].x, 0);
  EXPECT_EQ(p[3].x, 0);
  EXPECT_EQ(p[3].y, 0);
  trvBufferFree(buffer);
}

TEST(PathPoints, InsideTestByRule) {
  // Two nested squares drawn the same way round.
  const std::vector<PathPoint> nested = {{0, 0, 1},  {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0},
                                         {25, 25, 1}, {75, 25, 0}, {75, 75, 0},   {25, 75, 0}, {25, 25, 0}};
  const FPPoint inner = {50, 50}, ring = {10, 50}, outside = {150, 50};
  const int32_t n = static_cast<int32_t>(nested.size());
  EXPECT_EQ(pointIsInPath(nested.data(), n, &inner, 1, kPaintEOFill), 0);
  EXPECT_EQ(pointIsInPath(nested.data(), n, &inner, 1, kPaintFill), 1);
  EXPECT_EQ(pointIsInPath(nested.data(), n, &ring, 1, kPaintEOFill), 1);
  EXPECT_EQ(pointIsInPath(nested.data(), n, &outside, 1, kPaintFill), 0);
  // On a horizontal edge's row: on the path only within the edge.
  const FPPoint onEdge = {60, 0}, besideEdge = {160, 0};
  EXPECT_EQ(pointIsInPath(nested.data(), n, &onEdge, 0, kPaintStroke), 1);
  EXPECT_EQ(pointIsInPath(nested.data(), n, &besideEdge, 0, kPaintStroke), 0);
}

TEST(PathPoints, AroundAPointTheListAnswersAsTheWholeListDoes) {
  // A disc of radius 1,000 of four arcs, and a smaller one inside it drawn
  // the other way round: points along a line through both, near the arcs
  // and far from them, by both rules, filled and not.
  NodePage page;
  const float k = 552.28f, r = 1000, s = 0.5f;
  VisObj* rings = page.path({moveTo(r, 0), curveTo(r, k, k, r, 0, r), curveTo(-k, r, -r, k, -r, 0),
                             curveTo(-r, -k, -k, -r, 0, -r), curveTo(k, -r, r, -k, r, 0), closePath(),
                             moveTo(s * r, 0), curveTo(s * r, -s * k, s * k, -s * r, 0, -s * r),
                             curveTo(-s * k, -s * r, -s * r, -s * k, -s * r, 0),
                             curveTo(-s * r, s * k, -s * k, s * r, 0, s * r),
                             curveTo(s * k, s * r, s * r, s * k, s * r, 0), closePath()},
                            kPaintFill);
  int32_t wholeCount = 0;
  TRVBuffer* whole = fpPathToPoints(rings, &wholeCount);
  ASSERT_NE(whole, nullptr);
  const auto* all = reinterpret_cast<const PathPoint*>(whole->data);
  for (float x = -1100; x <= 1100; x += 3.7f) {
    const FPPoint p = {x, 2.3f + 0.3f * x};
    const FPRect focus = {p.y + 6, p.x - 6, p.y - 6, p.x + 6};
    int32_t count = 0;
    TRVBuffer* around = fpPathToPointsAround(rings, &focus, &count);
    ASSERT_NE(around, nullptr);
    EXPECT_LT(count, wholeCount / 4);
    const auto* near = reinterpret_cast<const PathPoint*>(around->data);
    for (int fill : {0, 1}) {
      for (int code : {kPaintFill, kPaintEOFill}) {
        EXPECT_EQ(pointIsInPath(near, count, &p, fill, code), pointIsInPath(all, wholeCount, &p, fill, code))
            << "at " << p.x << ", " << p.y << " fill " << fill << " code " << code;
      }
    }
    trvBufferFree(around);
  }
  trvBufferFree(whole);
}

TEST(PathPoints, CurvesOutOfRangeAreNeverHit) {
  NodePage page;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  VisObj* node = page.path({moveTo(0, 0), curveTo(nan, 0, 10, 10, 20, 0)}, kPaintStroke);
  int32_t count = -1;
  EXPECT_EQ(fpPathToPoints(node, &count), nullptr);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace folvo::test
