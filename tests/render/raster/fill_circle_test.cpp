// Circles from row spans: the rows and columns they cover, the radius too
// small to draw, circle path segments, and work bounded by the band.
#include "render/raster/fill_circle.h"

#include <gtest/gtest.h>

#include <set>

#include "raster_test_support.h"

namespace {

using folvo::test::deviceColour;
using folvo::test::Pixel;
using folvo::test::RasterCanvas;

std::set<Pixel> circle(float x, float y, float radius) {
  RasterCanvas canvas(100, 100);
  FPColour ink = deviceColour(0);
  fillCircle(canvas.get(), x, y, radius, &ink);
  return canvas.ink();
}

TEST(FillCircle, RowsAndColumnsOfARadiusTenCircle) {
  RasterCanvas canvas(100, 100);
  FPColour ink = deviceColour(0);
  fillCircle(canvas.get(), 50, 50, 10, &ink);
  auto rows = canvas.rows();
  EXPECT_EQ(rows.begin()->first, 40);
  EXPECT_EQ(rows.rbegin()->first, 60);
  EXPECT_EQ(rows[50].front(), 40);
  EXPECT_EQ(rows[50].back(), 59);
  EXPECT_EQ(rows[60].front(), 47);
  EXPECT_EQ(rows[60].back(), 52);
  // Symmetric left and right about x = 49.5 on every row.
  for (const auto& [y, columns] : rows) EXPECT_EQ(columns.front() + columns.back(), 99) << y;
}

TEST(FillCircle, ARadiusOfHalfAPixelDrawsNothing) { EXPECT_TRUE(circle(50, 50, 0.5f).empty()); }

TEST(FillCircle, ACirclePathSegmentIsFilledAsTheCircle) {
  RasterCanvas canvas(100, 100);
  ASSERT_EQ(canvas.draw({folvo::test::circle(50, 50, 10)}, kPaintFill), 0);
  EXPECT_EQ(canvas.ink(), circle(50, 50, 10));
}

TEST(FillCircle, BandsTogetherDrawTheWholeCircle) {
  std::set<Pixel> banded;
  FPColour ink = deviceColour(0);
  for (int first = 0; first < 100; first += 7) {
    RasterCanvas band(100, 100);
    band.setBand(first, std::min(first + 7, 100));
    fillCircle(band.get(), 43.3f, 51.7f, 31.2f, &ink);
    std::set<Pixel> part = band.ink();
    banded.insert(part.begin(), part.end());
  }
  EXPECT_EQ(banded, circle(43.3f, 51.7f, 31.2f));
}

int gSpans = 0;
void countSpan(RendStruct*, int, int, int, const FPColour*) { ++gSpans; }

TEST(FillCircle, AHugeCircleCostsTheBandsRows) {
  RasterCanvas canvas(32, 32);
  canvas.setBand(10, 14);
  canvas->curSpan = countSpan;
  gSpans = 0;
  FPColour ink = deviceColour(0);
  fillCircle(canvas.get(), 16, 16, 1e8f, &ink);
  EXPECT_GT(gSpans, 0);
  EXPECT_LE(gSpans, 2 * 4);  // a middle span and at most a cap span a row
}

}  // namespace
