// Round caps, joins and dots as polygons with their corners on the pen's
// circle, as pdftoppm and mutool draw them.
#include "render/raster/round_arc.h"

#include <gtest/gtest.h>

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

}  // namespace
