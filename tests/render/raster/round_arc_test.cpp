// Round caps, joins and dots as polygons with their corners on the pen's
// circle, as pdftoppm and mutool draw them.
#include "render/raster/round_arc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "render/raster/fill_centres.h"
#include "raster_test_support.h"

namespace {

using folvo::test::deviceColour;
using folvo::test::Pixel;
using folvo::test::RasterCanvas;

// A circle under four pixels across is a square standing on a corner, one
// of six an octagon; larger ones have more corners, all on the circle.
TEST(RoundArc, CirclesGetCornersOnTheCircleAsTheirSizeNeeds) {
  const struct {
    float radius;
    int corners;
  } cases[] = {{0.5f, 4}, {1.5f, 4}, {3, 8}, {10, 16}, {50, 64}};
  for (const auto& c : cases) {
    FPPoint points[4 * kArcPieces + 1];
    const int count = circleCorners({40.5f, 30.25f}, c.radius, points);
    EXPECT_EQ(count, c.corners + 1) << c.radius;
    EXPECT_EQ(points[0].x, points[count - 1].x);
    EXPECT_EQ(points[0].y, points[count - 1].y);
    // The cubics stray from the circle by 0.03% of its radius at most.
    for (int i = 0; i < count; ++i)
      EXPECT_NEAR(std::hypot(points[i].x - 40.5f, points[i].y - 30.25f), c.radius, 0.0003f * c.radius + 0.0001f)
          << c.radius << " " << i;
  }
}

// The pixels of dots are those pdftoppm's anti-aliased drawing covers more
// than half of: a three-pixel dot on a pixel's centre is that pixel and its
// four neighbours (the circle's centres made a square of nine), a
// six-pixel dot on a pixel corner 24 pixels (32).
TEST(RoundArc, DotsHoldThePixelsOtherRenderersCoverMoreThanHalfOf) {
  FPColour ink = deviceColour(0);
  RasterCanvas small(60, 60);
  fillDotCentres(small.get(), 30.5f, 40.5f, 1.5f, &ink);
  EXPECT_EQ(small.ink(), (std::set<Pixel>{{30, 41}, {29, 41}, {31, 41}, {30, 40}, {30, 42}}));
  RasterCanvas large(60, 60);
  fillDotCentres(large.get(), 30, 40, 3, &ink);
  EXPECT_EQ(large.ink().size(), 24u);
}

// A disc is filled from its two sides a row at a time, as the polygon of
// its corners is filled edge by edge: the same pixels, in every band.
TEST(RoundArc, DiscsFillAsThePolygonsOfTheirCorners) {
  FPColour ink = deviceColour(0);
  for (float radius : {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 4.7f, 7.25f, 12.0f, 33.3f}) {
    for (FPPoint centre : {FPPoint{50, 50}, FPPoint{50.5f, 50.5f}, FPPoint{50.25f, 49.8f}, FPPoint{49.9f, 50.37f}}) {
      for (int rows : {100, 7, 1}) {
        std::set<Pixel> disc, polygon;
        for (int first = 0; first < 100; first += rows) {
          RasterCanvas byDisc(100, 100), byPolygon(100, 100);
          byDisc.setBand(first, std::min(first + rows, 100));
          byPolygon.setBand(first, std::min(first + rows, 100));
          fillDiscCentres(byDisc.get(), centre.x, centre.y, radius, &ink);
          FPPoint corners[4 * kArcPieces + 1];
          fillPolyCentres(byPolygon.get(), circleCorners(centre, radius, corners), corners, &ink);
          disc = folvo::test::unite(disc, byDisc.ink());
          polygon = folvo::test::unite(polygon, byPolygon.ink());
        }
        EXPECT_EQ(disc, polygon) << radius << " at " << centre.x << "," << centre.y << " rows " << rows;
        EXPECT_FALSE(disc.empty() && radius >= 1);
      }
    }
  }
}

}  // namespace
