/*
 * Supplies text tests with a one-page document whose fonts are written out by hand, and with ways
 * to read and compare the glyphs that come out of it. textPageBuilder describes the document, and
 * SetUp loads it after the base fixture's own set-up. From then on a test reads the page's node
 * list: texts picks the text nodes, and glyphsOf and glyphs flatten their character entries into
 * Glyph rows. glyphsNear compares such rows with the expected ones.
 */
#include "text_test_support.h"

#include <cmath>
#include <sstream>

#include "doc/page/page_resources.h"
#include "fonts/font/font.h"

namespace folvo::test {

namespace {

// One entry for each code from FirstChar 32 to LastChar 90: the 250 for the space and 58 times 500
// make 59 = 90 - 32 + 1. Changing either end of that range in object 11 means changing this loop
// too.
std::string widthsOfW() {
  std::string widths = "[250";
  for (int code = 33; code <= 90; ++code) widths += " 500";
  return widths + "]";
}

std::string cmapText(const std::string& name, const std::string& ranges) {
  return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n/CMapName /" + name + " def\n" + ranges +
         "\nendcmap CMapName currentdict /CMap defineresource pop end end";
}

// Left open on purpose: each font that uses it appends its own width entries and the closing
// brackets.
const char kCIDFont[] =
    "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Wide /CIDSystemInfo << /Registry (Adobe) /Ordering (Test) "
    "/Supplement 0 >> ";

std::string describe(const Glyph& g) {
  std::ostringstream out;
  out << "{" << g.code << ", " << g.x0 << ", " << g.y0 << ", " << g.x1 << ", " << g.y1 << "}";
  return out.str();
}

}  // namespace

PdfBuilder textPageBuilder() {
  PdfBuilder builder =
      contentPageBuilder("<< /Font << /H 10 0 R /W 11 0 R /C 12 0 R /O 16 0 R /T3 15 0 R /Bad 18 0 R /V 24 0 R >> >>");
  // The object numbers here must match the references in the resource dictionary above and those
  // between the fonts. A /W entry such as 1 [500 600] gives widths to consecutive CIDs from 1 on.
  // For /V, CID 1 has no /W2 entry, so its origin lies at half its width, 500 / 2 = 250.
  builder.object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
      .object(11, "<< /Type /Font /Subtype /TrueType /BaseFont /Plain /FirstChar 32 /LastChar 90 /Widths " +
                      widthsOfW() + " >>")
      .object(12, "<< /Type /Font /Subtype /Type0 /BaseFont /Wide /Encoding 13 0 R /DescendantFonts [14 0 R] "
                  "/ToUnicode 19 0 R >>")
      .stream(13, "<< /Type /CMap /CMapName /Test-H >>",
              cmapText("Test-H", "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                                 "1 begincidrange <0000> <FFFF> 0 endcidrange"))
      .object(14, std::string(kCIDFont) + "/DW 1000 /W [1 [500 600] 32 [250]] >>")
      .object(15, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 750 750] /FontMatrix [0.001 0 0 0.001 0 0] "
                  "/CharProcs << /square 22 0 R /box 23 0 R >> /Encoding << /Type /Encoding /Differences [97 "
                  "/square /box] >> /FirstChar 97 /LastChar 98 /Widths [750 600] >>")
      .object(16, "<< /Type /Font /Subtype /Type0 /BaseFont /Narrow /Encoding 20 0 R /DescendantFonts [21 0 R] >>")
      .object(18, "<< /Type /Font /BaseFont /NoSubtype >>")
      .stream(19, "<< >>",
              cmapText("Test-U", "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                                 "2 beginbfchar <0001> <0041> <0002> <0042> endbfchar\n"
                                 "1 beginbfchar <0020> <0020> endbfchar"))
      .stream(20, "<< /Type /CMap /CMapName /Test-B >>",
              cmapText("Test-B", "1 begincodespacerange <00> <FF> endcodespacerange\n"
                                 "1 begincidrange <00> <FF> 0 endcidrange"))
      .object(21, std::string(kCIDFont) + "/DW 1000 /W [32 [250] 65 [500]] >>")
      .stream(22, "<< >>", "750 0 d0 0 0 750 750 re f")
      .stream(23, "<< >>", "600 0 0 0 600 600 d1 0 0 600 600 re f")
      .object(24, "<< /Type /Font /Subtype /Type0 /BaseFont /Tall /Encoding /Identity-V /DescendantFonts [25 0 R] >>")
      .object(25, std::string(kCIDFont) + "/W [1 [500 600]] /W2 [2 [-800 300 700]] >>");
  return builder;
}

void TextContentTest::SetUp() {
  ContentTest::SetUp();
  load(textPageBuilder());
}

std::vector<VisText*> TextContentTest::texts() const {
  std::vector<VisText*> list;
  // The kind is tested before fpVisText is applied, so other nodes are passed over and list order
  // is kept.
  for (VisObj* node : nodes()) {
    if (node->kind == kVisText) list.push_back(fpVisText(node));
  }
  return list;
}

std::vector<Glyph> TextContentTest::glyphsOf(const VisText* text) {
  std::vector<Glyph> rows;
  // A text node without a glyph table gives no rows.
  for (int32_t i = 0; text->glyphs && i < text->glyphs->count; ++i) {
    const FPCharEntry& e = text->glyphs->entries[i];
    rows.push_back({static_cast<int>(e.code), e.x0, e.y0, e.x1, e.y1});
  }
  return rows;
}

std::vector<Glyph> TextContentTest::glyphs() const {
  std::vector<Glyph> rows;
  for (const VisText* text : texts()) {
    std::vector<Glyph> more = glyphsOf(text);
    rows.insert(rows.end(), more.begin(), more.end());
  }
  return rows;
}

FPFont* TextContentTest::font(const char* name) {
  FPObj* dict = fpPageGetFont(page, name);
  // Null when the page has no font resource of that name, so a test can tell a missing resource
  // from a wrong glyph.
  return dict ? fpFontLoad(doc, dict->v.dict) : nullptr;
}

::testing::AssertionResult glyphsNear(const std::vector<Glyph>& actual, const std::vector<Glyph>& expected,
                                      float tolerance) {
  // Comparing the counts first keeps the loop below within both lists; the message prints the
  // whole actual list, because no single row can be blamed.
  if (actual.size() != expected.size()) {
    std::string all;
    for (const Glyph& g : actual) all += describe(g) + " ";
    return ::testing::AssertionFailure() << actual.size() << " glyphs, expected " << expected.size() << ": " << all;
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const Glyph &a = actual[i], &e = expected[i];
    // The code must match exactly, while each coordinate may be off by up to the tolerance, that
    // value included. A NaN coordinate makes its comparison false and so counts as a difference.
    bool same = a.code == e.code && std::fabs(a.x0 - e.x0) <= tolerance && std::fabs(a.y0 - e.y0) <= tolerance &&
                std::fabs(a.x1 - e.x1) <= tolerance && std::fabs(a.y1 - e.y1) <= tolerance;
    if (!same) return ::testing::AssertionFailure() << "glyph " << i << " is " << describe(a) << ", expected " << describe(e);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace folvo::test
