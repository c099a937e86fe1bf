// The display-list walk against poppler's pdftoppm (without anti-aliasing)
// on clipping fixtures, and what the walk draws, skips and reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page_display.h"
#include "render/ops/render_walk.h"
#include "render_test_support.h"
#include "support/shell.h"

namespace {

using folvo::test::Picture;
using folvo::test::readPng;
using folvo::test::RenderTest;

// `name` becomes the suffix of the generated test's name, so it must be unique and made of
// letters, digits or underscores. `content` is the page's whole content stream.
struct ClipCase {
  const char* name;
  const char* content;
};

// Rectangles inside rectangles, nested saves, and the restore-then-clip
// case; the ones drawn from their left edge upwards go through clip maps.
const ClipCase kClipCases[] = {
    {"RectangleInsideRectangle", "q 20 10 160 80 re W n q 40 20 60 50 re W n 0 g 0 0 200 100 re f Q Q"},
    {"NestedSavesRestoreTheOuterClip",
     "q 10 10 120 80 re W n q 50 0 20 100 re W n 1 0 0 rg 0 0 200 100 re f Q 0 0 1 rg 0 40 200 20 re f Q "
     "0 1 0 rg 150 0 40 100 re f"},
    {"RestoreThenClipStaysInsideTheOuterClip",
     "q 150 10 40 40 re W n q Q 140 20 60 10 re W n 0.5 g 0 0 200 100 re f Q"},
    {"ClipMapsOfUpwardRectangles",
     "q 20 5 m 20 95 l 150 95 l 150 5 l h W n q 60 0 m 60 100 l 70 100 l 70 0 l h W n 0 0 1 rg 0 0 200 100 re f Q "
     "q Q 30 30 m 30 80 l 180 80 l 180 30 l h W n 0.3 g 0 70 200 30 re f Q"},
    {"ClipOutsideThePageHidesEverything", "q 300 300 10 10 re W n 0 g 0 0 200 100 re f Q 0 g 5 5 5 5 re f"},
    {"EvenOddClipOfOneRectangle", "q 30 20 100 50 re W* n 0.2 0.7 0.4 rg 0 0 200 100 re f Q"},
};

class ClipFixtureTest : public RenderTest, public testing::WithParamInterface<ClipCase> {};

// Each case is rendered four times, at two resolutions and on two devices, and SCOPED_TRACE names
// the combination that failed. A failed ASSERT or a skip leaves the body at once, so later
// combinations are then not tried.
TEST_P(ClipFixtureTest, MatchesPoppler) {
  if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  loadContent(GetParam().content);
  for (int dpi : {72, 144}) {
    for (bool grey : {false, true}) {
      SCOPED_TRACE(std::to_string(dpi) + (grey ? " dpi grey" : " dpi rgb"));
      RenderRequest r = request("out.png", ' ', grey ? kDeviceGrey : kDeviceRGB);
      // The size follows the resolution so that both pictures have the same dimensions: 200 x 100
      // at 72 dpi, 400 x 200 at 144 dpi.
      r.width = 200.0f * dpi / 72;
      r.height = 100.0f * dpi / 72;
      r.memoryBudget = 16;  // several bands
      ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
      Picture ours = readPng(file("out.png"));
      Picture theirs = poppler(dpi, grey);
      // An empty reference picture stops the test here, before the sample comparison could say
      // anything misleading.
      ASSERT_GT(theirs.width, 0);
      // Components are truncated where poppler rounds: 0.5 is 127, not 128.
      EXPECT_EQ(folvo::test::differingSamples(ours, theirs, 1), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipFixtureTest, testing::ValuesIn(kClipCases),
                         [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// Forms show only inside their /BBox, mapped by their /Matrix; the clip
// ends with the form.
TEST_F(RenderTest, FormsDrawOnlyInsideTheirBoxes) {
  if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  // The box maps to x 2 * 10 + 5 = 25 up to 2 * 60 + 5 = 125 and y 30 to 60. The blue fill covers
  // the whole page once mapped, so only the clip can shape what shows.
  addStream(5, "<< /Type /XObject /Subtype /Form /BBox [10 10 60 40] /Matrix [2 0 0 1 5 20] >>",
            "0 0 1 rg -100 -100 400 300 re f");
  // Shifted by the cm before its Do, this box shows at x 150 to 180 and y 5 to 35, though its fill
  // is far larger.
  addStream(6, "<< /Type /XObject /Subtype /Form /BBox [0 0 30 30] >>", "0.5 g 0 0 200 100 re f");
  // /Wide has no q and Q around it, so its Do alone must restore the state. The red square lies
  // outside both boxes and vanishes if a form's clip outlives the form.
  loadContent("q 1 0 0 1 150 5 cm /Small Do Q /Wide Do 1 0 0 rg 0 0 10 10 re f",
              "<< /XObject << /Wide 5 0 R /Small 6 0 R >> >>");
  RenderRequest r = request("out.png", ' ', kDeviceRGB);
  r.memoryBudget = 16;  // several bands
  ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  Picture theirs = poppler(72, false);
  ASSERT_GT(theirs.width, 0);
  EXPECT_EQ(folvo::test::differingSamples(readPng(file("out.png")), theirs, 1), 0);
}

// Builds 60 abutting bars, each 3 wide and 80 high, that together cover x 0 to 180. The grey
// starts at 0.2 and grows by `step`, so 0.001 ends at 0.259. std::to_string keeps six decimals,
// which bounds how small a useful step can be.
std::string fillRun(double step) {
  std::string content;
  for (int i = 0; i < 60; ++i)
    content += std::to_string(0.2 + i * step) + " g " + std::to_string(i * 3) + " 10 3 80 re f ";
  return content;
}

// Counts samples, not pixels, so the result is a pixel count only for pictures with one sample a
// pixel.
long darkPixels(const Picture& picture) {
  long dark = 0;
  for (uint8_t sample : picture.samples) dark += sample < 128;
  return dark;
}

TEST_F(RenderTest, LongRunsOfNearlyEqualFillsAreLeftOutOfOneBitRenders) {
  loadContent(fillRun(0.001));
  ASSERT_EQ(render(request("mono.png", ' ', kDeviceMono)), 0);
  EXPECT_EQ(darkPixels(readPng(file("mono.png"))), 0);
  // The marks never reach a render of more than one bit.
  ASSERT_EQ(render(request("grey.png", ' ', kDeviceGrey)), 0);
  // Greys of 0.2 to 0.259 are about 51 to 66 of 255, all below the threshold of 128, so the full
  // area of the bars counts as dark.
  EXPECT_EQ(darkPixels(readPng(file("grey.png"))), 180 * 80);
}

// The counterpart of the test above: with a step of 0 the same bars must survive a one-bit render,
// so neither their number nor their shape is enough to drop them.
TEST_F(RenderTest, RunsOfEqualFillsAreDrawn) {
  loadContent(fillRun(0));
  ASSERT_EQ(render(request("mono.png", ' ', kDeviceMono)), 0);
  EXPECT_EQ(darkPixels(readPng(file("mono.png"))), 180 * 80);
}

// Three separate squares of 20 x 20 pixels, two of them flagged in different ways. The 400 dark
// pixels expected are one square, so either flag failing to work would give 800.
TEST_F(RenderTest, HiddenAndExcludedNodesAreNotDrawn) {
  loadContent("0 g 10 10 20 20 re f 40 10 20 20 re f 70 10 20 20 re f");
  // The list is fetched before `listHead` is read, and the flags are set on its nodes before the
  // render that has to honour them.
  fpPageGetVisList(page, nullptr);
  VisObj* first = page->listHead.next;
  fpVisSetHidden(first, 1);
  fpVisSetExcluded(first->next, 1);
  ASSERT_EQ(render(request("out.png", ' ', kDeviceGrey)), 0);
  EXPECT_EQ(darkPixels(readPng(file("out.png"))), 400);
}

TEST_F(RenderTest, UprightTextOnlySkipsTurnedText) {
  const std::string font = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
  loadContent("BT /F1 12 Tf 0 1 -1 0 100 20 Tm (turned) Tj ET", font);
  auto inkOf = [](const Picture& picture) {
    return std::count_if(picture.samples.begin(), picture.samples.end(), [](uint8_t v) { return v < 128; });
  };
  RenderRequest r = request("out.png");
  ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  // Ink in the first render shows that the font and position work, so the zero below can only come
  // from the flag.
  EXPECT_GT(inkOf(readPng(file("out.png"))), 20);
  r.uprightTextOnly = 1;
  ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  EXPECT_EQ(inkOf(readPng(file("out.png"))), 0);
}

// On a page turned a quarter clockwise, text running up the page is the
// upright text; text running down it is upside down.
TEST_F(RenderTest, UprightTextOnlyFollowsThePagesTurn) {
  const std::string font = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
  setPageEntries("/Rotate 90");
  loadContent("BT /F1 12 Tf 0 1 -1 0 40 10 Tm (up) Tj 0 -1 1 0 160 90 Tm (down) Tj ET", font);
  RenderRequest r = request("out.png", kRenderFormatPNG, kDeviceGrey);
  r.uprightTextOnly = 1;
  ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  const Picture picture = readPng(file("out.png"));
  // The two halves tell the words apart: "up" is placed at x 40 and "down" at x 160. Counting them
  // separately catches a walk that draws both words or the wrong one.
  long left = 0, right = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.at(x, y, 0) < 128) ++(x < 100 ? left : right);
  EXPECT_GT(left, 20);
  EXPECT_EQ(right, 0);
}

// Rotation counts quarter turns clockwise. With {0, 12, -12, 0} and rotation 1, the baseline (0,
// 12) turns to (12, 0) and the glyphs' up direction (-12, 0) turns to (0, 12), so the text is
// upright. The last row pair shows that mirrored text fails and that the off-axis terms have no
// tolerance, even for 0.001.
TEST(RenderWalk, TextIsUprightThroughThePageRotation) {
  struct Row {
    FPMatrix matrix;
    int rotation;
    bool upright;
  } rows[] = {
      {{12, 0, 0, 12, 5, 5}, 0, true},      {{0, 12, -12, 0, 5, 5}, 0, false},
      // Text running up the page reads from left to right once the page is
      // turned a quarter clockwise (/Rotate 90), text running down at 270.
      {{0, 12, -12, 0, 5, 5}, 1, true},     {{0, 12, -12, 0, 5, 5}, 3, false},
      {{0, -12, 12, 0, 5, 5}, 3, true},     {{0, -12, 12, 0, 5, 5}, 1, false},
      {{-12, 0, 0, -12, 5, 5}, 2, true},    {{12, 0, 0, 12, 5, 5}, 1, false},
      {{12, 0, 0, -12, 5, 5}, 0, false},    {{12, 0.001f, 0, 12, 5, 5}, 0, false},
  };
  for (const Row& row : rows) EXPECT_EQ(renderTextIsUpright(&row.matrix, row.rotation), row.upright) << row.rotation;
}

TEST_F(RenderTest, GreyBoxPicturesAreGreyQuadrilateralsInAnyBands) {
  // The image's samples are 0 and 255, so a pixel of 150 cannot be one of its own colours. The
  // explicit length is needed because the data starts with a zero byte.
  addStream(11, "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 >>",
            std::string("\x00\xff", 2));
  // Turned by 30 degrees.
  loadContent("q 43.3 25 -20 34.64 60 20 cm /Im1 Do Q", "<< /XObject << /Im1 11 0 R >> >>");
  RenderRequest r = request("whole.png");
  r.greyBoxPictures = 1;
  ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  Picture whole = readPng(file("whole.png"));
  long grey = 0;
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x) grey += whole.at(x, y, 0) == 150 && whole.at(x, y, 2) == 150;
  // The matrix's sides are 50 and 40 long and perpendicular: 43.3 * 34.64 + 25 * 20 is about 2000.
  // The margin of 100 allows for pixels along the slanted edges.
  EXPECT_NEAR(grey, 50 * 40, 100);  // the quadrilateral's area
  // A fresh request replaces the old one, so the grey box option has to be set again before the
  // small budget splits the page into bands.
  r = request("banded.png");
  r.greyBoxPictures = 1;
  r.memoryBudget = 1;
  ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  EXPECT_EQ(folvo::test::differingSamples(whole, readPng(file("banded.png"))), 0);
}

}  // namespace
