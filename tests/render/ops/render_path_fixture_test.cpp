// Filled and stroked paths against poppler's pdftoppm without
// anti-aliasing: hand-made pages of self-intersecting shapes under both
// fill rules, thick polylines with every cap and join, curves, hairlines
// and dashed strokes, rendered whole and in bands; and the ink of thin
// pens against the pixels its anti-aliased drawing covers more than half of.
//
// The ink must agree within a pixel. Poppler's fill without anti-aliasing
// covers about one pixel more than the pixel-centre rule along a slanted
// edge (a filled parallelogram 17.8 pixels tall at its columns is 19 to 20
// rows in pdftoppm, and 18 in ours and in `mutool draw -A 0`), so its ink
// may lie a second pixel out from ours. The shapes of a page do not
// overlap: where one paints over another, that rule would move the edge
// of the ink below.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "core/base/error_status.h"
#include "render_test_support.h"
#include "support/shell.h"

namespace {

using folvo::test::Picture;
using folvo::test::readPng;
using folvo::test::RenderTest;

struct PathFixture {
  const char* name;
  int width, height;  // of the page, points
  std::string content;
};

// Nine polylines: caps butt, round, projecting, each with miter, round and bevel joins.
std::string polylines() {
  std::string content = "6 w ";
  int y = 620;
  for (int cap = 0; cap < 3; ++cap)
    for (int join = 0; join < 3; ++join, y -= 70)
      content += std::to_string(cap) + " J " + std::to_string(join) + " j 40 " + std::to_string(y) + " m 120 " +
                 std::to_string(y + 40) + " l 200 " + std::to_string(y) + " l 280 " + std::to_string(y + 30) +
                 " l 360 " + std::to_string(y - 10) + " l S ";
  return content;
}

// Thin pens with round caps and miter joins: polylines 1.2 to 2.4 points
// wide, turning gently and sharply (caps and joins of pens a pixel or two
// wide are drawn as wider ones are).
std::string thinPolylines() {
  std::string content = "1 J 0 j ";
  int y = 30;
  for (const char* width : {"1.2", "1.6", "2", "2.4"}) {
    content += std::string(width) + " w 30 " + std::to_string(y) + " m 90 " + std::to_string(y + 25) + " l 150 " +
               std::to_string(y) + " l 210 " + std::to_string(y + 20) + " l 270 " + std::to_string(y - 5) +
               " l S 300 " + std::to_string(y) + " m 330 " + std::to_string(y + 30) + " l 360 " + std::to_string(y) +
               " l S ";
    y += 55;
  }
  return content;
}

const PathFixture kPathFixtures[] = {
    {"StarUnderBothRules", 300, 170,
     "0 g 20 20 m 70 150 l 120 20 l 5 100 l 135 100 l h f "
     "0 0 1 rg 160 20 m 210 150 l 260 20 l 145 100 l 275 100 l h f*"},
    {"ThickPolylinesWithEveryCapAndJoin", 400, 660, polylines()},
    {"ThinRoundCappedPolylinesWithMiterJoins", 400, 250, thinPolylines()},
    {"ClosedShapesAndWideJoins", 400, 300,
     "12 w 1 J 40 40 m 140 40 l 90 120 l h S 10 w 2 J 1 j 180 40 m 320 60 l 240 160 l S "
     "0 j 4 w 40 180 m 200 180 l 200 280 l 40 280 l h S 8 w 2 j 240 200 m 380 200 l 380 280 l h S"},
    {"CurvesFilledAndStroked", 400, 300,
     "0.3 g 100 50 m 155 50 200 95 200 150 c 200 205 155 250 100 250 c 45 250 0 205 0 150 c 0 95 45 50 100 50 c f "
     "0 g 5 w 1 J 220 40 m 260 200 300 -40 380 160 c S 0 w 220 250 m 260 300 330 200 380 280 c S "
     "0.6 g 220 170 m 250 230 300 190 v 350 130 380 210 y h f"},
    {"HairlinesAtManyAngles", 200, 200,
     "0 w 100 100 m 190 105 l 100 100 m 190 150 l 100 100 m 150 190 l 100 100 m 104 190 l "
     "100 100 m 20 180 l 100 100 m 10 120 l 100 100 m 10 60 l 100 100 m 60 10 l 100 100 m 160 12 l "
     "0.5 w 20 20 m 80 30 l 90 90 l 30 70 l h S"},
    {"DashedStrokesWithPhasesDotsAndCurves", 400, 300,
     "0 g 4 w [12 6] 0 d 20 20 m 380 20 l S 1 J [0 14] 0 d 8 w 20 50 m 380 50 l S "
     "0 J 2 w [20 10 5 10] 7 d 20 80 m 200 150 l 380 80 l S 0 w [6 3] 0 d 20 170 m 380 170 l S "
     "3 w [15 5] 3 d 20 200 m 100 280 200 200 380 280 c S"},
    {"RingsAndHolesByTheFillRule", 300, 150,
     "0 g 75 10 m 130 10 140 140 75 140 c 10 140 20 10 75 10 c 75 40 m 50 40 50 110 75 110 c 100 110 100 40 75 40 c "
     "h f* 225 10 m 280 10 290 140 225 140 c 170 140 180 10 225 10 c 225 40 m 200 40 200 110 225 110 c "
     "250 110 250 40 225 40 c h f"},
};

void PrintTo(const PathFixture& fixture, std::ostream* out) { *out << fixture.name; }

class PathFixtureTest : public RenderTest, public testing::WithParamInterface<PathFixture> {};

TEST_P(PathFixtureTest, InkMatchesPopplerWithinAPixel) {
  if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  const PathFixture& fixture = GetParam();
  loadContent(fixture.content, "<< >>", fixture.width, fixture.height);
  for (int dpi : {72, 144}) {
    Picture theirs = poppler(dpi, true);
    ASSERT_GT(theirs.width, 0);
    for (int budget : {20000, 8}) {
      SCOPED_TRACE(std::to_string(dpi) + " dpi, bands of " + std::to_string(budget) + " KB");
      RenderRequest r = request("out.png", ' ', kDeviceGrey);
      r.width = float(fixture.width) * float(dpi) / 72;
      r.height = float(fixture.height) * float(dpi) / 72;
      r.memoryBudget = budget;
      ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
      EXPECT_EQ(folvo::test::compareInk(readPng(file("out.png")), theirs, {1, 2, -1, 0}), "");
    }
  }
}

// Pens a pixel and a bit wide are drawn as polygons of their own width, as
// wider ones are, not as lines one pixel wide: slanted, poppler's ink then
// lies within a pixel of ours (as a line one pixel wide it lies up to two
// away on one side).
TEST_F(RenderTest, PensJustWiderThanAPixelKeepTheirWidth) {
  if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  loadContent("1.2 w 10 10 m 60 60 l 30 10 m 80 90 l 50 10.3 m 140 40 l S "
              "1.4 w 90 10 m 140 60 l 110 10 m 160 90 l 130 10.6 m 220 40 l S "
              "1.75 w 170 10 m 220 60 l 20 120.3 m 280 120.3 l S 2.6 w 20 150 m 280 150 l 190 10 m 240 90 l S "
              "1.1 w 20 180.7 m 280 180.7 l S",
              "<< >>", 300, 200);
  Picture theirs = poppler(72, true);
  ASSERT_GT(theirs.width, 0);
  ASSERT_EQ(render(request("out.png", ' ', kDeviceGrey)), 0) << trvGetErrorMsg();
  EXPECT_EQ(folvo::test::compareInk(readPng(file("out.png")), theirs, {1, 1, -1, 1}), "");
}

// Samples darker than mid-grey: the pixels a pen covers more than half of.
long inkPixels(const Picture& picture) { return folvo::test::pixelsDarkerThan(picture, 128); }

std::string threePlaces(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// Pens of one and two pixels at eight angles cover as many pixels as
// pdftoppm's anti-aliased drawing covers more than half of (their area),
// within a few percent; a one-pixel pen drawn as a line of single pixels
// had 0.71 of that at 45 degrees, some 8% fewer over the page. A half-pixel
// pen is a line of single pixels, between pdftoppm's anti-aliased and
// aliased ink.
TEST_F(RenderTest, ThinPensCoverWhatOtherRenderersCover) {
  if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  for (const char* width : {"1", "2", "0.5"}) {
    SCOPED_TRACE(std::string(width) + " pixels");
    std::string content = std::string(width) + " w ";
    for (int k = 0; k < 8; ++k) {
      const double angle = std::acos(-1.0) / 180 * std::array<int, 8>{0, 7, 15, 30, 45, 60, 80, 90}[k];
      const double cx = 30 + (k % 4) * 60 + 0.3, cy = 30 + (k / 4) * 60 + 0.2;
      const double dx = 25 * std::cos(angle), dy = 25 * std::sin(angle);
      content += threePlaces(cx - dx) + " " + threePlaces(cy - dy) + " m " + threePlaces(cx + dx) + " " +
                 threePlaces(cy + dy) + " l S ";
    }
    loadContent(content, "<< >>", 250, 130);
    const Picture smooth = popplerSmooth(72), aliased = poppler(72, true);
    ASSERT_GT(smooth.width, 0);
    ASSERT_EQ(render(request("thin.png", ' ', kDeviceGrey)), 0) << trvGetErrorMsg();
    const long ours = inkPixels(readPng(file("thin.png"))), theirs = inkPixels(smooth);
    if (std::string(width) == "0.5") {
      EXPECT_GT(ours, theirs);
      EXPECT_LT(ours, inkPixels(aliased));
    } else {
      EXPECT_NEAR(double(ours), double(theirs), 0.04 * double(theirs));
    }
    EXPECT_EQ(folvo::test::compareInk(readPng(file("thin.png")), aliased, {1, 2, -1, 0}), "");
  }
}

// Short strokes (or, `length` 0, dots) of `width` with round caps in a grid
// of 6 x 4 at `offset` from whole points, turning 17 degrees from one to the
// next, each a path of its own.
std::string roundCappedStrokes(const char* width, double length, double offset) {
  std::string content = std::string(width) + " w 1 J ";
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 4; ++j) {
      const double x = 10 + 15 * i + offset, y = 10 + 15 * j + offset, angle = std::acos(-1.0) / 180 * 17 * (i + j);
      content += threePlaces(x) + " " + threePlaces(y) + " m " + threePlaces(x + length * std::cos(angle)) + " " +
                 threePlaces(y + length * std::sin(angle)) + " l S ";
    }
  }
  return content;
}

// Six straight pens of `width` from whole points (pixel corners), two at
// each of 30, 45 and 60 degrees, 40 points long.
std::string diagonals(const char* width) {
  std::string content = std::string(width) + " w ";
  for (int k = 0; k < 3; ++k) {
    const double angle = std::acos(-1.0) / 180 * (30 + 15 * k);
    for (int j = 0; j < 2; ++j) {
      const double x = 6 + 34 * k, y = 8 + 46 * j;
      content += threePlaces(x) + " " + threePlaces(y) + " m " + threePlaces(x + 40 * std::cos(angle)) + " " +
                 threePlaces(y + 40 * std::sin(angle)) + " l S ";
    }
  }
  return content;
}

// Subpaths of a moveto and a closepath alone (`m h`) under round caps, of
// pens of 2, 3, 4 and 6 points, on and off whole points.
std::string movesClosedAlone() {
  std::string content = "1 J ";
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j)
      content += std::array<const char*, 4>{"2", "3", "4", "6"}[i] + std::string(" w ") +
                 threePlaces(15 + 22 * i + 0.25 * j) + " " + threePlaces(20 + 25 * j + 0.25 * j) + " m h S ";
  }
  return content;
}

struct ThinPenCase {
  const char* name;
  std::string content;  // on a page of 100 x 100 points
  double tolerance;     // of pdftoppm's ink, as a fraction
  // Compared with pdftoppm's one-bit drawing, where pens under a pixel are
  // lines of single pixels (its anti-aliased one covers no pixel of them
  // more than half in places, and its grey one without anti-aliasing paints
  // every pixel they touch, two or three a row).
  bool oneBit = false;
};

void PrintTo(const ThinPenCase& c, std::ostream* out) { *out << c.name; }

const ThinPenCase kThinPenCases[] = {
    // An upright pen of one pixel on a pixel edge was two columns wide, one
    // of two pixels between edges three.
    {"UprightPensOnWholeAndHalfPixels",
     "1 w 15 10 m 15 90 l S 27.5 10 m 27.5 90 l S 1.5 w 39 10 m 39 90 l S 51.5 10 m 51.5 90 l S "
     "2 w 63 10 m 63 90 l S 75.5 10 m 75.5 90 l S",
     0.02},
    {"LevelPensOnWholeAndHalfPixels",
     "1 w 10 15 m 90 15 l S 10 27.5 m 90 27.5 l S 1.5 w 10 39 m 90 39 l S 10 51.5 m 90 51.5 l S "
     "2 w 10 63 m 90 63 l S 10 75.5 m 90 75.5 l S",
     0.02},
    {"SlantedPens",
     "1 w 10 10 m 31 90 l S 24 10 m 84 70 l S 1.5 w 10 30 m 90 59 l S 10 45 m 50 85 l S 2 w 40 10 m 86 90 l S", 0.04},
    // A one-pixel pen had no caps: each of these was a pixel short at
    // either end.
    {"OnePixelRoundCapsBetweenPixelCentres", roundCappedStrokes("1", 3, 0.5), 0.05},
    {"RoundCappedPolylinesWithMiterJoins",
     "1 J 0 j 1 w 10 10 m 25 30 l 40 10 l 55 25 l 70 5 l S 1.6 w 10 40 m 25 60 l 40 40 l 55 55 l 70 35 l S "
     "2 w 10 70 m 25 90 l 40 70 l 55 85 l 70 65 l S 2.4 w 80 10 m 95 50 l 80 90 l S",
     0.03},
    // A path's last subpath, a segment of no length, drew nothing.
    {"RoundCapDotsOnWholePixels", roundCappedStrokes("4", 0, 0), 0.02},
    // The corner of each dot's polygon right of its centre lies on a pixel
    // centre, which is painted; pdftoppm covers a sliver of that pixel.
    {"RoundCapDotsBetweenPixels", roundCappedStrokes("4", 0, 0.5), 0.12},
    // Through pixel corners the pixels a pen covers more than half of fall
    // short of its area along 45 degrees (a one-pixel pen is a line of
    // single pixels there, 0.71 of it), in pdftoppm's drawing and mutool's
    // as in ours.
    {"DiagonalOnePixelPens", diagonals("1"), 0.05},
    {"DiagonalPensOfOneAndAHalfPixels", diagonals("1.5"), 0.03},
    {"DiagonalTwoPixelPens", diagonals("2"), 0.04},
    {"DiagonalHalfPixelPens", diagonals("0.5"), 0.05, true},
    // Dots and round caps were the true circle's pixels, a third to four
    // fifths more than pdftoppm's on dots, half as much again on strokes a
    // pixel long.
    {"TwoPixelDotsBetweenPixels", roundCappedStrokes("2", 0, 0.25), 0.02},
    {"ThreePixelDotsOnPixelCentres", roundCappedStrokes("3", 0, 0.5), 0.02},
    {"FivePixelDotsBetweenPixels", roundCappedStrokes("5", 0, 0.25), 0.08},
    {"SixPixelDotsOnPixelCorners", roundCappedStrokes("6", 0, 0), 0.02},
    {"TwoPixelStrokesAPixelLong", roundCappedStrokes("2", 1, 0.5), 0.03},
    {"ThreePixelStrokesAPixelLong", roundCappedStrokes("3", 1, 0.5), 0.03},
    {"FourPixelStrokesThreePixelsLong", roundCappedStrokes("4", 3, 0.25), 0.03},
    {"SixPixelStrokesAPixelLong", roundCappedStrokes("6", 1, 0), 0.03},
    // `m h` was read as the moveto alone and drew nothing.
    {"MovesClosedAloneAreDotsUnderRoundCaps", movesClosedAlone(), 0.05},
};

class ThinPenTest : public RenderTest, public testing::WithParamInterface<ThinPenCase> {};

// Thin pens (half a pixel to six) on whole pixels and between them, with
// their caps, joins and dots, paint as many pixels as pdftoppm's
// anti-aliased drawing covers more than half of (pens under a pixel: as its
// one-bit drawing paints), within the case's tolerance. Round caps and dots
// are polygons with their corners on the circle, as pdftoppm's and
// mutool's are: a small one holds fewer pixels than its circle.
TEST_P(ThinPenTest, InkMatchesPopplersHalfCoveredPixels) {
  if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  const ThinPenCase& c = GetParam();
  loadContent(c.content, "<< >>", 100, 100);
  const Picture poppler = c.oneBit ? popplerOneBit(72) : popplerSmooth(72);
  ASSERT_GT(poppler.width, 0);
  ASSERT_EQ(render(request("pens.png", ' ', kDeviceGrey)), 0) << trvGetErrorMsg();
  const long ours = inkPixels(readPng(file("pens.png"))), theirs = inkPixels(poppler);
  ASSERT_GT(theirs, 0);
  EXPECT_NEAR(double(ours), double(theirs), c.tolerance * double(theirs)) << ours << " of ours, " << theirs;
}

INSTANTIATE_TEST_SUITE_P(Pens, ThinPenTest, testing::ValuesIn(kThinPenCases),
                         [](const testing::TestParamInfo<ThinPenCase>& info) { return std::string(info.param.name); });

// Sharp miter joins (5.1 widths long) under the default limit of 10, a
// limit of 3 set by M (a bevel) and 12 set by an ExtGState: drawn as
// pdftoppm draws them, miters where they fit the limit (with the limit
// taken as 3.864, the two tips 20 pixels long were missing).
TEST_F(RenderTest, MiterJoinsFollowTheMiterLimit) {
  if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  loadContent("8 w 0 j 20 20 m 120 40 l 20 60 l S 3 M 150 20 m 250 40 l 150 60 l S "
              "q /G1 gs 20 100 m 120 120 l 20 140 l S Q 150 100 m 250 120 l 150 140 l S",
              "<< /ExtGState << /G1 << /ML 12 >> >> >>", 300, 160);
  for (int dpi : {72, 144}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    Picture theirs = poppler(dpi, true);
    ASSERT_GT(theirs.width, 0);
    RenderRequest r = request("out.png", ' ', kDeviceGrey);
    r.width = 300.0f * float(dpi) / 72;
    r.height = 160.0f * float(dpi) / 72;
    ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
    // Poppler covers the last pixels of a sharp tip that hold no pixel's centre.
    EXPECT_EQ(folvo::test::compareInk(readPng(file("out.png")), theirs, {1, 2, -1, 1}), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, PathFixtureTest, testing::ValuesIn(kPathFixtures),
                         [](const testing::TestParamInfo<PathFixture>& info) { return std::string(info.param.name); });

}  // namespace
