// Collecting a path's points: subpaths, implicit closes for filling,
// curves flattened within bounds, and coordinates that are no numbers or
// far beyond the page.
#include "render/raster/path_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "render/raster/path_flatten.h"
#include "raster_test_support.h"

namespace {

using folvo::test::closePath;
using folvo::test::curveTo;
using folvo::test::lineTo;
using folvo::test::moveTo;
using folvo::test::PathSegment;
using folvo::test::Pixel;
using folvo::test::RasterCanvas;

PathSegment rect(float x0, float y0, float x1, float y1) { return {kPathRect, {x0, y0, x1, y1}}; }
PathSegment quadTo(float x1, float y1, float x2, float y2) { return {kPathTwoPoint, {x1, y1, x2, y2}}; }

// A path collected into the canvas's point buffer as the path operation
// collects it.
class Collected {
 public:
  Collected(RasterCanvas& canvas, const std::vector<PathSegment>& segments, int code, float width = 1) {
    node_ = canvas.path(segments, code, width);
    canvas->currentNode = node_;
    renderPathRecordNew(canvas.get(), node_, &state_);
    walked_ = fpPathEnumerate(node_, renderAbsolutePathCallbacks(), &state_);
  }
  PathRasterState* state() { return &state_; }
  VisObj* node() const { return node_; }
  bool walked() const { return walked_ != 0; }
  const RasterPoint& point(int i) const { return reinterpret_cast<const RasterPoint*>(state_.points->data)[i]; }

 private:
  VisObj* node_;
  PathRasterState state_;
  int walked_;
};

TEST(PathRaster, AMovetoBeforeARectangleStartsItsFivePointSubpath) {
  RasterCanvas canvas(32, 32);
  Collected path(canvas, {moveTo(1, 1), rect(2, 3, 12, 9)}, kPaintFill);
  ASSERT_TRUE(path.walked());
  ASSERT_EQ(path.state()->count, 5);
  EXPECT_EQ(path.state()->subpathEnds, 0);
  const float expected[5][2] = {{2, 3}, {12, 3}, {12, 9}, {2, 9}, {2, 3}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(path.point(i).x, expected[i][0]) << i;
    EXPECT_EQ(path.point(i).y, expected[i][1]) << i;
  }
  // After a line, a rectangle ends the subpath before it.
  Collected after(canvas, {moveTo(1, 1), lineTo(5, 1), rect(2, 3, 12, 9)}, kPaintFill);
  EXPECT_EQ(after.state()->count, 7);
  EXPECT_EQ(after.state()->subpathEnds, 1);
  EXPECT_EQ(after.point(1).endsSubpath, 1);
}

TEST(PathRaster, AnUnclosedTriangleIsClosedForItsFillOnly) {
  const std::vector<PathSegment> triangle = {moveTo(4, 4), lineTo(28, 4), lineTo(16, 28)};
  RasterCanvas canvas(32, 32);
  Collected path(canvas, triangle, kPaintFill, 0);
  FPColour ink = folvo::test::deviceColour(0);
  ASSERT_EQ(enumpolysmoveto(path.state(), 1, &ink, 0, path.node()), 0);
  ASSERT_EQ(path.state()->count, 4);
  EXPECT_EQ(path.point(3).implicitClose, 1);
  EXPECT_EQ(path.point(3).x, 4);
  // Filled in white and stroked in black: the closing edge shows no stroke.
  RasterCanvas painted(32, 32);
  VisObj* node = painted.path(triangle, kPaintFillStroke, 0);
  fpVisPath(node)->fill.comps[0] = 1;
  ASSERT_EQ(painted.draw(node), 0);
  std::set<Pixel> ink2 = painted.ink();
  EXPECT_TRUE(ink2.count({16, 4}));   // on the bottom edge
  EXPECT_TRUE(ink2.count({22, 16}));  // on the right edge
  for (int y = 5; y < 27; ++y) EXPECT_FALSE(ink2.count({4 + (y - 4) / 2, y})) << y;  // the left edge
}

TEST(PathRaster, SegmentsBeforeAnyMovetoStartWhereTheyBegin) {
  // Not at the origin, which lies outside the path's box.
  struct Case {
    const char* name;
    std::vector<PathSegment> segments;
  } cases[] = {
      {"line", {lineTo(20, 30), closePath()}},
      {"curve", {curveTo(20, 30, 25, 30, 30, 25), lineTo(30, 30)}},
      {"quadratic", {quadTo(20, 30, 30, 25), lineTo(30, 30)}},
  };
  for (const Case& c : cases) {
    RasterCanvas canvas(32, 32);
    Collected path(canvas, c.segments, kPaintFill);
    ASSERT_TRUE(path.walked()) << c.name;
    for (int i = 0; i < path.state()->count; ++i) EXPECT_GE(path.point(i).x, 20) << c.name << i;
    EXPECT_EQ(path.state()->start.x, 20) << c.name;
  }
}

TEST(PathRaster, CurvesOfCoincidingControlPointsStandForThemselves) {
  RasterCanvas canvas(32, 32);
  DrawList list;
  const FPPoint same[4] = {{5, 5}, {5.00001f, 5}, {5, 5.00002f}, {5.00001f, 5.00001f}};
  ASSERT_EQ(flattenCubic(canvas.get(), &list, same, 1, 1, 1), 0);
  ASSERT_EQ(list.count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.points[i].x, same[i].x) << i;
  // So does a curve off the page.
  const FPPoint off[4] = {{5, 50}, {10, 60}, {20, 60}, {25, 50}};
  ASSERT_EQ(flattenCubic(canvas.get(), &list, off, 1.0f / 72, 1, 1), 0);
  EXPECT_EQ(list.count, 4);
}

TEST(PathRaster, CurvesAreFlattenedToTheirEnds) {
  RasterCanvas canvas(64, 64);
  struct Case {
    const char* name;
    std::vector<FPPoint> controls;
    int atLeast;
  } cases[] = {
      {"straight cubic", {{2, 2}, {20, 20}, {40, 40}, {60, 60}}, 4},
      {"bent cubic", {{2, 2}, {2, 60}, {60, 60}, {60, 2}}, 20},
      {"straight quadratic", {{2, 2}, {30, 30}, {60, 60}}, 3},
      {"bent quadratic", {{2, 2}, {30, 80}, {60, 2}}, 10},
  };
  for (const Case& c : cases) {
    DrawList list;
    int rc = c.controls.size() == 4 ? flattenCubic(canvas.get(), &list, c.controls.data(), 1.0f / 72, 1, 1)
                                    : flattenQuad(canvas.get(), &list, c.controls.data(), 1.0f / 72, 1, 1);
    ASSERT_EQ(rc, 0) << c.name;
    EXPECT_GE(list.count, c.atLeast) << c.name;
    EXPECT_EQ(list.points[0].x, c.controls.front().x) << c.name;
    EXPECT_EQ(list.points[list.count - 1].x, c.controls.back().x) << c.name;
    // No two points on one pixel, and each near the one before.
    for (int i = 1; i < list.count; ++i) {
      const FPPoint& a = list.points[i - 1];
      const FPPoint& b = list.points[i];
      EXPECT_FALSE(std::lround(a.x) == std::lround(b.x) && std::lround(a.y) == std::lround(b.y)) << c.name << i;
      EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 8) << c.name << i;
    }
  }
}

TEST(PathRaster, ACurveThatNeverTurnsFlatStopsHalving) {
  RasterCanvas canvas(64, 64);
  DrawList list;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const FPPoint cubic[4] = {{2, 2}, {nan, 30}, {40, 40}, {60, 2}};
  ASSERT_EQ(flattenCubic(canvas.get(), &list, cubic, 1, 1, 1), 0);
  EXPECT_LE(list.count, 3 * (kFlattenMaxHalvings + 1) + 1);
  const FPPoint quad[3] = {{2, 2}, {nan, 30}, {60, 2}};
  ASSERT_EQ(flattenQuad(canvas.get(), &list, quad, 1, 1, 1), 0);
  EXPECT_LE(list.count, 2 * (1 << kFlattenQuadMaxDepth) + 1);
}

TEST(PathRaster, CurvedShapesAreFilled) {
  // A circle of four curves, and its quadratic twin, about (32, 32).
  const float k = 0.5523f * 20;
  RasterCanvas cubic(64, 64);
  ASSERT_EQ(cubic.draw({moveTo(52, 32), curveTo(52, 32 + k, 32 + k, 52, 32, 52), curveTo(32 - k, 52, 12, 32 + k, 12, 32),
                        curveTo(12, 32 - k, 32 - k, 12, 32, 12), curveTo(32 + k, 12, 52, 32 - k, 52, 32), closePath()},
                       kPaintFill),
            0);
  RasterCanvas quadratic(64, 64);
  ASSERT_EQ(quadratic.draw({moveTo(52, 32), quadTo(52, 52, 32, 52), quadTo(12, 52, 12, 32), quadTo(12, 12, 32, 12),
                            quadTo(52, 12, 52, 32), closePath()},
                           kPaintFill),
            0);
  // About pi r^2 pixels; the quadratic one bulges towards its corners.
  EXPECT_NEAR(double(cubic.ink().size()), 3.14159 * 400, 40);
  EXPECT_GT(quadratic.ink().size(), cubic.ink().size());
  EXPECT_LT(quadratic.ink().size(), 1600u);
}

TEST(PathRaster, CurvedShapesAreTheSameInEveryBand) {
  // Flat bottoms under curved tops: whether the lone bottom edge is drawn
  // depends on the horizontal edges of the flattened top, which a band
  // below the top must see as the band holding the top does.
  const std::vector<std::vector<PathSegment>> shapes = {
      {moveTo(10, 10), lineTo(50, 10), lineTo(50, 30), curveTo(45, 50, 10, 52, 10, 30), closePath()},
      {moveTo(10, 10), lineTo(50, 10), lineTo(50, 30), curveTo(50, 50, 10, 50, 10, 30), closePath()},
      {moveTo(5, 4), lineTo(58, 4), curveTo(70, 40, 20, 70, 5, 30), closePath()},
  };
  for (size_t i = 0; i < shapes.size(); ++i) {
    RasterCanvas whole(64, 64);
    ASSERT_EQ(whole.draw(shapes[i], kPaintFill), 0);
    for (int rows : {1, 4, 9}) {
      std::set<Pixel> banded;
      for (int first = 0; first < 64; first += rows) {
        RasterCanvas band(64, 64);
        band.setBand(first, std::min(first + rows, 64));
        ASSERT_EQ(band.draw(shapes[i], kPaintFill), 0);
        std::set<Pixel> part = band.ink();
        banded.insert(part.begin(), part.end());
      }
      EXPECT_EQ(banded, whole.ink()) << "shape " << i << " rows " << rows;
    }
  }
}

TEST(PathRaster, CoordinatesThatAreNoNumbersRefuseThePath) {
  RasterCanvas canvas(32, 32);
  const float inf = std::numeric_limits<float>::infinity();
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf}) {
    EXPECT_EQ(canvas.draw({moveTo(2, 2), lineTo(30, 2), lineTo(bad, 30), closePath()}, kPaintFill), 0);
    EXPECT_EQ(canvas.draw({moveTo(2, 2), curveTo(10, bad, 20, 30, 30, 2)}, kPaintStroke, 3), 0);
  }
  EXPECT_TRUE(canvas.ink().empty());
}

TEST(PathRaster, FarCoordinatesAreHeldAtTheBound) {
  // A rectangle reaching 1e30 units out still covers the picture.
  RasterCanvas canvas(32, 32);
  ASSERT_EQ(canvas.draw({rect(-1e30f, -1e30f, 1e30f, 1e30f)}, kPaintFill), 0);
  EXPECT_EQ(canvas.ink(), folvo::test::blockOf(0, 31, 1, 32));
  // A triangle with a corner far off, and a far curve, draw in bounded time.
  RasterCanvas far(32, 32);
  ASSERT_EQ(far.draw({moveTo(0, 16), lineTo(3e38f, 20), lineTo(0, 20), closePath(), moveTo(1, 1),
                      curveTo(-3e38f, 3e38f, 3e38f, 3e38f, 30, 1)},
                     kPaintFill),
            0);
  EXPECT_FALSE(far.ink().empty());
}

}  // namespace
