// Type 3 glyph procedures drawn into glyph slots and straight into the
// band: the render state they change comes back as it was, whatever they
// draw inside.
#include <gtest/gtest.h>

#include <string>

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "render/context/render_context.h"
#include "render/glyph/glyph_cache.h"
#include "render_test_support.h"
#include "support/ink_compare.h"
#include "support/shell.h"

namespace {

using folvo::test::Picture;
using folvo::test::readPng;
using folvo::test::RenderTest;

// A Type 3 font /T3 of FontMatrix [0.01 0 0 0.01 0 0] whose glyph A (code
// 65) runs `procedure` (a glyph space of 100 units an em).
std::string type3Font(const std::string& extra = "") {
  return "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 100 100] /FontMatrix [0.01 0 0 0.01 0 0]"
         " /CharProcs << /a 11 0 R >> /Encoding << /Type /Encoding /Differences [65 /a] >>"
         " /FirstChar 65 /LastChar 65 /Widths [100]" +
         extra + " >>";
}

// A clip of a triangle inside a save, then a fill: the clip goes through
// the clip maps (it is no rectangle) and the restore gives its map up.
const char kTriangleClip[] = "q 0 0 m 100 0 l 50 100 l h W n 0 0 100 100 re f Q";

class Type3ClipTest : public RenderTest, public testing::WithParamInterface<const char*> {};

// A clip inside a glyph procedure (drawn into its slot, whose clip maps are
// the slot's size) and a clip on the page (whose maps are the band's) each
// leave a map behind for the next clip; neither may be taken for the
// other's, in either order, whichever is larger.
TEST_P(Type3ClipTest, ClipsInGlyphsAndOnThePageKeepTheirOwnMaps) {
  addStream(11, "<< >>", std::string("100 0 0 0 100 100 d1 ") + kTriangleClip);
  const std::string page = "q 1 0 0 1 150 10 cm 0.5 0 0 0.5 0 0 cm " + std::string(kTriangleClip) + " Q";
  const std::string text = "BT /T3 60 Tf 20 20 Td (A) Tj ET";
  const std::string order = GetParam();
  loadContent(order == "glyph first" ? text + " " + page + " " + text : page + " " + text + " " + page,
              "<< /Font << /T3 " + type3Font() + " >> >>", 200, 100);
  for (int budget : {1, 100}) {  // bands of one row (maps smaller than the glyph's) and one band
    SCOPED_TRACE(budget);
    RenderRequest r = request("clips.png", kRenderFormatPNG, kDeviceGrey);
    r.memoryBudget = budget;
    ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
    const Picture picture = readPng(file("clips.png"));
    // The glyph's triangle, 60 points tall, and the page's, 50.
    long ink = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) ink += picture.at(x, y) < 128;
    EXPECT_NEAR(ink, 60 * 60 / 2 + 50 * 50 / 2, 120);
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, Type3ClipTest, testing::Values("glyph first", "page first"));

long inkOf(const Picture& picture) {
  long ink = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) ink += picture.at(x, y) < 128;
  return ink;
}

// Glyph A is too large for a slot (a white line runs far out) and is drawn
// straight into the band; its procedure shows Helvetica in white at 23
// sizes, every code from 32 up, more glyphs than the cache keeps: the
// cache evicts its least recently used stored font, which is A's own,
// while A is being drawn. The glyph's square is drawn for both As.
TEST_F(RenderTest, GlyphsBeingDrawnKeepTheirCacheEntriesWhateverTheyDrawInside) {
  std::string codes;
  for (int code = 32; code < 256; ++code) {
    static const char kHex[] = "0123456789ABCDEF";
    codes += kHex[code / 16];
    codes += kHex[code % 16];
  }
  std::string procedure = "100 0 d0 1 g 1 G 30 80 m 2000000 2000000 l S";
  for (int size = 10; size < 33; ++size)
    procedure += " BT /F1 " + std::to_string(size) + " Tf 0 " + std::to_string(size) + " Td <" + codes + "> Tj ET";
  addStream(11, "<< >>", procedure + " 0 g 0 0 20 20 re f");
  loadContent("BT /T3 60 Tf 20 20 Td (AA) Tj ET",
              "<< /Font << /T3 " +
                  type3Font(" /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>") +
                  " >> >>",
              200, 100);
  ASSERT_EQ(render(request("evicted.png", kRenderFormatPNG, kDeviceGrey)), 0) << trvGetErrorMsg();
  EXPECT_NEAR(inkOf(readPng(file("evicted.png"))), 2 * 12 * 12, 4);
}

// Type 3 glyphs whose procedures draw a square after showing text of their
// own (a glyph of another Type 3 font): the square is drawn in the glyph's
// space, as poppler draws it, in a slot and straight into the band.
struct PathAfterTextCase {
  const char* name;
  const char* far;  // drawn first: a white line far out makes the glyph too large for a slot
};

void PrintTo(const PathAfterTextCase& c, std::ostream* out) { *out << c.name; }

class Type3PathAfterTextTest : public RenderTest, public testing::WithParamInterface<PathAfterTextCase> {};

TEST_P(Type3PathAfterTextTest, PathsAfterInnerTextAreTheGlyphsOwn) {
  if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  addStream(11, "<< >>",
            std::string("1 0 d0 ") + GetParam().far + " 0 g BT /T4 0.3 Tf 0.6 0.6 Td (B) Tj ET 0 0 0.4 0.4 re f");
  addStream(12, "<< >>", "1 0 0 0 1 1 d1 0 0 1 1 re f");
  const std::string inner =
      "/T4 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] /CharProcs << /b 12 0 R >>"
      " /Encoding << /Type /Encoding /Differences [66 /b] >> /FirstChar 66 /LastChar 66 /Widths [1] >>";
  loadContent("BT /T3 40 Tf 20 20 Td (AA) Tj ET",
              "<< /Font << /T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0]"
              " /CharProcs << /a 11 0 R >> /Encoding << /Type /Encoding /Differences [65 /a] >>"
              " /FirstChar 65 /LastChar 65 /Widths [1] /Resources << /Font << " +
                  inner + " >> >> >> >> >>",
              200, 100);
  const Picture theirs = poppler(72, true);
  ASSERT_GT(theirs.width, 0);
  ASSERT_EQ(render(request("after.png", kRenderFormatPNG, kDeviceGrey)), 0) << trvGetErrorMsg();
  const Picture ours = readPng(file("after.png"));
  EXPECT_EQ(folvo::test::compareInk(ours, theirs, {1, 1, 1, 2}), "");
  EXPECT_NEAR(inkOf(ours), 2 * (16 * 16 + 12 * 12), 16);
}

const PathAfterTextCase kPathAfterText[] = {
    {"InASlot", ""},
    {"StraightIntoTheBand", "1 G 0.3 0.8 m 20000 20000 l S"},
};

INSTANTIATE_TEST_SUITE_P(Glyphs, Type3PathAfterTextTest, testing::ValuesIn(kPathAfterText),
                         [](const testing::TestParamInfo<PathAfterTextCase>& info) { return info.param.name; });

// Glyphs that show glyphs that show glyphs: a page of 200 turned a's (drawn
// straight into the band), each showing 200 b's, each showing 200 c's,
// each a square: eight million glyph procedures. The band's work budget
// counts them all; past it glyph procedures draw nothing and the band
// ends, with the page's other content drawn.
TEST_F(RenderTest, GlyphsShowingGlyphsCountInTheRendersWork) {
  const std::string b200(200, 'b'), c200(200, 'c'), a200(200, 'a');
  addStream(11, "<< >>", "1 0 d0 BT /T3 0.005 Tf (" + b200 + ") Tj ET");
  addStream(12, "<< >>", "1 0 d0 BT /T3 0.005 Tf (" + c200 + ") Tj ET");
  addStream(13, "<< >>", "1 0 d0 0 0 1 1 re f");
  // The procedures find /T3 among the page's resources.
  loadContent("BT /T3 0.9 Tf 0.98 0.2 -0.2 0.98 5 5 Tm (" + a200 + ") Tj ET 0 g 180 80 10 10 re f",
              "<< /Font << /T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0]"
              " /CharProcs << /a 11 0 R /b 12 0 R /c 13 0 R >>"
              " /Encoding << /Type /Encoding /Differences [97 /a /b /c] >> /FirstChar 97 /LastChar 99"
              " /Widths [1 1 1] >> >> >>",
              200, 100);
  const int64_t before = doc->workDone;
  RenderRequest r = request("fanout.png", kRenderFormatPNG, kDeviceGrey);
  ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  EXPECT_LE(doc->workDone - before, kRenderRunLimits.work + (int64_t{1} << 20));
  EXPECT_EQ(readPng(file("fanout.png")).at(185, 15), 0);  // the square after the text
}

}  // namespace
