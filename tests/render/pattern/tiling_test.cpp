// Tiling patterns: fills drawn through their cell against MuPDF within a
// pixel at the edges (coloured and uncoloured, steps larger and smaller than
// the BBox, scaled and turned matrices, a pattern inside a form), steps of
// zero, steps of a fractional number of pixels (tiles at their exact places,
// no seams), pattern strokes, and a pattern whose cell uses itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <string>

#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "doc/open_test_support.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "render/context/render_request.h"
#include "support/corpus_manifest.h"
#include "support/pnm.h"
#include "render_test_support.h"
#include "support/alloc_budget.h"
#include "support/shell.h"

namespace {

using folvo::test::Picture;
using folvo::test::readPng;
using folvo::test::RenderTest;
using folvo::test::unmatchedPixels;

class TilingRender : public RenderTest {
 protected:
  // A page whose resources name the pattern stream 5 as /P1 (and `extra`).
  void loadPattern(const std::string& content, const std::string& pattern, const std::string& cell,
                   const std::string& extra = "", int width = 200, int height = 100) {
    addStream(5, "<< /PatternType 1 /TilingType 1 " + pattern + " >>", cell);
    loadContent(content, "<< /Pattern << /P1 5 0 R >> " + extra + " >>", width, height);
  }

  Picture draw(int budget = 20000) {
    RenderRequest r = request("out.png");
    r.memoryBudget = budget;
    EXPECT_EQ(render(r), 0) << trvGetErrorMsg();
    return readPng(file("out.png"));
  }
};

struct TilingCase {
  const char* name;
  const char* content;
  const char* pattern;  // the pattern dictionary's entries besides its types
  const char* cell;     // the pattern's content
  const char* extra;    // further resources
  long offEdge = 0;     // pixels allowed further than a pixel from their match
};

const TilingCase kTilingCases[] = {
    {"ColouredStepEqualsBBox", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10",
     "1 0 0 rg 0 0 5 5 re f 0 0 1 rg 5 5 5 5 re f", ""},
    {"StepsLargerThanTheBBox", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 10 10] /XStep 20 /YStep 15", "0 0.6 0 rg 0 0 10 10 re f 1 0 0 rg 2 2 4 4 re f", ""},
    // The bar is wider than a step (copies overlap) and the blue line is
    // cut to the BBox.
    {"StepsSmallerThanTheBBox", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 20 20] /XStep 12 /YStep 16",
     "0 0.5 0 rg 3 3 14 4 re f 0 0 1 rg -5 10 30 2 re f", ""},
    {"ScaledAndMovedMatrix", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Matrix [2 0 0 1.6 3 7]",
     "1 0 0 rg 0 0 5 5 re f 0 0 1 rg 5 5 5 5 re f", ""},
    {"QuarterTurnedMatrix", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 10 8] /XStep 10 /YStep 8 /Matrix [0 1 -1 0 0 0]",
     "1 0 0 rg 0 0 5 4 re f 0 0 1 rg 5 4 5 4 re f", ""},
    {"RotatedMatrix", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 /Matrix [0.866 0.5 -0.5 0.866 0 0]",
     "1 0 0 rg 0 0 10 10 re f 0 0 1 rg 10 10 10 10 re f", "",
     // A turned cell is drawn at device resolution and read back through
     // its matrix: its slanted edges are rounded twice.
     60},
    // The CTM at scn does not move the pattern: its space is the page's.
    {"CTMAtScnIgnored", "2 0 0 2 0 0 cm /Pattern cs /P1 scn 5 5 90 40 re f",
     "/PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10", "1 0 0 rg 0 0 5 5 re f", ""},
    {"UncolouredInTheUnderlyingColour", "/CS1 cs 0 0.6 0.2 /P1 scn 10 10 180 80 re f",
     "/PaintType 2 /BBox [0 0 10 10] /XStep 10 /YStep 10", "0 0 5 5 re f 5 5 5 5 re f",
     "/ColorSpace << /CS1 [/Pattern /DeviceRGB] >>"},
    // Inside a form the pattern's space is the form's, moved by its Matrix
    // and the CTM at Do.
    {"InsideAForm", "q 1 0 0 1 3 4 cm /F1 Do Q", "/PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10",
     "1 0 0 rg 0 0 5 5 re f 0 0 1 rg 5 5 5 5 re f", "/XObject << /F1 6 0 R >>"},
    // A cell's triangle shows its closing edge when the path is closed and
    // stroked, not when an open path is stroked (alone or after a fill,
    // which closes it for filling only), also as a Type 3 glyph.
    {"ClosedAndStrokedTriangle", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20", "0 0 1 RG 3 w 4 4 m 10 16 l 16 4 l s", ""},
    {"OpenStrokedTriangle", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20", "0 0 1 RG 3 w 4 4 m 10 16 l 16 4 l S", ""},
    {"OpenTriangleFilledAndStroked", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20", "1 0 0 rg 0 0 1 RG 3 w 4 4 m 10 16 l 16 4 l B", ""},
    {"Type3GlyphClosedAndStroked", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 /Resources << /Font << /T3 << /Type /Font /Subtype "
     "/Type3 /FontBBox [0 0 20 20] /FontMatrix [1 0 0 1 0 0] /CharProcs << /t 7 0 R >> /Encoding << "
     "/Differences [116 /t] >> /FirstChar 116 /LastChar 116 /Widths [20] >> >> >>",
     "BT /T3 1 Tf (t) Tj ET", ""},
    // A BBox twenty steps wide overlaps 441 copies in the cell: those whose
    // content reaches it are drawn, not the first in order from far off.
    {"BBoxTwentyStepsWide", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 200 200] /XStep 10 /YStep 10", "1 0 0 rg 0 0 5 5 re f", ""},
    // Content as large as such a BBox: each pixel shows the copy painted
    // last over it.
    {"ContentTwentyStepsWide", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 200 200] /XStep 10 /YStep 10", "0 0 1 rg 0 0 200 200 re f 1 0 0 rg 0 0 5 5 re f", ""},
    {"LargeMatrixAndBBox", "/Pattern cs /P1 scn 10 10 180 80 re f",
     "/PaintType 1 /BBox [0 0 20 20] /XStep 1 /YStep 1 /Matrix [40 0 0 40 3 0]", "1 0 0 rg 0 0 0.5 0.5 re f", ""},
};

class TilingPictureTest : public TilingRender, public testing::WithParamInterface<TilingCase> {};

TEST_P(TilingPictureTest, ComesWithinAPixelOfMupdf) {
  if (!folvo::test::programAvailable("mutool")) GTEST_SKIP() << "mutool is not installed";
  const TilingCase& c = GetParam();
  addStream(6, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] /Matrix [1 0 0 1 2 5]"
               " /Resources << /Pattern << /P1 5 0 R >> >> >>",
            "/Pattern cs /P1 scn 10 10 150 70 re f");
  addStream(7, "<< >>", "20 0 d0 0 0 1 RG 3 w 4 4 m 10 16 l 16 4 l s");
  loadPattern(c.content, c.pattern, c.cell, c.extra);
  Picture ours = draw(16);  // many bands, each drawn through the cell
  Picture theirs = mupdf(72, false);
  ASSERT_GT(theirs.width, 0);
  ASSERT_EQ(ours.width, theirs.width);
  ASSERT_EQ(ours.height, theirs.height);
  EXPECT_LE(unmatchedPixels(ours, theirs, 8), c.offEdge);
  EXPECT_LE(unmatchedPixels(theirs, ours, 8), c.offEdge);
  // The fill is not blank: some pattern pixel differs from white.
  EXPECT_TRUE(std::any_of(ours.samples.begin(), ours.samples.end(), [](uint8_t s) { return s < 128; }));
}

INSTANTIATE_TEST_SUITE_P(Patterns, TilingPictureTest, testing::ValuesIn(kTilingCases),
                         [](const testing::TestParamInfo<TilingCase>& info) { return std::string(info.param.name); });

TEST_F(TilingRender, AStepOfZeroIsOnePixel) {
  // One-pixel columns of a red lower half: horizontal bands across the fill.
  loadPattern("/Pattern cs /P1 scn 0 0 200 100 re f", "/PaintType 1 /BBox [0 0 10 10] /XStep 0 /YStep 10",
              "1 0 0 rg 0 0 10 5 re f");
  Picture ours = draw();
  ASSERT_EQ(ours.width, 200);
  for (int x : {0, 1, 57, 199}) {
    EXPECT_EQ(ours.at(x, 97, 0), 255) << x;  // page y 2: red
    EXPECT_EQ(ours.at(x, 97, 1), 0) << x;
    EXPECT_EQ(ours.at(x, 92, 1), 255) << x;  // page y 7: unpainted
  }
}

TEST_F(TilingRender, AStrokeWithATilingPatternIsGrey) {
  loadPattern("10 w /Pattern CS /P1 SCN 20 50 m 180 50 l S", "/PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10",
              "1 0 0 rg 0 0 5 5 re f");
  Picture ours = draw();
  ASSERT_EQ(ours.width, 200);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(ours.at(100, 50, c), 178.5, 1) << c;
}

// Fills alternating between two patterns a thousand times draw each
// pattern's cell once: the render keeps a few cells.
TEST_F(TilingRender, CellsAreKeptForFillsThatUseTheirPatternsAgain) {
  addStream(6, "<< /PatternType 1 /TilingType 1 /PaintType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 >>",
            "0 0 1 rg 0 0 10 10 re f");
  std::string content;
  for (int i = 0; i < 1000; ++i)
    content += std::string("/Pattern cs ") + (i % 2 ? "/P2" : "/P1") + " scn " + std::to_string(i % 190) + " " +
               std::to_string(i / 190 * 15) + " 10 10 re f ";
  addStream(5, "<< /PatternType 1 /TilingType 1 /PaintType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 >>",
            "1 0 0 rg 0 0 10 10 re f");
  loadContent(content, "<< /Pattern << /P1 5 0 R /P2 6 0 R >> >>");
  folvo::test::AllocationBudget measure(int64_t{1} << 30);
  Picture ours = draw();
  ASSERT_GT(ours.width, 0);
  EXPECT_LT(measure.used(), std::size_t{4} << 20);
  EXPECT_GT(ours.at(2, ours.height - 2, 0), 200);  // the first fill: red
  EXPECT_GT(ours.at(12, ours.height - 2, 2), 200);  // the second: blue
}

// BBoxes and matrices far beyond any cell: the copies drawn into the cell
// are bounded before they are counted out, whatever the numbers.
class FarTilingTest : public TilingRender, public testing::WithParamInterface<const char*> {};

TEST_P(FarTilingTest, CopiesAreBoundedBeforeTheyAreDrawn) {
  loadPattern("/Pattern cs /P1 scn 10 10 180 80 re f 0 g 100 50 20 20 re f", GetParam(), "1 0 0 rg 0 0 5 5 re f");
  const uint64_t before = trvWorkDone();
  Picture ours = draw();
  ASSERT_GT(ours.width, 0);
  EXPECT_LT(trvWorkDone() - before, uint64_t{1} << 20);
  EXPECT_EQ(ours.at(110, ours.height - 60, 0), 0);  // the page is drawn on
}

const char* const kFarCases[] = {
    "/PaintType 1 /BBox [0 0 10 1000000000000000000.0] /XStep 10 /YStep 10",
    "/PaintType 1 /BBox [0 0 1000000000000000000.0 10] /XStep 10 /YStep 10",
    "/PaintType 1 /BBox [-1000000000000000000.0 -1000000000000000000.0 10 10] /XStep 10 /YStep 10",
    "/PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Matrix [1000000000000000000000000000000.0 0 0 "
    "1000000000000000000000000000000.0 0 0]",
    "/PaintType 1 /BBox [0 0 10 10] /XStep 0.000001 /YStep 0.000001 /Matrix [0.000001 0 0 0.000001 0 0]",
};

INSTANTIATE_TEST_SUITE_P(Patterns, FarTilingTest, testing::ValuesIn(kFarCases));

TEST_F(TilingRender, APatternWhoseCellUsesItselfStops) {
  addStream(5, "<< /PatternType 1 /TilingType 1 /PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10"
               " /Resources << /Pattern << /P1 5 0 R >> >> >>",
            "/Pattern cs /P1 scn 0 0 10 10 re f");
  loadContent("/Pattern cs /P1 scn 0 0 200 100 re f", "<< /Pattern << /P1 5 0 R >> >>");
  Picture ours = draw();
  ASSERT_EQ(ours.width, 200);
  // Inside its own cell the pattern paints flat grey.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(ours.at(50, 50, c), 178.5, 1) << c;
}

// Steps of a fractional number of pixels: each tile stands where its exact
// step puts it, its start rounded once, so the tiles neither drift nor open
// seams between them.
struct FractionalStep {
  const char* name;
  double pixels;   // the device step
  double originX;  // where the pattern's first tile starts
};

class FractionalStepTest : public TilingRender, public testing::WithParamInterface<FractionalStep> {
 protected:
  // A 1000 x 100 page filled with a pattern of `cell` (drawn in a 750-unit
  // step) scaled to the step's pixels.
  void loadSteps(const std::string& cell) {
    const FractionalStep& step = GetParam();
    const double scale = step.pixels / 750;
    addStream(5,
              "<< /PatternType 1 /TilingType 1 /PaintType 1 /BBox [0 0 750 750] /XStep 750 /YStep 750 /Matrix [" +
                  std::to_string(scale) + " 0 0 " + std::to_string(scale) + " " + std::to_string(step.originX) + " 0] >>",
              cell);
    loadContent("/Pattern cs /P1 scn 0 0 1000 100 re f", "<< /Pattern << /P1 5 0 R >> >>", 1000, 100);
  }
};

TEST_P(FractionalStepTest, BarsStartAtTheirExactSteps) {
  loadSteps("0 0 1 rg 0 0 250 750 re f");  // a bar a third of the step wide
  const Picture ours = draw();
  ASSERT_EQ(ours.width, 1000);
  const FractionalStep& step = GetParam();
  int bar = static_cast<int>(std::ceil(-step.originX / step.pixels));
  for (int x = 0; x < ours.width; ++x) {
    if (ours.at(x, 50, 0) > 128 || (x > 0 && ours.at(x - 1, 50, 0) <= 128)) continue;
    if (x == 0 && step.originX + bar * step.pixels > 0.5) --bar;  // the page cuts the first bar
    const double exact = step.originX + bar * step.pixels;
    if (x > 0) {
      EXPECT_NEAR(x, exact, 1) << "bar " << bar;
    }
    int end = x;
    while (end < ours.width && ours.at(end, 50, 0) <= 128) ++end;
    if (end < ours.width) {
      EXPECT_NEAR(end, exact + step.pixels / 3, 1) << "bar " << bar;
    }
    ++bar;
  }
  EXPECT_GE(bar, static_cast<int>(1000 / step.pixels));
  if (!folvo::test::programAvailable("mutool")) GTEST_SKIP() << "mutool is not installed";
  const Picture theirs = mupdf(72, false);
  ASSERT_EQ(theirs.width, ours.width);
  EXPECT_EQ(unmatchedPixels(ours, theirs, 8), 0);
  EXPECT_EQ(unmatchedPixels(theirs, ours, 8), 0);
}

TEST_P(FractionalStepTest, CellsFilledToTheirBBoxLeaveNoSeam) {
  loadSteps("0 0 1 rg 0 0 750 750 re f");
  const Picture ours = draw();
  ASSERT_EQ(ours.width, 1000);
  long unpainted = 0;
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x) unpainted += ours.at(x, y, 0) > 128;
  EXPECT_EQ(unpainted, 0);
}

const FractionalStep kFractionalSteps[] = {
    {"EighthOverWhole", 103.125, 0}, {"ThirdUnderHalf", 33.3, 0}, {"Whole", 50, 0},
    {"OverHalfFromAFraction", 103.7, 0.37}, {"SmallFromBeforeThePage", 20.6, -7.45}};

INSTANTIATE_TEST_SUITE_P(Steps, FractionalStepTest, testing::ValuesIn(kFractionalSteps),
                         [](const testing::TestParamInfo<FractionalStep>& info) { return std::string(info.param.name); });

// Steps longer than the largest cell repeat at their own period: the red
// square of each tile stands where its step puts it (8,500 across, 5,000
// up), not where a cell cut to its largest size would repeat.
TEST_F(TilingRender, StepsLargerThanTheLargestCellRepeatAtTheirPeriod) {
  struct Case {
    float width, height, xStep, yStep;
    int x, y;            // where the second tile's square lies
    int earlyX, earlyY;  // where a cell of 8,192 columns, or of 2^23 pixels, would repeat it
  } cases[] = {{9000, 60, 8500, 100, 8500, 0, 8192, 0}, {120, 6000, 5000, 5000, 0, 5000, 0, 8388608 / 5000}};
  for (const Case& c : cases) {
    loadPattern("/Pattern cs /P1 scn 0 0 " + std::to_string(int(c.width)) + " " + std::to_string(int(c.height)) + " re f",
                "/PaintType 1 /BBox [0 0 " + std::to_string(int(c.xStep)) + " " + std::to_string(int(c.yStep)) +
                    "] /XStep " + std::to_string(int(c.xStep)) + " /YStep " + std::to_string(int(c.yStep)),
                "1 0 0 rg 0 0 50 50 re f", "", static_cast<int>(c.width), static_cast<int>(c.height));
    const Picture ours = draw();
    ASSERT_EQ(ours.width, int(c.width));
    auto red = [&](int x, int y) { return ours.at(x, ours.height - 1 - y, 1) < 128; };
    EXPECT_TRUE(red(25, 25));
    EXPECT_TRUE(red(c.x + 25, c.y + 25)) << c.xStep;
    EXPECT_FALSE(red(c.earlyX + 25, c.earlyY + 25)) << c.xStep;
    if (!folvo::test::programAvailable("mutool")) continue;
    const Picture theirs = mupdf(72, false);
    EXPECT_EQ(unmatchedPixels(ours, theirs, 8), 0);
  }
}

class UnreadableTilingTest : public TilingRender, public testing::WithParamInterface<const char*> {};

// A damaged pattern paints flat grey; the rest of the page is drawn.
TEST_P(UnreadableTilingTest, PaintsFlatGreyAndThePageIsDrawn) {
  loadPattern("/Pattern cs /P1 scn 0 0 20 20 re f 0 g 100 50 20 20 re f", GetParam(), "0 0 5 5 re f");
  Picture ours = draw();
  ASSERT_GT(ours.width, 0);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(ours.at(10, ours.height - 10, c), 178.5, 1) << c;
  EXPECT_EQ(ours.at(110, ours.height - 60, 0), 0);
}

// Each without what the pattern needs: XStep, a number XStep, YStep, BBox, a
// whole Matrix.
const char* const kUnreadableCases[] = {
    "/PaintType 1 /BBox [0 0 10 10] /YStep 10",
    "/PaintType 1 /BBox [0 0 10 10] /XStep /A /YStep 10",
    "/PaintType 1 /BBox [0 0 10 10] /XStep 10",
    "/PaintType 1 /XStep 10 /YStep 10",
    "/PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Matrix [1 0]",
};

INSTANTIATE_TEST_SUITE_P(Patterns, UnreadableTilingTest, testing::ValuesIn(kUnreadableCases));

}  // namespace

namespace {

// Corpus pages whose content fills with tiling patterns (the files'
// other pages and annotations aside).
struct CorpusPage {
  const char* path;
  int page;            // from 1
  // Pages of patterns alone are compared with MuPDF's within a pixel, but
  // for this many pixels (-1: not compared).
  long offEdge = -1;
};

const CorpusPage kCorpusPages[] = {
    // One pattern is turned: its slanted edges are rounded twice.
    {"pdfjs/tiling_patterns_variations.pdf", 1, 20},
    {"pdfjs/issue6081.pdf", 1},
    {"pdfjs/issue8565.pdf", 1},
    {"pdfjs/issue18894.pdf", 1},
    {"pdfjs/ContentStreamCycleType3insideType3.pdf", 1},
    {"pdfjs/tracemonkey_with_annotations.pdf", 1},
    {"normalized/pdfjs/issue16038.pdf", 1},
    {"normalized/pdfjs/issue3458.pdf", 1},
    {"normalized/pdfjs/bug1885505.pdf", 1},
};

class TilingCorpusTest : public folvo::test::OpenTest, public testing::WithParamInterface<CorpusPage> {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (folvo::test::corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
  }
};

TEST_P(TilingCorpusTest, RendersWithoutError) {
  const std::filesystem::path path = folvo::test::corpusDir() / GetParam().path;
  folvo::OpenDocPtr doc(fpDocOpen(path.c_str()));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = fpDocGetPage(doc.get(), GetParam().page - 1);
  ASSERT_NE(page, nullptr) << trvGetErrorMsg();
  const std::string out = (dir_ / "page.png").string();
  RenderRequest request = folvo::test::cropBoxRequest(doc.get(), page, out, 36, kDeviceRGB, ' ', 200);
  trvClearError();
  EXPECT_EQ(ripRenderPage(&request), 0) << trvGetErrorMsg();
  if (GetParam().offEdge >= 0 && folvo::test::programAvailable("mutool")) {
    const std::filesystem::path theirsPath = dir_ / "mupdf.ppm";
    folvo::test::runCommand("mutool draw -q -A 0 -r 36 -o " + folvo::test::shellQuote(theirsPath.string()) + " " +
                            folvo::test::shellQuote(path.string()) + " " + std::to_string(GetParam().page) +
                            " 2>/dev/null");
    const folvo::test::Pnm theirs = folvo::test::readPnm(theirsPath.string());
    const Picture ours = readPng(out);
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    Picture theirsPicture;
    theirsPicture.width = theirs.width, theirsPicture.height = theirs.height, theirsPicture.channels = theirs.components;
    theirsPicture.samples.assign(theirs.samples.begin(), theirs.samples.end());
    EXPECT_LE(unmatchedPixels(ours, theirsPicture, 8), GetParam().offEdge);
    EXPECT_LE(unmatchedPixels(theirsPicture, ours, 8), GetParam().offEdge);
  }
  fpPageRelease(page);
}

INSTANTIATE_TEST_SUITE_P(Corpus, TilingCorpusTest, testing::ValuesIn(kCorpusPages));

}  // namespace
