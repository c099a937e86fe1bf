// Code and Unicode lookups over hand-made character maps.
#include <gtest/gtest.h>

#include "core/base/error_status.h"
#include "fonts/encoding/encoding.h"
#include "fonts/sfnt/tt_lookup_internal.h"
#include "support/tt_builder.h"
#include "support/tt_load_helpers.h"

using namespace folvo::test;

namespace {

class TTLookup : public TTLoadTest {
 protected:
  // A font of 300 glyphs with one map.
  RawFontPtr withMap(int platform, int encoding, const std::string& subtable, const std::string& post = "") {
    TTBuilder font;
    font.table("head", headTable()).table("maxp", maxpTable(300)).table("cmap", cmapTable({{platform, encoding, subtable}}));
    if (!post.empty()) font.table("post", post);
    RawFontPtr raw = load(font.build());
    EXPECT_NE(raw, nullptr) << trvGetErrorMsg();
    return raw;
  }
};

TEST_F(TTLookup, SymbolMapsTakeCodesAtF000) {
  RawFontPtr raw = withMap(3, 0, cmapFormat4({{0xF020, 0xF0FF, -0xF000 + 10, 0}, {0xFFFF, 0xFFFF, 1, 0}}));
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(ttCmapLookup(&raw->tt, 0x41), 0x41 + 10);
  EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingStandard, 0x41, nullptr), 0x41 + 10);
  EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingWinAnsi, 0x41, nullptr), 0x41 + 10);
}

// A subset's map may send a code to glyph 0 by its delta, as 0xF020 + 0x0FE0
// wraps to 0: that glyph was asked for, unlike codes the map lacks or
// sends to 0 through its glyph id array.
TEST_F(TTLookup, DeltaThatWrapsToGlyphZeroIsAnAnswer) {
  RawFontPtr raw = withMap(3, 0, cmapFormat4({{0xF020, 0xF021, 0x0FE0, 0}, {0xF030, 0xF030, 0, 4}, {0xFFFF, 0xFFFF, 1, 0}},
                                             {0}));
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(ttCmapLookup(&raw->tt, 0x20), 0);
  EXPECT_EQ(ttCmapMapsToGlyphZero(&raw->tt, 0x20), 1);
  EXPECT_EQ(ttCmapLookup(&raw->tt, 0x21), 1);
  EXPECT_EQ(ttCmapMapsToGlyphZero(&raw->tt, 0x21), 0);
  EXPECT_EQ(ttCmapMapsToGlyphZero(&raw->tt, 0x30), 0);  // through the array
  EXPECT_EQ(ttCmapMapsToGlyphZero(&raw->tt, 0x22), 0);  // not in the map
}

TEST_F(TTLookup, UnicodeOneMapsTakeCodesAsTheyAre) {
  RawFontPtr raw = withMap(0, 0, cmapFormat4({{0x41, 0x5A, -0x40, 0}, {0xFFFF, 0xFFFF, 1, 0}}));
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(ttCmapLookup(&raw->tt, 0x41), 1);
}

TEST_F(TTLookup, Format4Lookups) {
  // Segments: 0x20-0x2F by delta (past the glyph count); 0x41-0x43 through the glyph id array
  // (ids 7, 0, 9 with delta 100); 0x61-0x62 with a range offset that points
  // past the array.
  const std::vector<Segment> segments = {
      {0x20, 0x2F, 400, 0}, {0x41, 0x43, 100, 6}, {0x61, 0x62, 0, 400}, {0xFFFF, 0xFFFF, 1, 0}};
  RawFontPtr raw = withMap(3, 1, cmapFormat4(segments, {7, 0, 9}));
  ASSERT_NE(raw, nullptr);
  const struct {
    int code, glyph;
  } cases[] = {
      {0x20, 0x20 + 400}, {0x2F, 0x2F + 400}, {0x41, 107}, {0x42, 0}, {0x43, 109},
      {0x1F, 0},   // below the start code of the segment that covers it from above
      {0x35, 0},   // between segments
      {0x61, 0},   // range offset past the glyph id array
      {0xF041, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ttCmapLookup(&raw->tt, c.code), c.glyph) << std::hex << c.code;
  // Results at or beyond the glyph count are no glyph.
  EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingWinAnsi, 0x20, nullptr), 0);
  EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingWinAnsi, 0x41, nullptr), 107);
}

// Segments out of order (some programs have them so) answer as the plain
// rule does, the first segment ending at or after the code deciding, now
// that the lookup is a binary search.
TEST_F(TTLookup, SegmentsOutOfOrderKeepTheFirstSegmentRule) {
  const std::vector<Segment> segments = {{0x60, 0x7F, 1, 0},   {0x20, 0x3F, 2, 0}, {0x10, 0x90, 3, 0},
                                         {0x41, 0x45, 4, 0},   {0x01, 0x05, 5, 0}, {0xA0, 0xAF, 6, 0},
                                         {0xFFFF, 0xFFFF, 1, 0}};
  RawFontPtr raw = withMap(3, 1, cmapFormat4(segments));
  ASSERT_NE(raw, nullptr);
  for (int code = 0; code < 0x100; ++code) {
    int expected = 0;
    for (const Segment& s : segments) {
      if (static_cast<int>(s.end) < code) continue;
      if (code >= static_cast<int>(s.start)) expected = (code + s.delta) & 0xFFFF;
      break;
    }
    EXPECT_EQ(ttCmapLookup(&raw->tt, code), expected) << std::hex << code;
  }
}

TEST_F(TTLookup, MacRomanMapWithWinAnsiCodes) {
  RawFontPtr raw = withMap(1, 0, cmapFormat0({{128, 42}, {0x41, 3}}));
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingWinAnsi, 196, nullptr), 42);  // Adieresis
  EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingWinAnsi, 0x41, nullptr), 3);
  // Euro (WinAnsi 0x80) is not in MacRoman; without post names the code
  // itself is looked up.
  EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingWinAnsi, 0x80, nullptr), 42);
}

TEST_F(TTLookup, PostNamesServeFontsOfTheirOwnNames) {
  // Glyphs 0..299 are named by index 0 (".notdef") except glyph 5 "Euro"
  // (index 258) and glyph 6 "A" (index 36).
  std::string indices = u16(300);
  for (int glyph = 0; glyph < 300; ++glyph) indices += u16(glyph == 5 ? 258 : glyph == 6 ? 36 : 0);
  RawFontPtr raw = withMap(1, 0, cmapFormat0({}), postTable(0x00020000, false, indices + char(4) + "Euro"));
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingWinAnsi, 0x80, nullptr), 5);
  EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingStandard, 0x41, nullptr), 6);
  EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingOwnNames, 0x80, "Euro"), 5);
  EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingOwnNames, 0x80, "nosuch"), 0);
}

TEST_F(TTLookup, CIDsThroughTheMap) {
  RawFontPtr raw = withMap(3, 1, cmapFormat4({{0xFFFF, 0xFFFF, 1, 0}}));
  ASSERT_NE(raw, nullptr);
  FPFont font = {};
  EXPECT_EQ(ttCIDToGlyphId(&raw->tt, &font, 17), 17);  // no map: the CID is the glyph
  EXPECT_EQ(ttCIDToGlyphId(&raw->tt, &font, 300), 0);
  uint16_t map[] = {0, 299, 301};
  font.cidToGlyph = map;
  font.cidToGlyphCount = 3;
  EXPECT_EQ(ttCIDToGlyphId(&raw->tt, &font, 1), 299);
  EXPECT_EQ(ttCIDToGlyphId(&raw->tt, &font, 2), 0);  // beyond the glyph count
  EXPECT_EQ(ttCIDToGlyphId(&raw->tt, &font, 3), 0);  // beyond the map
}

TEST_F(TTLookup, UnicodeValuesOfTheEditingEngine) {
  RawFontPtr raw = withMap(1, 0, cmapFormat0({{128, 42}, {0x8E, 43}}));
  ASSERT_NE(raw, nullptr);
  // U+00C4 is one PDFDocEncoding byte, MacRoman 128.
  EXPECT_EQ(ttUnicodeToGlyphIdIn(&raw->tt, 0, 0xC4), 42);
  // U+00E9 is MacRoman 0x8E; U+4E00 is no PDFDocEncoding byte and is
  // looked up unchanged.
  EXPECT_EQ(ttUnicodeToGlyphIdIn(&raw->tt, 0, 0xE9), 43);
  EXPECT_EQ(ttUnicodeToGlyphIdIn(&raw->tt, 0, 0x4E00), 0);
  // With a Unicode face the value is looked up unchanged.
  EXPECT_EQ(ttUnicodeToGlyphIdIn(&raw->tt, 1, 0xC4), 0);
}

}  // namespace
