// Text drawn through the glyph cache: the cache on a second render, a font
// showing more glyphs than a stored font holds, text clips, greeking,
// Type 3 glyphs and the colours text and paths are painted in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <ostream>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "device_test_support.h"
#include "doc/colour/colour_families.h"
#include "render/glyph/glyph_cache.h"
#include "render/paint/paint_select.h"
#include "doc/probe_run.h"
#include "render_test_support.h"
#include "support/file_io.h"
#include "support/mac_roman_font.h"
#include "support/shell.h"

namespace {

using folvo::test::Picture;
using folvo::test::readPng;
using folvo::test::RenderTest;

const char kHelvetica[] = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

// Pixels of `picture` (RGB) whose three samples are all `value`.
long pixelsOf(const Picture& picture, int value) {
  long count = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      count += picture.at(x, y, 0) == value && picture.at(x, y, 1) == value && picture.at(x, y, 2) == value;
  return count;
}

using folvo::test::pixelsDarkerThan;

const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A Type 0 font over DejaVu Sans (object 11) with the Encoding `encoding`
// and the CIDToGIDMap `cidToGidMap` (a name or a reference).
std::string dejaVuFont(const std::string& encoding, const std::string& cidToGidMap) {
  return "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /" + encoding +
         " /DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDToGIDMap " + cidToGidMap +
         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 700"
         " /FontDescriptor << /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232]"
         " /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 11 0 R >> >>] >>";
}

// Resources naming DejaVu Sans as /F1, a Type 0 font by glyph index with
// the Encoding `encoding`.
std::string dejaVuResources(const std::string& encoding) {
  return "<< /Font << /F1 " + dejaVuFont(encoding, "/Identity") + " >> >>";
}

// The rows and columns a picture's ink (samples below 128) spans.
struct InkBox {
  int left = -1, right = -1, top = -1, bottom = -1;
};

InkBox inkBox(const Picture& picture) {
  InkBox box;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      if (picture.at(x, y) >= 128) continue;
      if (box.left < 0 || x < box.left) box.left = x;
      if (x > box.right) box.right = x;
      if (box.top < 0) box.top = y;
      box.bottom = y;
    }
  return box;
}

TEST_F(RenderTest, ASecondRenderAtOneZoomTakesEveryGlyphFromTheCache) {
  loadContent("BT /F1 14 Tf 10 40 Td (The quick brown fox, 0123456789) Tj ET", kHelvetica, 300, 100);
  ASSERT_EQ(render(request("first.png")), 0) << trvGetErrorMsg();
  const FontLookup* lookup = renderDocFontLookup(doc);
  ASSERT_NE(lookup, nullptr);
  const int glyphs = lookup->glyphTotal;
  const uint32_t uses = lookup->useCounter;
  EXPECT_GE(glyphs, 20);  // one a distinct character
  ASSERT_EQ(render(request("second.png")), 0) << trvGetErrorMsg();
  ASSERT_EQ(renderDocFontLookup(doc), lookup);
  EXPECT_EQ(lookup->glyphTotal, glyphs);
  EXPECT_EQ(lookup->useCounter, uses);
  const Picture first = readPng(file("first.png"));
  ASSERT_GT(pixelsDarkerThan(first, 128), 100);
  EXPECT_EQ(folvo::test::differingSamples(first, readPng(file("second.png"))), 0);
}

TEST_F(RenderTest, AFontShowingMoreGlyphsThanAStoredFontHoldsDrawsThemAll) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::string program = folvo::test::readFile(kDejaVu);
  addStream(11, "<< /Length1 " + std::to_string(program.size()) + " >>", program);
  // 480 glyphs by index, 30 a line.
  std::string content = "BT /F1 12 Tf 14 TL 20 380 Td ";
  for (int line = 0; line < 16; ++line) {
    content += "<";
    for (int i = 0; i < 30; ++i) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%04X", 36 + line * 30 + i);
      content += hex;
    }
    content += "> Tj T* ";
  }
  loadContent(content + "ET", dejaVuResources("Identity-H"), 600, 400);
  const Picture theirs = poppler(72, true);
  if (theirs.width == 0) GTEST_SKIP() << "pdftoppm is not available";
  RenderRequest smoothed = request("glyphs.png", kRenderFormatPNG, kDeviceGrey);
  smoothed.smoothingLimit = 60;
  ASSERT_EQ(render(smoothed), 0) << trvGetErrorMsg();
  // Poppler's glyphs are not smoothed: its thin strokes may fall next to our grey.
  EXPECT_EQ(folvo::test::compareInk(readPng(file("glyphs.png")), theirs, {1, 1, 1, 2}), "");
}

// A simple TrueType font naming DejaVu Sans, with `program` (e.g. " /FontFile2
// 11 0 R") in its descriptor.
std::string dejaVuSimpleResources(const std::string& program) {
  return "<< /Font << /F1 << /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding"
         " /FontDescriptor << /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232]"
         " /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80" +
         program + " >> >> >> >>";
}

// A font whose box claims no descent: its descenders and the accents above
// its capitals draw outside the runs' boxes, and a band those boxes miss
// must still draw them, as a single band does.
TEST_F(RenderTest, GlyphsBeyondTheirRunsBoxDrawAlikeInBandsAndInOne) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::string program = folvo::test::readFile(kDejaVu);
  addStream(11, "<< /Length1 " + std::to_string(program.size()) + " >>", program);
  std::string resources = dejaVuSimpleResources(" /FontFile2 11 0 R");
  resources.replace(resources.find("[-1021 -463 1793 1232]"), 22, "[0 0 500 500]");
  loadContent("BT /F1 40 Tf 10 60 Td (gjpqy \305\307) Tj 0 -44 Td (gjpqy) Tj ET", resources, 300, 120);
  RenderRequest whole = request("whole.png");
  whole.memoryBudget = 4096;
  ASSERT_EQ(render(whole), 0) << trvGetErrorMsg();
  RenderRequest banded = request("banded.png");
  banded.memoryBudget = 1;
  ASSERT_EQ(render(banded), 0) << trvGetErrorMsg();
  const Picture one = readPng(file("whole.png"));
  ASSERT_GT(pixelsDarkerThan(one, 128), 500);
  EXPECT_EQ(folvo::test::differingSamples(readPng(file("banded.png")), one), 0);
}

TEST_F(RenderTest, AFontWhoseProgramCannotBeReadDrawsAsTheFontWithoutOne) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  const char* content = "BT /F1 24 Tf 10 40 Td (Damaged program) Tj ET";
  loadContent(content, dejaVuSimpleResources(""), 300, 100);
  ASSERT_EQ(render(request("none.png")), 0) << trvGetErrorMsg();
  fpPageRelease(page);
  page = nullptr;
  addStream(11, "<< /Length1 64 >>", std::string(64, 'x'));
  loadContent(content, dejaVuSimpleResources(" /FontFile2 11 0 R"), 300, 100);
  ASSERT_EQ(render(request("damaged.png")), 0) << trvGetErrorMsg();
  const Picture withoutProgram = readPng(file("none.png"));
  ASSERT_GT(pixelsDarkerThan(withoutProgram, 128), 300);
  EXPECT_EQ(folvo::test::differingSamples(readPng(file("damaged.png")), withoutProgram), 0);
}

class MacRomanFontRenderTest : public RenderTest {
 protected:
  // The page resources of the font, its program added as a stream of its
  // own (the streams added stay for later pages); empty when fontTools
  // cannot make the program.
  std::string macRomanResources(bool symbolMap) {
    const std::string program = folvo::test::macRomanTrueType(file(""), symbolMap);
    if (program.empty()) return "";
    const int object = symbolMap ? 12 : 11;
    addStream(object, "<< /Length1 " + std::to_string(program.size()) + " >>", program);
    return "<< /Font << /F1 " + folvo::test::macRomanFontDict(object) + " >> >>";
  }
};

// A non-symbolic WinAnsi font whose program maps its glyphs by Macintosh
// Roman codes, alone or with a symbol map that holds them at 0xF000 plus
// those codes: every code reaches its glyph (bullet 0x95 through Macintosh
// Roman 0xA5, quoteright 0x92 through 0xD5 ...), none is left blank or
// drawn as the program's .notdef box, and each reads as its character.
TEST_F(MacRomanFontRenderTest, WinAnsiCodesOfAMacRomanMappedProgramDrawTheirGlyphs) {
  for (bool symbolMap : {false, true}) {
    SCOPED_TRACE(symbolMap ? "with a symbol map" : "Macintosh Roman map alone");
    const std::string resources = macRomanResources(symbolMap);
    if (resources.empty()) GTEST_SKIP() << "fontTools cannot make the font";
    loadContent("BT /F1 36 Tf 12 40 Td (" + folvo::test::kMacRomanFontWinAnsiText + ") Tj ET", resources, 200, 100);
    const Picture theirs = poppler(72, true);
    if (theirs.width == 0) GTEST_SKIP() << "pdftoppm is not available";
    ASSERT_EQ(render(request("mac.png", kRenderFormatPNG, kDeviceGrey)), 0) << trvGetErrorMsg();
    const Picture ours = readPng(file("mac.png"));
    EXPECT_GT(pixelsDarkerThan(ours, 128), 1000);
    // A glyph left blank or drawn as the box is some 70 pixels or more; a
    // column of a stem rounded the other way is a few.
    EXPECT_EQ(folvo::test::compareInk(ours, theirs, {1, 1, 1, 4}), "");
    const auto words = folvo::test::runProbe("words " + folvo::test::shellQuote(pdfPath().string()) + " --page 1");
    EXPECT_EQ(words.output.substr(0, words.output.find('\t')), folvo::test::kMacRomanFontText);
  }
}

// Codes some subsets hold in their Macintosh Roman map as they stand: a
// WinAnsi 0xA5 (yen, 0xB4 in Macintosh Roman, not in the program) draws the
// bullet at 0xA5, and 0xD5 the quote there, as mutool draws them (and
// pdftoppm for a symbolic font), for a symbolic or a non-symbolic font, named WinAnsi or by Differences on it;
// the text keeps the encoding's characters. A code the map lacks too draws
// nothing, not the program's .notdef box.
TEST_F(MacRomanFontRenderTest, CodesAsTheyStandInAMacRomanMapDrawItsGlyphs) {
  struct Row {
    const char* name;
    const char* encoding;
    int flags;
  } rows[] = {
      {"WinAnsi, symbolic", "/WinAnsiEncoding", 4},
      {"WinAnsi, non-symbolic", "/WinAnsiEncoding", 32},
      {"Differences on WinAnsi", "<< /BaseEncoding /WinAnsiEncoding /Differences [32 /space] >>", 4},
  };
  const std::string program = folvo::test::macRomanTrueType(file(""));
  if (program.empty()) GTEST_SKIP() << "fontTools cannot make the font";
  addStream(11, "<< /Length1 " + std::to_string(program.size()) + " >>", program);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string resources =
        "<< /Font << /F1 " + folvo::test::macRomanFontDict(11, row.encoding, row.flags) + " >> >>";
    loadContent("BT /F1 36 Tf 12 40 Td (A\245H\325) Tj ET", resources, 200, 100);
    const Picture theirs = mupdf(72, true);
    if (theirs.width == 0) GTEST_SKIP() << "mutool is not available";
    ASSERT_EQ(render(request("mac.png", kRenderFormatPNG, kDeviceGrey)), 0) << trvGetErrorMsg();
    const Picture ours = readPng(file("mac.png"));
    EXPECT_EQ(folvo::test::compareInk(ours, theirs, {1, 1, 1, 4}), "");
    const auto words = folvo::test::runProbe("words " + folvo::test::shellQuote(pdfPath().string()) + " --page 1");
    EXPECT_EQ(words.output.substr(0, words.output.find('\t')), "A\xC2\xA5H\xC3\x95");

    loadContent("BT /F1 36 Tf 12 40 Td (\260) Tj ET", resources, 200, 100);  // degree: in neither
    ASSERT_EQ(render(request("none.png", kRenderFormatPNG, kDeviceGrey)), 0) << trvGetErrorMsg();
    EXPECT_EQ(pixelsDarkerThan(readPng(file("none.png")), 128), 0);
  }
}

// The same font's text as a clip (render mode 7), which is cut from the
// toolkit's own outlines of the glyphs rather than drawn by FreeType: the
// outlines are of the glyphs the renderer draws, found by their names
// where the chosen map lacks them.
TEST_F(MacRomanFontRenderTest, WinAnsiCodesOfAMacRomanMappedProgramClipTheirGlyphs) {
  for (bool symbolMap : {false, true}) {
    SCOPED_TRACE(symbolMap ? "with a symbol map" : "Macintosh Roman map alone");
    const std::string resources = macRomanResources(symbolMap);
    if (resources.empty()) GTEST_SKIP() << "fontTools cannot make the font";
    loadContent("BT 7 Tr /F1 36 Tf 12 40 Td (" + folvo::test::kMacRomanFontWinAnsiText + ") Tj ET 0 0 200 100 re f",
                resources, 200, 100);
    const Picture theirs = poppler(72, true);
    if (theirs.width == 0) GTEST_SKIP() << "pdftoppm is not available";
    ASSERT_EQ(render(request("mac-clip.png", kRenderFormatPNG, kDeviceGrey)), 0) << trvGetErrorMsg();
    const Picture ours = readPng(file("mac-clip.png"));
    EXPECT_GT(pixelsDarkerThan(ours, 128), 1000);
    EXPECT_EQ(folvo::test::compareInk(ours, theirs, {1, 1, 1, 4}), "");
  }
}

// Identity-V: three glyphs at 20 points stacked down from the pen, each
// centred on it (DW2's origin: half the width across, 880 units up).
TEST_F(RenderTest, VerticalTextIsDrawnDownThePageAsPopplerDrawsIt) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::string program = folvo::test::readFile(kDejaVu);
  addStream(11, "<< /Length1 " + std::to_string(program.size()) + " >>", program);
  loadContent("BT /F1 20 Tf 100 180 Td <002400250026> Tj ET", dejaVuResources("Identity-V"), 200, 200);
  RenderRequest grey = request("vertical.png", kRenderFormatPNG, kDeviceGrey);
  ASSERT_EQ(render(grey), 0) << trvGetErrorMsg();
  const Picture ours = readPng(file("vertical.png"));
  const InkBox box = inkBox(ours);
  ASSERT_GE(box.left, 0);
  // Pixels are points here: the column runs from below the pen (y 20 from
  // the top) down three ems, one glyph wide about x 100.
  EXPECT_NEAR(box.top, 20 + 20 * 0.12, 3);
  EXPECT_GT(box.bottom - box.top, 45);
  EXPECT_LT(box.right - box.left, 18);
  EXPECT_LT(box.left, 100);
  EXPECT_GT(box.right, 100);
  const Picture theirs = poppler(72, true);
  if (theirs.width == 0) GTEST_SKIP() << "pdftoppm is not available";
  EXPECT_EQ(folvo::test::compareInk(ours, theirs, {1, 1, 1, 2}), "");
}

// Two fonts over one program stream with CIDToGIDMaps of their own: each
// draws the glyphs of its map, whichever was drawn first.
TEST_F(RenderTest, FontsSharingAProgramDrawThroughTheirOwnCIDToGIDMaps) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::string program = folvo::test::readFile(kDejaVu);
  addStream(11, "<< /Length1 " + std::to_string(program.size()) + " >>", program);
  // CIDs 1 to 3: glyphs 36 to 38 (ABC) in one map, 56 to 58 (UVW) in the other.
  addStream(12, "<< >>", std::string("\0\0\0\x24\0\x25\0\x26", 8));
  addStream(13, "<< >>", std::string("\0\0\0\x38\0\x39\0\x3A", 8));
  const std::string resources =
      "<< /Font << /F1 " + dejaVuFont("Identity-H", "12 0 R") + " /F2 " + dejaVuFont("Identity-H", "13 0 R") + " >> >>";
  loadContent("BT /F1 30 Tf 20 60 Td <000100020003> Tj /F2 30 Tf 100 0 Td <000100020003> Tj ET", resources, 200, 100);
  RenderRequest grey = request("maps.png", kRenderFormatPNG, kDeviceGrey);
  ASSERT_EQ(render(grey), 0) << trvGetErrorMsg();
  const Picture ours = readPng(file("maps.png"));
  ASSERT_GT(pixelsDarkerThan(ours, 128), 100);
  const Picture theirs = poppler(72, true);
  if (theirs.width == 0) GTEST_SKIP() << "pdftoppm is not available";
  EXPECT_EQ(folvo::test::compareInk(ours, theirs, {1, 1, 1, 2}), "");
}

TEST_F(RenderTest, AClipOfGlyphsShowsAnImageOnlyInsideThem) {
  const std::string text = "BT /F1 60 Tf 10 25 Td (HOW) Tj ET";
  loadContent(text, kHelvetica, 200, 100);
  RenderRequest filled = request("filled.png");
  ASSERT_EQ(render(filled), 0) << trvGetErrorMsg();
  fpPageRelease(page);
  page = nullptr;
  addStream(11, "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 >>",
            std::string(1, '\0'));
  std::string clipped = text;
  clipped.insert(3, "7 Tr ");
  loadContent(clipped + " q 200 0 0 100 0 0 cm /Im1 Do Q",
              "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> /XObject << /Im1 11 0 R >> >>",
              200, 100);
  RenderRequest boxed = request("clipped.png");
  boxed.greyBoxPictures = 1;
  ASSERT_EQ(render(boxed), 0) << trvGetErrorMsg();
  const Picture glyphs = readPng(file("filled.png")), image = readPng(file("clipped.png"));
  ASSERT_EQ(image.width, glyphs.width);
  // The clip is cut from outlines and the glyphs drawn from their
  // bitmaps: their edges may part by a pixel.
  auto near = [](const Picture& picture, int x, int y, int value) {
    for (int v = std::max(0, y - 1); v <= std::min(picture.height - 1, y + 1); ++v)
      for (int u = std::max(0, x - 1); u <= std::min(picture.width - 1, x + 1); ++u)
        if (picture.at(u, v) == value) return true;
    return false;
  };
  long inside = 0, outside = 0, uncovered = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const bool grey = image.at(x, y) == 150, ink = glyphs.at(x, y) == 0;
      inside += grey && ink;
      outside += grey && !near(glyphs, x, y, 0);
      uncovered += ink && !near(image, x, y, 150);
    }
  EXPECT_GT(inside, 1000);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(uncovered, 0);
}

// The columns of ink left of column `limit`.
std::pair<int, int> inkColumnsBefore(const Picture& picture, int limit) {
  std::pair<int, int> columns{-1, -1};
  for (int x = 0; x < std::min(limit, picture.width); ++x)
    for (int y = 0; y < picture.height; ++y)
      if (picture.at(x, y) < 128) {
        if (columns.first < 0) columns.first = x;
        columns.second = x;
        break;
      }
  return columns;
}

TEST_F(RenderTest, ASubstituteGlyphStaysOnItsOwnWidthWhateverTheSpacingAfterIt) {
  // A non-embedded Helvetica is drawn with its substitute, centred on the
  // character's width: a TJ gap or character spacing after it must not move it.
  const char* contents[] = {"BT /F1 60 Tf 10 20 Td (A) Tj ET", "BT /F1 60 Tf 10 20 Td [(A) -2000 (V)] TJ ET",
                            "BT /F1 60 Tf 10 20 Td 30 Tc (AV) Tj ET"};
  std::pair<int, int> alone;
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    loadContent(content, kHelvetica, 300, 100);
    if (HasFatalFailure()) return;
    ASSERT_EQ(render(request("a.png")), 0) << trvGetErrorMsg();
    // The A spans less than 60 points from x = 10: 70 points at 72 dpi.
    const std::pair<int, int> columns = inkColumnsBefore(readPng(file("a.png")), 70);
    ASSERT_GE(columns.first, 10);
    if (content == contents[0]) alone = columns;
    EXPECT_EQ(columns, alone);
    fpPageRelease(page);
    page = nullptr;
  }
}

TEST_F(RenderTest, TextAtTheGreekingSizeBecomesGreyBars) {
  loadContent("BT /F1 4 Tf 10 50 Td (Greeked words) Tj /F1 12 Tf 0 -30 Td (Read) Tj ET", kHelvetica);
  RenderRequest greeked = request("greeked.png");
  greeked.greekingSize = 4;
  ASSERT_EQ(render(greeked), 0) << trvGetErrorMsg();
  const Picture picture = readPng(file("greeked.png"));
  long bar = 0, darkAbove = 0;
  for (int y = 0; y < 60; ++y)  // the greeked line only, above the readable one
    for (int x = 0; x < picture.width; ++x) {
      bar += picture.at(x, y) == 150 && picture.at(x, y, 2) == 150;
      darkAbove += picture.at(x, y) < 100;
    }
  EXPECT_GT(bar, 10);
  EXPECT_EQ(darkAbove, 0);
  EXPECT_GT(pixelsDarkerThan(picture, 100), 10);  // the larger text is drawn
}

class Type3Test : public RenderTest {
 protected:
  // A Type 3 font whose glyph A (code 65) fills a box of `width` x `height`
  // glyph units, one a point, from `bottom` up; code 66 has no procedure.
  void loadType3(const std::string& content, int width, int height, int bottom = 0) {
    const std::string box = std::to_string(width) + " " + std::to_string(height);
    addStream(11, "<< >>", "12 0 0 " + std::to_string(bottom) + " " + std::to_string(width) + " " +
                               std::to_string(bottom + height) + " d1 0 " + std::to_string(bottom) + " " + box +
                               " re f");
    loadContent(content,
                "<< /Font << /T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 10 20] /FontMatrix [1 0 0 1 0 0]"
                " /CharProcs << /box 11 0 R >> /Encoding << /Type /Encoding /Differences [65 /box] >>"
                " /FirstChar 65 /LastChar 66 /Widths [12 12] >> >> >>");
  }
};

TEST_F(Type3Test, AGlyphSlotIsTheProcedureBoxWithAMarginMadeEven) {
  loadType3("BT /T3 1 Tf 20 20 Td (A) Tj ET", 10, 20);
  ASSERT_EQ(render(request("box.png")), 0) << trvGetErrorMsg();
  const FontLookup* lookup = renderDocFontLookup(doc);
  ASSERT_NE(lookup, nullptr);
  ASSERT_NE(lookup->first, nullptr);
  ASSERT_EQ(lookup->first->count, 1);
  const GlyphSlot* slot = glyphCacheSlot(lookup->first, 0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->width, 16);  // 10 + 5, made even
  EXPECT_EQ(slot->rows, 26);   // 20 + 5, made even
  EXPECT_EQ(lookup->first->slotChunks[1], nullptr);  // one glyph: one chunk of slots
  const Picture picture = readPng(file("box.png"));
  EXPECT_EQ(pixelsOf(picture, 0), 10 * 20);
}

// Smoothed glyphs are drawn at twice the size and reduced 2 x 2: the ink
// stays on the glyph's box, a glyph reaching below the baseline included.
TEST_F(Type3Test, ASmoothedGlyphKeepsItsPlaceWhereverItsBoxStarts) {
  for (int bottom : {0, -1, -2, -3, 1}) {
    SCOPED_TRACE("box from " + std::to_string(bottom));
    if (page) fpPageRelease(page);
    page = nullptr;
    loadType3("BT /T3 1 Tf 20 20 Td (A) Tj ET", 10, 20, bottom);
    RenderRequest smoothed = request("smoothed.png", kRenderFormatPNG, kDeviceGrey);
    smoothed.smoothingLimit = 60;
    ASSERT_EQ(render(smoothed), 0) << trvGetErrorMsg();
    const Picture picture = readPng(file("smoothed.png"));
    const int top = 100 - (20 + bottom + 20);  // the box's top row
    int inside = 0, outside = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        if (picture.at(x, y) < 128) (x >= 20 && x < 30 && y >= top && y < top + 20 ? inside : outside) += 1;
    EXPECT_EQ(inside, 10 * 20);
    EXPECT_EQ(outside, 0);
  }
}

TEST_F(Type3Test, ACodeWithoutProcedureDrawsNothingAndTheTextGoesOn) {
  loadType3("BT /T3 1 Tf 20 20 Td (ABA) Tj ET", 10, 20);
  ASSERT_EQ(render(request("abc.png")), 0) << trvGetErrorMsg();
  const Picture picture = readPng(file("abc.png"));
  const int row = 100 - 30;  // 10 points up the glyphs
  EXPECT_EQ(picture.at(25, row), 0);   // the first A
  EXPECT_EQ(picture.at(37, row), 255); // B draws nothing
  EXPECT_EQ(picture.at(49, row), 0);   // the second A, 24 points on
  EXPECT_EQ(pixelsOf(picture, 0), 2 * 10 * 20);
}

TEST_F(RenderTest, AType3GlyphShowingItselfIsCutAndTheTextGoesOn) {
  // The glyph's procedure fills its box and shows the glyph again 30 points
  // on, through the font in its own resources: the copy is never drawn.
  const std::string font =
      "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 100 200] /FontMatrix [0.1 0 0 0.1 0 0]"
      " /CharProcs << /box 11 0 R >> /Encoding << /Type /Encoding /Differences [65 /box] >>"
      " /FirstChar 65 /LastChar 65 /Widths [120] >>";
  addStream(11, "<< /Resources << /Font << /T3 " + font + " >> >> >>",
            "120 0 0 0 100 200 d1 0 0 100 200 re f BT /T3 1 Tf 300 0 Td (A) Tj ET");
  loadContent("BT /T3 1 Tf 20 20 Td (AA) Tj ET", "<< /Font << /T3 " + font + " >> >>");
  ASSERT_EQ(render(request("cached.png")), 0) << trvGetErrorMsg();
  EXPECT_NEAR(pixelsOf(readPng(file("cached.png")), 0), 2 * 10 * 20, 4);
  fpPageRelease(page);
  page = nullptr;
  // Large glyphs too.
  loadContent("BT /T3 110 Tf 20 20 Td (AA) Tj ET", "<< /Font << /T3 " + font + " >> >>", 2700, 2400);
  ASSERT_EQ(render(request("band.png")), 0) << trvGetErrorMsg();
  EXPECT_NEAR(pixelsOf(readPng(file("band.png")), 0), 2 * 1100 * 2200, 2 * 3300);
}

// A stroked glyph's ink is its outline widened by half the line width on
// each side, the width in text space scaled by the CTM; a width of 0 still
// draws a line a pixel wide.
TEST_F(RenderTest, StrokedTextIsWidenedByTheLineWidth) {
  // The first and last column with ink on the middle row of a 100-point I.
  auto stem = [&](const std::string& content) {
    loadContent(content, kHelvetica, 200, 100);
    EXPECT_EQ(render(request("stem.png", ' ', kDeviceGrey)), 0) << trvGetErrorMsg();
    const Picture picture = readPng(file("stem.png"));
    int first = -1, last = -1;
    for (int x = 0; x < picture.width; ++x)
      if (picture.at(x, 50) == 0) {
        if (first < 0) first = x;
        last = x;
      }
    fpPageRelease(page);
    page = nullptr;
    return std::pair<int, int>{first, last};
  };
  const auto filled = stem("BT /F1 100 Tf 20 10 Td (I) Tj ET");
  ASSERT_GE(filled.first, 0);
  struct Case {
    const char* name;
    std::string content;
    float halfWidth;  // device pixels
  } cases[] = {
      {"6 points", "6 w BT 1 Tr /F1 100 Tf 20 10 Td (I) Tj ET", 3},
      {"3 points doubled by the CTM", "2 0 0 2 0 0 cm 3 w BT 1 Tr /F1 50 Tf 10 5 Td (I) Tj ET", 3},
      {"fill and stroke", "6 w BT 2 Tr /F1 100 Tf 20 10 Td (I) Tj ET", 3},
      {"hairline", "0 w BT 1 Tr /F1 100 Tf 20 10 Td (I) Tj ET", 0.5f},
  };
  for (const Case& c : cases) {
    const auto stroked = stem(c.content);
    EXPECT_NEAR(filled.first - stroked.first, c.halfWidth, 1) << c.name;
    EXPECT_NEAR(stroked.second - filled.second, c.halfWidth, 1) << c.name;
  }
}

// A stroked glyph is drawn for each use at its origin's fraction of a
// pixel: moving the text by a quarter of a pixel moves its smoothed ink by
// as much, not by nothing or a whole pixel.
TEST_F(RenderTest, StrokedTextStandsAtItsOriginsFractionOfAPixel) {
  // The ink-weighted mean column of the middle row of a 100-point I.
  auto middle = [&](float x) {
    loadContent("2 w BT 1 Tr /F1 100 Tf " + std::to_string(x) + " 10 Td (I) Tj ET", kHelvetica, 200, 100);
    RenderRequest smoothed = request("stem.png", ' ', kDeviceGrey);
    smoothed.smoothingLimit = 200;
    EXPECT_EQ(render(smoothed), 0) << trvGetErrorMsg();
    const Picture picture = readPng(file("stem.png"));
    double ink = 0, moment = 0;
    for (int x = 0; x < picture.width; ++x) {
      ink += 255 - picture.at(x, 50);
      moment += double{255.0 - picture.at(x, 50)} * x;
    }
    fpPageRelease(page);
    page = nullptr;
    return ink > 0 ? moment / ink : -1;
  };
  const double start = middle(20);
  ASSERT_GT(start, 20);
  for (float shift : {0.25f, 0.5f, 0.75f, 1.0f}) EXPECT_NEAR(middle(20 + shift) - start, shift, 0.08) << shift;
}

// Stroked glyphs join the corners of their outlines as the line join says:
// a miter (the default) reaches out beyond a round join, a bevel falls
// short of it; the tips of a W show it.
TEST_F(RenderTest, StrokedTextJoinsCornersAsTheLineJoinSays) {
  auto ink = [&](const std::string& join) {
    loadContent(join + " 4 w BT 1 Tr /F1 100 Tf 20 20 Td (W) Tj ET", kHelvetica, 200, 120);
    EXPECT_EQ(render(request("w.png", ' ', kDeviceGrey)), 0) << trvGetErrorMsg();
    const long count = pixelsDarkerThan(readPng(file("w.png")), 128);
    fpPageRelease(page);
    page = nullptr;
    return count;
  };
  const long miter = ink(""), round = ink("1 j"), bevel = ink("2 j");
  EXPECT_EQ(ink("0 j"), miter);
  EXPECT_GT(miter, round + 10);
  EXPECT_GT(round, bevel);
}

// Stroked glyphs mitre their corners up to the graphics state's miter limit,
// set by M or an ExtGState's /ML, and bevel beyond it, as paths do: the
// sharp tips of a W (about 4 line widths long) are mitred at the default
// limit of 10 and bevelled at 2. Poppler's picture loses ink as ours does.
TEST_F(RenderTest, StrokedTextMitresUpToTheMiterLimit) {
  const std::string resources =
      "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>"
      " /ExtGState << /Short << /ML 2 >> >> >>";
  struct Ink {
    long ours, poppler;
  };
  auto ink = [&](const std::string& limit) {
    loadContent(limit + " 6 w BT 1 Tr /F1 100 Tf 20 20 Td (W) Tj ET", resources, 200, 120);
    EXPECT_EQ(render(request("w.png", ' ', kDeviceGrey)), 0) << trvGetErrorMsg();
    const Ink counts = {pixelsDarkerThan(readPng(file("w.png")), 128), pixelsDarkerThan(poppler(72, true), 128)};
    fpPageRelease(page);
    page = nullptr;
    return counts;
  };
  const Ink mitred = ink(""), bevelled = ink("2 M"), fromState = ink("/Short gs"), long_ = ink("10 M");
  EXPECT_EQ(long_.ours, mitred.ours);
  EXPECT_EQ(fromState.ours, bevelled.ours);
  EXPECT_GT(mitred.ours, bevelled.ours + 40);
  if (mitred.poppler == 0) GTEST_SKIP() << "pdftoppm is not available";
  // The tips lost, within a third of what poppler's lose.
  const long lostOurs = mitred.ours - bevelled.ours, lostPoppler = mitred.poppler - bevelled.poppler;
  EXPECT_NEAR(lostOurs, lostPoppler, lostPoppler / 3.0) << lostOurs << " against " << lostPoppler;
}

// Text filled with a tiling pattern of green squares shows it in every
// glyph: filled, filled and stroked in blue (the stroke pass comes after
// the fill's), and inside a Type 3 glyph that shows such text itself.
TEST_F(RenderTest, PatternFilledTextShowsThePatternInEveryGlyph) {
  const std::string helvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  const std::string resources =
      "<< /Font << /F1 " + helvetica +
      " /T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
      " /CharProcs << /ab 11 0 R >> /Encoding << /Type /Encoding /Differences [65 /ab] >>"
      " /FirstChar 65 /LastChar 65 /Widths [1000] /Resources 4 0 R >> >> /Pattern << /P1 5 0 R >> >>";
  addStream(5,
            "<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 2 /BBox [0 0 6 6] /XStep 6 /YStep 6"
            " /Resources << >> >>",
            "0 1 0 rg 0 0 3 3 re f");
  addStream(11, "<< >>", "1000 0 d0 /Pattern cs /P1 scn BT /F1 60 Tf (abab) Tj ET");
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"filled", "/Pattern cs /P1 scn BT /F1 60 Tf 10 30 Td (abab) Tj ET"},
      {"filled and stroked", "/Pattern cs /P1 scn 0 0 1 RG 2 Tr BT /F1 60 Tf 10 30 Td (abab) Tj ET"},
      {"inside a Type 3 glyph", "0 0 1 RG 2 Tr BT /T3 1000 Tf 10 30 Td (A) Tj ET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadContent(c.content, resources, 200, 100);
    ASSERT_EQ(render(request("pattern.png")), 0) << trvGetErrorMsg();
    const Picture picture = readPng(file("pattern.png"));
    ASSERT_EQ(picture.channels, 3);
    // Each glyph, 33.4 points wide, shows green; none shows black.
    int green[4] = {}, black = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const int r = picture.at(x, y, 0), g = picture.at(x, y, 1), b = picture.at(x, y, 2);
        if (r < 60 && g < 60 && b < 60) ++black;
        const int glyph = static_cast<int>((x - 10) / 33.4);
        if (r < 60 && g > 200 && b < 60 && x >= 10 && glyph < 4) ++green[glyph];
      }
    EXPECT_EQ(black, 0);
    for (int glyph = 0; glyph < 4; ++glyph) EXPECT_GT(green[glyph], 20) << glyph;
    fpPageRelease(page);
    page = nullptr;
  }
}

// Type 3 glyphs whose procedures show text, in small and large glyph
// spaces, and one whose box is absurd.
struct ShowingTextCase {
  const char* name;
  const char* fontMatrix;
  const char* procedure;  // of glyph A; /F1 is Helvetica, /T4 a Type 3 font of FontMatrix [1 0 0 1 0 0]
  bool tooLarge;          // the glyph is drawn straight into the band
};

void PrintTo(const ShowingTextCase& c, std::ostream* out) { *out << c.name; }

const ShowingTextCase kShowingText[] = {
    {"HelveticaInAUnitGlyphSpace", "[1 0 0 1 0 0]",
     "1 0 0 0 1 1 d1 0 0 0.2 0.2 re f BT /F1 0.8 Tf 0.3 0 Td (H) Tj ET", false},
    {"HelveticaInAThousandthGlyphSpace", "[0.001 0 0 0.001 0 0]",
     "1000 0 0 0 1000 1000 d1 0 0 200 200 re f BT /F1 800 Tf 300 0 Td (H) Tj ET", false},
    // The inner font's em is its FontBBox, not 1,000 of its units.
    {"Type3InAUnitGlyphSpace", "[1 0 0 1 0 0]", "1 0 0 0 1 1 d1 0 0 0.2 0.2 re f BT /T4 0.5 Tf 0.3 0 Td (B) Tj ET",
     false},
    // A stroke running far out: a box of some 800,000 pixels a side.
    {"AnAbsurdBox", "[1 0 0 1 0 0]", "0 0 0.2 0.2 re f 0.3 0.8 m 20000 20000 l S", true},
};

class Type3ShowingTextTest : public RenderTest, public testing::WithParamInterface<ShowingTextCase> {};

TEST_P(Type3ShowingTextTest, TheGlyphIsDrawnAsPopplerDrawsItInASlotOfItsOwnSize) {
  if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  const ShowingTextCase& c = GetParam();
  addStream(11, "<< >>", c.procedure);
  addStream(12, "<< >>", "1 0 0 0 1 1 d1 0 0 1 1 re f");
  const std::string inner =
      "/T4 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] /CharProcs << /b 12 0 R >>"
      " /Encoding << /Type /Encoding /Differences [66 /b] >> /FirstChar 66 /LastChar 66 /Widths [1] >>";
  loadContent("BT /T3 40 Tf 20 20 Td (AA) Tj ET",
              std::string("<< /Font << /T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix ") +
                  c.fontMatrix +
                  " /CharProcs << /a 11 0 R >> /Encoding << /Type /Encoding /Differences [65 /a] >>"
                  " /FirstChar 65 /LastChar 65 /Widths [1] /Resources << /Font << /F1 " +
                  "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> " + inner + " >> >> >> >> >>",
              200, 100);
  for (int dpi : {72, 144}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const Picture theirs = poppler(dpi, true);
    ASSERT_GT(theirs.width, 0);
    RenderRequest r = request("glyphs.png", kRenderFormatPNG, kDeviceGrey);
    r.width = 200.0f * float(dpi) / 72;
    r.height = 100.0f * float(dpi) / 72;
    ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
    EXPECT_EQ(folvo::test::compareInk(readPng(file("glyphs.png")), theirs, {1, 1, 1, 2}), "");
    const FontLookup* lookup = renderDocFontLookup(doc);
    ASSERT_NE(lookup, nullptr);
    int tooLarge = 0;
    for (const NewStoredFont* font = lookup->first; font; font = font->next) {
      for (int i = 0; i < font->count; ++i) {
        const GlyphSlot& slot = *glyphCacheSlot(font, i);
        // A 40-point glyph in a slot of at most twice its size.
        EXPECT_LE(slot.rows, 2 * 40 * dpi / 72);
        EXPECT_LE(slot.width, 2 * 40 * dpi / 72);
        tooLarge += slot.tooLarge;
        if (slot.tooLarge) {
          EXPECT_EQ(slot.bitmap, nullptr);
        }
      }
    }
    EXPECT_EQ(tooLarge > 0, c.tooLarge);
  }
}

INSTANTIATE_TEST_SUITE_P(Procedures, Type3ShowingTextTest, testing::ValuesIn(kShowingText),
                         [](const testing::TestParamInfo<ShowingTextCase>& info) {
                           return std::string(info.param.name);
                         });

struct PaintCase {
  const char* name;
  int device;
  int space;       // of the colour selected
  int components;  // of the device colour
};

class PaintSelectTest : public testing::TestWithParam<PaintCase> {};

const PaintCase kPaintCases[] = {
    {"CMYKOnRGB", kDeviceRGB, kSpaceDeviceRGB, 3},
    {"CMYKOnRGB32", kDeviceRGB32, kSpaceDeviceRGB, 3},
    {"CMYKOnGrey", kDeviceGrey, kSpaceDeviceGray, 1},
    {"CMYKOnCMYK", kDeviceCMYK, kSpaceDeviceCMYK, 4},
};

TEST_P(PaintSelectTest, ADeviceCMYKFillTakesTheDeviceModelScaledToBytes) {
  folvo::test::DeviceContext context(GetParam().device, 4, 4);
  FPColour cmyk = {};
  cmyk.space = kSpaceDeviceCMYK;
  cmyk.count = 4;
  cmyk.comps[1] = cmyk.comps[2] = 1;  // red
  FPColour out = {};
  ASSERT_EQ(paintSelect(context.get(), &out, &cmyk, nullptr, nullptr, 0), 0);
  EXPECT_EQ(out.space, GetParam().space);
  ASSERT_EQ(out.count, GetParam().components);
  FPColour expected = {};
  if (GetParam().space == kSpaceDeviceRGB) fpColourToRGB(&expected, &cmyk);
  if (GetParam().space == kSpaceDeviceGray) fpColourToGray(&expected, &cmyk);
  if (GetParam().space == kSpaceDeviceCMYK) expected = cmyk;
  for (int i = 0; i < out.count; ++i) EXPECT_NEAR(out.comps[i], expected.comps[i] * 255, 0.01) << i;
  if (GetParam().space == kSpaceDeviceRGB) {
    EXPECT_GT(out.comps[0], 200);
    EXPECT_LT(out.comps[1], 60);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, PaintSelectTest, testing::ValuesIn(kPaintCases),
                         [](const testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

TEST_F(RenderTest, APatternPaintIsBlackInsideGlyphSlotsAndReadElsewhere) {
  loadContent("");
  folvo::test::DeviceContext context(kDeviceRGB, 4, 4);
  FPDict* pattern = fpDictCreate(doc);
  ASSERT_NE(pattern, nullptr);
  const FPObj tiling = fpObjMakeInt(1);
  ASSERT_EQ(fpDictPutKey(pattern, "PatternType", &tiling), 0);
  FPColourSpaceInfo info = {};
  info.patternDict = pattern;
  FPColour paint = {};
  paint.space = kSpacePattern;
  paint.spaceInfo = &info;
  FPColour out = {};
  // Without a PaintType the pattern cannot be read: flat grey.
  ASSERT_EQ(paintSelect(context.get(), &out, &paint, nullptr, nullptr, 0), 0);
  EXPECT_NEAR(out.comps[0], 178.5, 1);
  // A glyph procedure drawn straight into the band reads it as well.
  context->glyphOutlineMode = 1;
  ASSERT_EQ(paintSelect(context.get(), &out, &paint, nullptr, nullptr, 0), 0);
  EXPECT_NEAR(out.comps[0], 178.5, 1);
  // Into a glyph's slot only coverage counts.
  GlyphSlot slot = {};
  context->slotTarget = &slot;
  ASSERT_EQ(paintSelect(context.get(), &out, &paint, nullptr, nullptr, 0), 0);
  context->slotTarget = nullptr;
  EXPECT_EQ(out.space, kSpaceDeviceRGB);
  EXPECT_EQ(out.comps[0] + out.comps[1] + out.comps[2], 0);
}

}  // namespace
