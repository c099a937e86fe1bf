// Wide lines: segment rectangles, which widths get caps and joins, closed
// subpaths, and miters that turn into bevels.
#include "render/raster/wide_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "render/raster/fill_centres.h"
#include "raster_test_support.h"

namespace {

using folvo::test::blockOf;
using folvo::test::deviceColour;
using folvo::test::Pixel;
using folvo::test::RasterCanvas;
using folvo::test::unite;

enum Cap { kButt = 0, kRoundCap = 1, kProjecting = 2 };
enum Join { kMiter = 0, kRoundJoin = 1, kBevel = 2 };

// The default miter limit: a miter up to ten widths long.
constexpr float kTenWidths = 10;

std::set<Pixel> strokeOn(RasterCanvas& canvas, const std::vector<FPPoint>& points, unsigned width, int cap,
                         int join, float miterLimit = kTenWidths) {
  WideLineParams params = {join, width, cap, 0, static_cast<float>(width), miterLimit};
  FPColour ink = deviceColour(0);
  EXPECT_EQ(strokePolyline(canvas.get(), &params, &ink, points.data(), static_cast<int>(points.size())), 0);
  return canvas.ink();
}

std::set<Pixel> stroke(const std::vector<FPPoint>& points, unsigned width, int cap, int join, int size = 100,
                       float miterLimit = kTenWidths) {
  RasterCanvas canvas(size, size);
  return strokeOn(canvas, points, width, cap, join, miterLimit);
}

TEST(WideLine, ALevelButtLineIsItsRectangle) {
  // Width 4 from (10, 10) to (50, 10): corners (10, 8), (10, 12), (50, 12),
  // (50, 8), filled as a rectangle: the rows above 8 up to 12.
  EXPECT_EQ(stroke({{10, 10}, {50, 10}}, 4, kButt, kMiter), blockOf(10, 49, 9, 12));
  EXPECT_EQ(stroke({{50, 10}, {10, 10}}, 4, kButt, kMiter), blockOf(10, 49, 9, 12));
  EXPECT_EQ(stroke({{20, 10}, {20, 40}}, 4, kButt, kMiter), blockOf(18, 21, 11, 40));
}

// The segments cover the pen's own width, not the width rounded to whole
// pixels (which still says which caps and joins are drawn).
TEST(WideLine, SegmentsCoverThePensOwnWidth) {
  struct Case {
    float pen, y;
    int bottomRow, topRow;
  } cases[] = {
      {1.5f, 10.3f, 11, 11},  // corners 9.55 and 11.05; rounded to 2, 9.3 and 11.3 would take rows 10 and 11
      {2.6f, 10, 10, 11},     // corners 8.7 and 11.3; rounded to 3, 8.5 and 11.5 would take rows 10 to 12
      {4, 10, 9, 12},
  };
  for (const Case& c : cases) {
    RasterCanvas canvas(100, 100);
    WideLineParams params = {kMiter, static_cast<unsigned>(c.pen + 0.5f), kButt, 0, c.pen, kTenWidths};
    FPColour ink = deviceColour(0);
    const std::vector<FPPoint> line = {{10, c.y}, {50, c.y}};
    ASSERT_EQ(strokePolyline(canvas.get(), &params, &ink, line.data(), 2), 0);
    EXPECT_EQ(canvas.ink(), blockOf(10, 49, c.bottomRow, c.topRow)) << c.pen;
  }
}

// A pen a whole number of pixels wide whose sides lie on pixel centres
// paints the centres of one side only (the right and the lower), level or
// upright: an upright pen of one pixel on a pixel edge was two columns
// wide, one of two pixels between edges three.
TEST(WideLine, PensWithSidesOnPixelCentresPaintTheirWidthOnce) {
  struct Case {
    std::vector<FPPoint> line;
    unsigned width;
    std::set<Pixel> pixels;
  } cases[] = {
      {{{20, 10}, {20, 50}}, 1, blockOf(20, 20, 11, 50)},     {{{10, 20}, {50, 20}}, 1, blockOf(10, 49, 20, 20)},
      {{{20.5f, 10}, {20.5f, 50}}, 2, blockOf(20, 21, 11, 50)}, {{{10, 20.5f}, {50, 20.5f}}, 2, blockOf(10, 49, 20, 21)},
      {{{20, 50}, {20, 10}}, 3, blockOf(19, 21, 11, 50)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stroke(c.line, c.width, kButt, kMiter), c.pixels) << c.line[0].x << "," << c.line[0].y << " " << c.width;
}

// A subpath of one place (a segment of no length) is a dot under round
// caps, the pen's disc, or the pixel holding it where the disc holds no
// pixel's centre; butt and projecting caps, which lack its direction, draw
// nothing, as other renderers do.
TEST(WideLine, ASubpathOfOnePlaceIsADotUnderRoundCaps) {
  RasterCanvas disc(100, 100);
  FPColour ink = deviceColour(0);
  fillDiscCentres(disc.get(), 30.5f, 40.5f, 3, &ink);
  EXPECT_EQ(stroke({{30.5f, 40.5f}, {30.5f, 40.5f}}, 6, kRoundCap, kMiter), disc.ink());
  EXPECT_EQ(stroke({{30.5f, 40.5f}, {30.5f, 40.5f}, {30.5f, 40.5f}}, 6, kRoundCap, kRoundJoin), disc.ink());
  EXPECT_EQ(stroke({{30, 40}, {30, 40}}, 1, kRoundCap, kMiter), (std::set<Pixel>{{30, 41}}));
  for (int cap : {kButt, kProjecting}) EXPECT_TRUE(stroke({{30.5f, 40.5f}, {30.5f, 40.5f}}, 6, cap, kMiter).empty());
}

// The pixel centres within `margin` of the stroke of `width` from a to b
// (inside its outline; a negative margin keeps off the outline), with caps.
int centresInside(FPPoint a, FPPoint b, double width, int cap, double margin, int size) {
  const double length = std::hypot(double{b.x} - a.x, double{b.y} - a.y);
  const double ux = (double{b.x} - a.x) / length, uy = (double{b.y} - a.y) / length, half = width / 2 + margin;
  int count = 0;
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      const double px = i + 0.5 - a.x, py = j + 0.5 - a.y;
      const double along = px * ux + py * uy, across = std::fabs(py * ux - px * uy);
      const double end = along < 0 ? -along : along - length;
      bool inside = across <= half && along >= 0 && along <= length;
      if (!inside && cap == kProjecting) inside = across <= half && end <= width / 2 + margin;
      if (!inside && cap == kRoundCap) inside = std::hypot(end, across) <= half && end > 0;
      count += inside;
    }
  }
  return count;
}

// A stroke covers the pixels whose centres lie inside its outline: as many
// as its area, whether it runs level, upright or slanted, on whole pixels or
// between them (the whole-pixel polygon fill made level strokes a row too
// thick and slanted ones too thin).
TEST(WideLine, PixelsWhoseCentresLieInsideThePenArePainted) {
  struct Case {
    FPPoint a, b;
    float width;
    int cap;
  } cases[] = {
      {{50, 100}, {170, 100}, 10, kRoundCap},         {{50.3f, 100.4f}, {170.3f, 100.4f}, 10, kRoundCap},
      {{50.3f, 100.4f}, {170.3f, 100.4f}, 10, kButt}, {{50.3f, 100.4f}, {170.3f, 100.4f}, 10, kProjecting},
      {{20.2f, 30.7f}, {150.6f, 120.1f}, 10, kRoundCap}, {{20.2f, 30.7f}, {150.6f, 120.1f}, 7, kButt},
      {{60.2f, 20.3f}, {60.7f, 170.8f}, 9.4f, kRoundCap},
  };
  for (const Case& c : cases) {
    RasterCanvas canvas(200, 200);
    WideLineParams params = {kMiter, static_cast<unsigned>(c.width + 0.5f), c.cap, 0, c.width, kTenWidths};
    FPColour ink = deviceColour(0);
    const FPPoint line[2] = {c.a, c.b};
    ASSERT_EQ(strokePolyline(canvas.get(), &params, &ink, line, 2), 0);
    const int painted = static_cast<int>(canvas.ink().size());
    // Round caps are polygons with their corners on the circle: inside it,
    // by less than 0.4 pixel on these pens.
    const double inner = c.cap == kRoundCap ? 0.4 : 1e-4;
    EXPECT_GE(painted, centresInside(c.a, c.b, c.width, c.cap, -inner, 200)) << c.a.x << "," << c.a.y << " " << c.cap;
    EXPECT_LE(painted, centresInside(c.a, c.b, c.width, c.cap, 1e-4, 200)) << c.a.x << "," << c.a.y << " " << c.cap;
  }
}

// Every pen of a pixel or more gets its caps and joins, as other renderers
// draw them. The ends and the corner lie off the pixel centres, so that a
// one-pixel pen's caps and miter hold centres its segments leave out (a pen
// of one pixel had neither, a pixel short at each end).
TEST(WideLine, CapsAndJoinsForEveryPenOfAPixelOrMore) {
  const std::vector<FPPoint> line = {{19.9f, 20.5f}, {60.1f, 20.5f}};
  const std::vector<FPPoint> corner = {{19.9f, 20.9f}, {60.1f, 20.9f}, {60.1f, 60.1f}};
  for (unsigned width : {1u, 2u, 3u, 6u}) {
    for (int cap : {kRoundCap, kProjecting})
      EXPECT_NE(stroke(line, width, cap, kMiter), stroke(line, width, kButt, kMiter)) << width << " cap " << cap;
    // Without a join the two segments leave the corner's outside open.
    std::set<Pixel> apart = unite(stroke({corner[0], corner[1]}, width, kButt, kMiter),
                                  stroke({corner[1], corner[2]}, width, kButt, kMiter));
    EXPECT_NE(stroke(corner, width, kButt, kMiter), apart) << width;
  }
}

TEST(WideLine, CapsReachOutHalfTheWidth) {
  std::set<Pixel> projecting = stroke({{20, 20}, {60, 20}}, 8, kProjecting, kMiter);
  EXPECT_TRUE(projecting.count({16, 20}) && projecting.count({63, 20}));
  EXPECT_FALSE(projecting.count({15, 20}) || projecting.count({64, 20}));
  std::set<Pixel> round = stroke({{20, 20}, {60, 20}}, 8, kRoundCap, kMiter);
  // A round cap is the half circle: as far out as the projecting one on the
  // line, but not into the corners of its square.
  EXPECT_TRUE(round.count({16, 20}) && round.count({63, 20}));
  EXPECT_FALSE(round.count({15, 20}) || round.count({64, 20}));
  EXPECT_FALSE(round.count({17, 24}) || round.count({62, 24}) || round.count({16, 16}) || round.count({63, 16}));
  // Round all the way: out to within a pixel of half a width at 45 degrees
  // too (centres 9.19 from the ends).
  std::set<Pixel> wide = stroke({{40, 50}, {60, 50}}, 20, kRoundCap, kMiter);
  EXPECT_TRUE(wide.count({33, 44}) && wide.count({33, 57}) && wide.count({66, 44}) && wide.count({66, 57}));
  EXPECT_FALSE(wide.count({31, 41}) || wide.count({31, 58}) || wide.count({68, 41}) || wide.count({68, 58}));
}

TEST(WideLine, AClosedSquareWithRoundJoinsHasCirclesAtItsCornersAndNoCaps) {
  const std::vector<FPPoint> square = {{20, 20}, {70, 20}, {70, 70}, {20, 70}, {20, 20}};
  std::set<Pixel> expected;
  RasterCanvas circles(100, 100);
  FPColour ink = deviceColour(0);
  for (int i = 0; i < 4; ++i) {
    expected = unite(expected, stroke({square[i], square[i + 1]}, 10, kButt, kMiter));
    fillDiscCentres(circles.get(), square[i].x, square[i].y, 5, &ink);
  }
  expected = unite(expected, circles.ink());
  EXPECT_EQ(stroke(square, 10, kRoundCap, kRoundJoin), expected);
}

TEST(WideLine, RoundCapsAreTheSameInEveryBand) {
  // Each cap is a curve: flattened in a band it meets, it must be
  // flattened in the others too, or the polygon of the line and its caps
  // changes shape (and with it which horizontal edges are drawn).
  const std::vector<std::vector<FPPoint>> lines = {
      {{30.5f, 32.8f}, {34.55f, 26.8f}}, {{34.55f, 26.8f}, {30.5f, 32.8f}}, {{20, 20}, {80, 30}}, {{50, 10}, {52, 90}}};
  for (const std::vector<FPPoint>& line : lines) {
    for (unsigned width : {3u, 5u, 9u}) {
      for (int rows : {1, 3, 7}) {
        std::set<Pixel> banded;
        for (int first = 0; first < 100; first += rows) {
          RasterCanvas band(100, 100);
          band.setBand(first, std::min(first + rows, 100));
          banded = unite(banded, strokeOn(band, line, width, kRoundCap, kMiter));
        }
        EXPECT_EQ(banded, stroke(line, width, kRoundCap, kMiter))
            << line[0].x << "," << line[0].y << " width " << width << " rows " << rows;
      }
    }
  }
}

// A miter longer than the miter limit (in widths) turns into a bevel: at 20
// degrees the miter is 5.76 widths long, at 90 degrees 1.41 (measured a
// pixel off where a side is upright, so the limits tried stand clear of it).
TEST(WideLine, AMiterLongerThanTheLimitTurnsIntoABevel) {
  const std::vector<FPPoint> sharp = {{10, 50}, {90, 50}, {14.8f, 77.4f}};
  const std::set<Pixel> apart =
      unite(stroke({sharp[0], sharp[1]}, 6, kButt, kMiter), stroke({sharp[1], sharp[2]}, 6, kButt, kMiter));
  const std::set<Pixel> sharpBevel = stroke(sharp, 6, kButt, kBevel);
  EXPECT_NE(sharpBevel, apart);
  EXPECT_EQ(stroke(sharp, 6, kButt, kMiter, 100, 5.5f), sharpBevel);
  const std::set<Pixel> sharpMiter = stroke(sharp, 6, kButt, kMiter, 100, 6);
  EXPECT_NE(sharpMiter, sharpBevel);
  EXPECT_EQ(stroke(sharp, 6, kButt, kMiter), sharpMiter) << "the default reaches past 5.76 widths";
  // The miter's tip lies some 17 pixels beyond the corner at x 90 (the
  // canvas ends at 100); the bevel stays within the pen's half width of it.
  const auto reachesPast = [](const std::set<Pixel>& ink, int x) {
    return std::any_of(ink.begin(), ink.end(), [x](const Pixel& p) { return p.first > x; });
  };
  EXPECT_TRUE(reachesPast(sharpMiter, 97));
  EXPECT_FALSE(reachesPast(sharpBevel, 93));
  const std::vector<FPPoint> right = {{20, 20}, {60, 20}, {60, 60}};
  const std::set<Pixel> miter = stroke(right, 10, kButt, kMiter), bevel = stroke(right, 10, kButt, kBevel);
  EXPECT_NE(miter, bevel);
  EXPECT_TRUE(miter.count({64, 16}));  // the outer corner of the miter
  EXPECT_FALSE(bevel.count({64, 16}));
  EXPECT_EQ(stroke(right, 10, kButt, kMiter, 100, 1.3f), bevel);
  EXPECT_EQ(stroke(right, 10, kButt, kMiter, 100, 1.5f), miter);
}

// The area a wide polyline covers: its segments' rectangles, less the
// kite where two of them overlap inside a turn, plus the join's piece
// outside it and the caps. `h` is half the width, `turn` the angle between
// the two segments' directions (0 for one segment).
double strokeArea(double length, int segments, double h, double turn, int join, int cap) {
  const double pi = std::acos(-1.0);
  double area = segments * length * 2 * h;
  if (segments == 2) {
    area -= h * h * std::tan(turn / 2);
    area += join == kRoundJoin ? turn / 2 * h * h : join == kBevel ? h * h * std::sin(turn) / 2 : h * h * std::tan(turn / 2);
  }
  return area + (cap == kRoundCap ? pi * h * h : cap == kProjecting ? 4 * h * h : 0);
}

// Caps and joins at every direction in steps of 5 degrees: the pixels
// covered are the area the stroke covers, within half of its outline's
// length (edges nearly along a row or column gain or lose a row of pixels
// by the fill's rules). A cap whose outline crossed itself lost a third to
// a half of the segment at about half of the directions.
TEST(WideLine, CapsAndJoinsCoverTheirAreaAtEveryDirection) {
  const double pi = std::acos(-1.0);
  const float length = 40, width = 12;
  for (int cap : {kButt, kRoundCap, kProjecting}) {
    for (int join : {kMiter, kRoundJoin, kBevel}) {
      for (double turn : {0.0, 50.0, 90.0, 130.0}) {
        for (int degrees = 0; degrees < 360; degrees += 5) {
          const double a = degrees * pi / 180, b = a + turn * pi / 180;
          std::vector<FPPoint> line = {{100.25f, 100.4f}};
          line.push_back({line[0].x + float(length * std::cos(a)), line[0].y + float(length * std::sin(a))});
          if (turn != 0)
            line.push_back({line[1].x + float(length * std::cos(b)), line[1].y + float(length * std::sin(b))});
          const int segments = static_cast<int>(line.size()) - 1;
          const double area = strokeArea(length, segments, width / 2, turn * pi / 180, join, cap);
          const double outline = 2 * segments * length + 4 * width;
          const auto covered = static_cast<double>(stroke(line, unsigned(width), cap, join, 200).size());
          EXPECT_NEAR(covered, area, outline / 2)
              << "cap " << cap << " join " << join << " turn " << turn << " at " << degrees << " degrees";
        }
      }
    }
  }
}

TEST(WideLine, WidePathsStrokeEachSubpathAndLeaveImplicitClosesOut) {
  using folvo::test::lineTo;
  using folvo::test::moveTo;
  RasterCanvas canvas(100, 100);
  // Filled and stroked: the closing edge the fill adds is not stroked.
  VisObj* node = canvas.path({moveTo(20, 20), lineTo(80, 20), lineTo(50, 80), moveTo(10, 90), lineTo(90, 90)},
                             kPaintFillStroke, 4, kButt, kMiter);
  fpVisPath(node)->fill.comps[0] = 1;  // white
  ASSERT_EQ(canvas.draw(node), 0);
  std::set<Pixel> ink = canvas.ink();
  EXPECT_TRUE(ink.count({50, 19}));  // on the first edge
  EXPECT_TRUE(ink.count({50, 90}));  // the second subpath
  EXPECT_FALSE(ink.count({35, 50})); // on the closing edge
}

}  // namespace
