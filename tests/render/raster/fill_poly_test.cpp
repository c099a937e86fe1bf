// The scan converter: which rows and columns a polygon covers, the fill
// rules, the horizontal-edge rule, and work bounded by the band's rows.
#include "render/raster/fill_poly.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "raster_test_support.h"
#include "support/growth.h"

namespace {

using folvo::test::blockOf;
using folvo::test::deviceColour;
using folvo::test::expectLinearGrowth;
using folvo::test::Pixel;
using folvo::test::RasterCanvas;
using folvo::test::rowOf;
using folvo::test::unite;

std::set<Pixel> fill(const std::vector<FPPoint>& points, int code = kPaintFill, int width = 64, int height = 64) {
  RasterCanvas canvas(width, height);
  canvas->paintCode = static_cast<int16_t>(code);
  FPColour ink = deviceColour(0);
  EXPECT_EQ(fillpoly(canvas.get(), static_cast<int>(points.size()), points.data(), &ink, 0), 0);
  return canvas.ink();
}

TEST(FillPoly, ASquareCoversItsBottomRowThroughItsHorizontalEdge) {
  // Rows 11 to 20 come from the scan, row 10 from the bottom edge; the
  // right column is left out.
  EXPECT_EQ(fill({{10, 10}, {20, 10}, {20, 20}, {10, 20}}), blockOf(10, 19, 10, 20));
}

// Rows y0 ... y1 with row y covering the columns left(y) to right(y).
template <class Left, class Right>
std::set<Pixel> rowsOf(int y0, int y1, Left left, Right right) {
  std::set<Pixel> pixels;
  for (int y = y0; y <= y1; ++y) pixels = unite(pixels, rowOf(left(y), right(y), y));
  return pixels;
}

TEST(FillPoly, ALoneHorizontalEdgeIsNotDrawn) {
  // The base at the lowest y is a single horizontal edge: row 10 stays
  // empty; the apex row is one pixel.
  EXPECT_EQ(fill({{10, 10}, {30, 10}, {20, 20}}),
            rowsOf(11, 20, [](int y) { return y; }, [](int y) { return y == 20 ? 20 : 39 - y; }));
  // At the highest y the scan draws it; the apex row 10 is below every edge.
  EXPECT_EQ(fill({{10, 20}, {30, 20}, {20, 10}}),
            rowsOf(11, 20, [](int y) { return 30 - y; }, [](int y) { return y + 9; }));
}

TEST(FillPoly, APolygonOfHorizontalEdgesDrawsPairedEdgesAndItsFirstPoint) {
  // Edges going right continue the edge they start from; one going back
  // makes an edge of its own, so a sliver traced out and back keeps its row.
  EXPECT_EQ(fill({{20, 10}, {10, 10}, {30, 10}}), rowOf(10, 29, 10));
  EXPECT_EQ(fill({{10, 10}, {20, 10}}), rowOf(10, 19, 10));
  // A polygon thinner than a pixel whose corners all round onto one row.
  EXPECT_EQ(fill({{10, 10.2f}, {10, 10.4f}, {40, 10.4f}, {40, 9.9f}, {10, 9.9f}}), rowOf(10, 39, 10));
}

TEST(FillPoly, NestedSquaresByTheFillRule) {
  // Both squares counter-clockwise: nonzero fills the hole, even-odd does not.
  RasterCanvas canvas(64, 64);
  std::vector<folvo::test::PathSegment> squares = folvo::test::square(10, 10, 40);
  for (const auto& s : folvo::test::square(20, 20, 20)) squares.push_back(s);
  ASSERT_EQ(canvas.draw(squares, kPaintFill), 0);
  EXPECT_TRUE(canvas.ink().count({30, 30}));
  RasterCanvas evenOdd(64, 64);
  ASSERT_EQ(evenOdd.draw(squares, kPaintEOFill), 0);
  std::set<Pixel> ink = evenOdd.ink();
  EXPECT_FALSE(ink.count({30, 30}));
  EXPECT_TRUE(ink.count({15, 30}));
  EXPECT_EQ(canvas.ink().size() - ink.size(), 20u * 20u);  // the hole, rows 21 to 40 by columns 20 to 39
}

TEST(FillPoly, AStarByTheFillRule) {
  using folvo::test::lineTo;
  using folvo::test::moveTo;
  const std::vector<folvo::test::PathSegment> star = {moveTo(32, 4), lineTo(50, 60), lineTo(4, 24), lineTo(60, 24),
                                                     lineTo(14, 60), folvo::test::closePath()};
  for (int code : {kPaintFill, kPaintEOFill, kPaintClip, kPaintEOClip}) {
    RasterCanvas canvas(64, 64);
    if (fpPaintCodeClips(code)) {
      // A clip: the map behind it shows what it keeps.
      ASSERT_EQ(canvas.draw(star, code), 0);
      bool centre = canvas->clipMaps.map1[(64 - 32) * 64 + 32] != 0;
      EXPECT_EQ(centre, code == kPaintClip) << code;
      continue;
    }
    ASSERT_EQ(canvas.draw(star, code), 0);
    std::set<Pixel> ink = canvas.ink();
    EXPECT_EQ(ink.count({32, 32}) == 1, code == kPaintFill) << code;
    EXPECT_TRUE(ink.count({10, 26})) << code;  // in an arm of the star
  }
}

TEST(FillPoly, SubpathsAreNotJoinedByAnEdge) {
  RasterCanvas canvas(64, 64);
  using folvo::test::lineTo;
  using folvo::test::moveTo;
  ASSERT_EQ(canvas.draw({moveTo(10, 10), lineTo(20, 10), lineTo(15, 20), moveTo(40, 40), lineTo(50, 40),
                         lineTo(45, 50)},
                        kPaintFill),
            0);
  std::set<Pixel> ink = canvas.ink();
  EXPECT_TRUE(ink.count({15, 15}));
  EXPECT_TRUE(ink.count({45, 45}));
  EXPECT_FALSE(ink.count({30, 30}));  // between the two triangles
}

TEST(FillPoly, BandsTogetherDrawTheWholePolygon) {
  const std::vector<FPPoint> shape = {{3, 2}, {60, 9}, {41, 33}, {58, 61}, {12, 47}, {30, 30}};
  RasterCanvas whole(64, 64);
  FPColour ink = deviceColour(0);
  ASSERT_EQ(fillpoly(whole.get(), 6, shape.data(), &ink, 0), 0);
  std::set<Pixel> banded;
  for (int first = 0; first < 64; first += 5) {
    RasterCanvas band(64, 64);
    band.setBand(first, std::min(first + 5, 64));
    ASSERT_EQ(fillpoly(band.get(), 6, shape.data(), &ink, 0), 0);
    std::set<Pixel> part = band.ink();
    banded.insert(part.begin(), part.end());
  }
  EXPECT_EQ(banded, whole.ink());
}

TEST(FillPoly, BandsOfAnyHeightDrawWhatOneBandDraws) {
  // Polygons of many edges on a coarse grid, so that crossings often fall
  // on one pixel, edges share ends and rows, and bands cut through them:
  // each band holds only its own edges and must order them as the whole
  // polygon does.
  std::mt19937 random(4121);
  FPColour ink = deviceColour(0);
  for (int round = 0; round < 20; ++round) {
    std::vector<FPPoint> shape;
    for (int k = 0; k < 40; ++k)
      shape.push_back({float(random() % 16 * 4), float(random() % 16 * 4)});
    const int code = round % 2 ? kPaintEOFill : kPaintFill;
    RasterCanvas whole(64, 64);
    whole->paintCode = static_cast<int16_t>(code);
    ASSERT_EQ(fillpoly(whole.get(), 40, shape.data(), &ink, 0), 0);
    for (int height : {1, 3, 7}) {
      std::set<Pixel> banded;
      for (int first = 0; first < 64; first += height) {
        RasterCanvas band(64, 64);
        band->paintCode = static_cast<int16_t>(code);
        band.setBand(first, std::min(first + height, 64));
        ASSERT_EQ(fillpoly(band.get(), 40, shape.data(), &ink, 0), 0);
        banded = unite(banded, band.ink());
      }
      EXPECT_EQ(banded, whole.ink()) << "round " << round << ", bands of " << height;
    }
  }
}

TEST(FillPoly, RectanglesThinnerThanAPixelKeepARowOrAColumn) {
  struct Case {
    float x0, y0, x1, y1;
    std::set<Pixel> ink;
  } cases[] = {
      {10, 20.2f, 40, 20.4f, rowOf(10, 39, 20)},             // a rule 0.2 units tall
      {10.1f, 5, 10.3f, 30, blockOf(10, 10, 6, 30)},        // 0.2 units wide
      {10, 20, 40, 22, blockOf(10, 39, 21, 22)},            // wider ones as they were
  };
  for (const Case& c : cases) {
    RasterCanvas canvas(64, 64);
    ASSERT_EQ(canvas.draw({{kPathRect, {c.x0, c.y0, c.x1, c.y1}}}, kPaintFill), 0);
    EXPECT_EQ(canvas.ink(), c.ink) << c.x0 << "," << c.y0;
  }
}

int gPolySpans = 0;
void countPolySpan(RendStruct*, int, int, int, const FPColour*) { ++gPolySpans; }

TEST(FillPoly, AHugePolygonCostsTheBandsRows) {
  // A triangle millions of pixels tall: one span a row of the band.
  RasterCanvas canvas(32, 32);
  canvas.setBand(10, 14);
  canvas->curSpan = countPolySpan;
  gPolySpans = 0;
  const FPPoint huge[] = {{-1e8f, -1e8f}, {1e8f, -1e8f}, {16, 1e8f}};
  FPColour ink = deviceColour(0);
  ASSERT_EQ(fillpoly(canvas.get(), 3, huge, &ink, 0), 0);
  EXPECT_EQ(gPolySpans, 4);
}

// A comb of `teeth` teeth 4 pixels apart over rows 0 to 60, each tooth
// taller than the one on its left: the scan meets the teeth's edges from
// the right, the reverse of their order along a row.
std::vector<FPPoint> staircaseComb(int teeth) {
  std::vector<FPPoint> points = {{0, 0}};
  for (int k = 0; k < teeth; ++k) {
    const float x = 4.0f * k, top = 10.0f + 50.0f * k / teeth;
    points.insert(points.end(), {{x + 1, top}, {x + 2, top}, {x + 3, 0}, {x + 4, 0}});
  }
  return points;
}

TEST(FillPoly, AStaircaseCombIsFilledToothByTooth) {
  const std::vector<FPPoint> comb = staircaseComb(16);
  const std::set<Pixel> ink = fill(comb, kPaintFill, 64, 64);
  for (int k = 0; k < 16; ++k) {
    EXPECT_TRUE(ink.count({4 * k + 1, 5})) << k;   // inside tooth k
    EXPECT_FALSE(ink.count({4 * k + 3, 5})) << k;  // between it and the next
  }
  EXPECT_EQ(fill(comb, kPaintEOFill, 64, 64), ink);
}

TEST(FillPoly, WorkGrowsWithTheEdgesCrossingARow) {
  // The scan keeps its edges in order from row to row: a row costs a step
  // per edge, never a sort of them all afresh.
  expectLinearGrowth(200, [](int teeth) {
    const std::vector<FPPoint> comb = staircaseComb(teeth);
    RasterCanvas canvas(4 * teeth + 8, 64);
    FPColour ink = deviceColour(0);
    EXPECT_EQ(fillpoly(canvas.get(), static_cast<int>(comb.size()), comb.data(), &ink, 0), 0);
  });
}

TEST(FillPoly, AFailedTableStopsTheFillWithItsError) {
  RasterCanvas canvas(32, 32);
  const FPPoint triangle[] = {{1, 1}, {30, 1}, {15, 30}};
  FPColour ink = deviceColour(0);
  trvSetAllocationLimit(0);
  int rc = fillpoly(canvas.get(), 3, triangle, &ink, 0);
  trvSetAllocationLimit(-1);
  EXPECT_EQ(rc, kErrOutOfMemory);
  EXPECT_TRUE(canvas.ink().empty());
}

}  // namespace
