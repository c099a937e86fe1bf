// Hairlines: the pixels of one-pixel lines, start pixel in and end pixel
// out, and lines far longer than the band.
#include "render/raster/hairline.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "raster_test_support.h"

namespace {

using folvo::test::deviceColour;
using folvo::test::Pixel;
using folvo::test::RasterCanvas;
using folvo::test::rowOf;

// Each call draws on a new canvas, so the set holds this line's pixels alone.
std::set<Pixel> line(float x0, float y0, float x1, float y1) {
  RasterCanvas canvas(64, 64);
  FPColour ink = deviceColour(0);
  drawHairline(canvas.get(), &ink, x0, y0, x1, y1);
  return canvas.ink();
}

// Both y0 and y1 are included, unlike the end point of a hairline.
std::set<Pixel> column(int x, int y0, int y1) {
  std::set<Pixel> pixels;
  for (int y = y0; y <= y1; ++y) pixels.insert({x, y});
  return pixels;
}

// The first four cases draw two lines in both directions, since the pixel left out depends on the
// direction: rows 5 to 8 one way, 6 to 9 the other. In the sloped cases the line takes the nearest
// pixel at each step along its longer axis, and a tie stays with the pixel before it: from (0, 1)
// to (10, 4), y is 2.5 at x = 5 and the row remains 2.
TEST(Hairline, LinesIncludeTheirStartPixelAndLeaveOutTheirEnd) {
  struct Case {
    FPPoint from, to;
    std::set<Pixel> pixels;
  } cases[] = {
      {{10.2f, 5}, {10.4f, 9}, column(10, 5, 8)},
      {{10.4f, 9}, {10.2f, 5}, column(10, 6, 9)},  // downwards: from the row above the lower end
      {{3, 7}, {9, 7.4f}, rowOf(3, 8, 7)},
      {{9, 7.4f}, {3, 7}, rowOf(4, 9, 7)},
      {{5, 5}, {5.2f, 5.3f}, {{5, 5}}},  // shorter than a pixel: one pixel
      {{0, 1}, {10, 4}, {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 3}, {9, 4}}},
      {{2, 2}, {6, 10}, {{2, 2}, {2, 3}, {3, 4}, {3, 5}, {4, 6}, {4, 7}, {5, 8}, {5, 9}}},
      {{10, 10}, {4, 7}, {{10, 10}, {9, 10}, {8, 9}, {7, 9}, {6, 8}, {5, 8}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(line(c.from.x, c.from.y, c.to.x, c.to.y), c.pixels)
        << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
}

TEST(Hairline, APolylineDrawsEachPointOnce) {
  RasterCanvas canvas(64, 64);
  FPColour ink = deviceColour(0);
  const FPPoint points[] = {{5, 5}, {5, 20}, {30, 20}};
  drawPolyline(canvas.get(), 3, points, &ink);
  // Rows 5 to 19, then columns 5 to 29. The corner (5, 20) is the end of the first segment and the
  // start of the second, so only the second draws it.
  EXPECT_EQ(canvas.ink().size(), 15u + 25u);  // the last point left out
}

// Cutting a line at a band's edge must not shift its rounding: the union of the bands would then
// gain or lose pixels against the line drawn in one go. The last band is cut to rows 60 to 63.
TEST(Hairline, BandsTogetherDrawTheWholeLine) {
  const FPPoint ends[][2] = {{{1, 2}, {62, 57}}, {{60, 3}, {2, 40}}, {{7, 63}, {9, 1}}};
  FPColour ink = deviceColour(0);
  for (const auto& end : ends) {
    std::set<Pixel> banded;
    for (int first = 0; first < 64; first += 5) {
      RasterCanvas band(64, 64);
      band.setBand(first, std::min(first + 5, 64));
      drawHairline(band.get(), &ink, end[0].x, end[0].y, end[1].x, end[1].y);
      std::set<Pixel> part = band.ink();
      banded.insert(part.begin(), part.end());
    }
    EXPECT_EQ(banded, line(end[0].x, end[0].y, end[1].x, end[1].y)) << end[0].x;
  }
}

// The pixel callback has no argument for a counter, so the count is global and has to be reset
// before each line.
int gPixels = 0;
void countPixel(RendStruct*, int, int, const FPColour*) { ++gPixels; }

TEST(Hairline, ALineFarLongerThanThePictureCostsWhatItShows) {
  RasterCanvas canvas(32, 32);
  canvas->curPixel = countPixel;
  FPColour ink = deviceColour(0);
  struct Case {
    // Each line spans 4e8 pixels along its longer axis and crosses the picture, so drawing nothing
    // is as wrong as stepping through the part outside.
    FPPoint from, to;
  } cases[] = {{{-2e8f, -7e7f}, {2e8f, 7e7f}}, {{-7e7f, -2e8f}, {7e7f, 2e8f}}, {{16, -2e8f}, {16.5f, 2e8f}}};
  for (const Case& c : cases) {
    gPixels = 0;
    drawHairline(canvas.get(), &ink, c.from.x, c.from.y, c.to.x, c.to.y);
    EXPECT_GT(gPixels, 0);
    EXPECT_LE(gPixels, 2 * 34) << c.from.x;
  }
}

}  // namespace
