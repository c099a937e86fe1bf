// What a TrueType font converted to a CID font gets: its CID-to-glyph map
// (WinAnsi characters below 256 under a Unicode map) and its widths grouped
// into W ranges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "fonts/edit/cid_to_gid.h"
#include "fonts/edit/cid_width_ranges.h"
#include "support/tt_builder.h"
#include "support/tt_load_helpers.h"

using namespace folvo::test;

namespace {

// A range as it is written into W: "first last width" or "first [widths]".
std::string written(const FontWidthRange& range, const std::vector<int32_t>& widths) {
  // A listed range holds no widths of its own, only its bounds, so they are read from the source
  // array with the CID as index. The range {3, 4, listed} over widths 600 and 700 becomes "3 [600
  // 700]", while an unlisted one repeats its single width after both bounds.
  std::string text = std::to_string(range.first) + " ";
  if (!range.listed) return text + std::to_string(range.last) + " " + std::to_string(range.width);
  text += "[";
  for (int32_t cid = range.first; cid <= range.last; ++cid)
    text += (cid > range.first ? " " : "") + std::to_string(widths[cid]);
  return text + "]";
}

// Starts the count at -1 so that a call which never set it would not look like an empty result by
// design. The array of ranges belongs to the caller and comes from malloc, hence the free after
// the text is built. Ranges are joined in the order returned, which the expected strings fix as
// ascending CIDs.
std::string rangesOf(const std::vector<int32_t>& widths) {
  int32_t count = -1;
  FontWidthRange* ranges = fontWidthRanges(widths.data(), static_cast<int32_t>(widths.size()), &count);
  std::string text;
  for (int32_t k = 0; k < count; ++k) text += (k ? " " : "") + written(ranges[k], widths);
  std::free(ranges);
  return text;
}

// Four equal widths stay in a list and five become a range, as the third and fourth rows show. In
// the row 200, 500 five times, 100, the long run splits its neighbours off: "0 [200]", "1 5 500",
// "6 [100]". A zero width is left out and ends the list before it, so 300, 0, 400, 400 gives two
// lists starting at CIDs 0 and 2.
TEST(CIDWidthRanges, FiveEqualWidthsMakeARangeAndZerosSeparateRuns) {
  struct Row {
    std::vector<int32_t> widths;
    const char* ranges;
  } rows[] = {
      {{0, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 0, 0}, "1 10 500"},
      {{0, 0, 0, 600, 700, 500, 500, 500, 500, 500}, "3 [600 700] 5 9 500"},
      {{300, 300, 300, 300}, "0 [300 300 300 300]"},
      {{300, 300, 300, 300, 300}, "0 4 300"},
      {{300, 0, 400, 400}, "0 [300] 2 [400 400]"},
      {{200, 500, 500, 500, 500, 500, 100}, "0 [200] 1 5 500 6 [100]"},
      {{100, 200, 300}, "0 [100 200 300]"},
      {{0, 0, 0}, ""},
      {{}, ""},
  };
  for (const Row& row : rows) EXPECT_EQ(rangesOf(row.widths), row.ranges) << row.ranges;
}

class CIDToGlyphMap : public TTLoadTest {
 protected:
  // Glyph 1 for "A", 2 for U+20AC, 3 for U+0416, 4 for U+00E9.
  std::string program(int platform, int encoding) {
    // Each segment is first code, last code, delta and range offset. The delta is added to the
    // code modulo 65536, so 0x41 + (1 - 0x41) is glyph 1. A format 4 table must end with a segment
    // at 0xFFFF, whose delta of 1 wraps to glyph 0.
    std::string map = cmapFormat4({{0x41, 0x41, 1 - 0x41, 0},
                                   {0xE9, 0xE9, 4 - 0xE9, 0},
                                   {0x416, 0x416, 3 - 0x416, 0},
                                   {0x20AC, 0x20AC, 2 - 0x20AC, 0},
                                   {0xFFFF, 0xFFFF, 1, 0}});
    return TTBuilder()
        .table("head", headTable())
        .table("maxp", maxpTable(5))
        .table("cmap", cmapTable({{platform, encoding, map}}))
        .build();
  }
  // Copies the map into a vector so that the malloc'd array can be freed here and the tests can
  // compare sizes and entries freely.
  std::vector<uint16_t> mapOf(const RawFont* raw) {
    int32_t count = 0;
    uint16_t* map = fontCidToGidMap(raw, &count);
    std::vector<uint16_t> out(map, map + count);
    std::free(map);
    return out;
  }
};

TEST_F(CIDToGlyphMap, UnderAUnicodeMapCIDsBelow256AreWinAnsiCharacters) {
  RawFontPtr raw = load(program(3, 1));
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  const std::vector<uint16_t> map = mapOf(raw.get());
  // The last real segment ends at 0x20AC, so the map needs 0x20AC + 1 entries; the closing 0xFFFF
  // segment does not lengthen it.
  ASSERT_EQ(map.size(), 0x20ADu);  // to the last segment's end
  EXPECT_EQ(map[0x41], 1);
  EXPECT_EQ(map[0x80], 2);  // WinAnsi's Euro
  EXPECT_EQ(map[0xE9], 4);
  EXPECT_EQ(map[0x416], 3);
  EXPECT_EQ(map[0x20AC], 2);
  EXPECT_EQ(map[0x42], 0);
}

TEST_F(CIDToGlyphMap, UnderAUnicodeMapEveryWinAnsiCIDIsThereWhereverTheSegmentsEnd) {
  const std::string latin =
      TTBuilder()
          .table("head", headTable())
          .table("maxp", maxpTable(3))
          .table("cmap", cmapTable({{3, 1, cmapFormat4({{0x41, 0x42, 1 - 0x41, 0}, {0xFFFF, 0xFFFF, 1, 0}})}}))
          .build();
  RawFontPtr raw = load(latin);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  const std::vector<uint16_t> map = mapOf(raw.get());
  // The segments end at 0x42, which alone would need only 0x43 entries, yet the map is filled up
  // to all 256 one-byte CIDs.
  ASSERT_EQ(map.size(), 256u);
  EXPECT_EQ(map[0x41], 1);
  EXPECT_EQ(map[0x42], 2);
}

// The segments are the same as under the Unicode map, but here 0x80 is looked up as it stands and
// not turned into U+20AC first, so it finds no glyph.
TEST_F(CIDToGlyphMap, UnderAMacintoshMapCIDsAreTheMapsCodes) {
  RawFontPtr raw = load(program(1, 0));
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  const std::vector<uint16_t> map = mapOf(raw.get());
  EXPECT_EQ(map[0x80], 0);
  EXPECT_EQ(map[0xE9], 4);
}

TEST_F(CIDToGlyphMap, ACodeTableGivesAMapOfItsSize) {
  const std::string table = TTBuilder()
                                .table("head", headTable())
                                .table("maxp", maxpTable(300))
                                .table("cmap", cmapTable({{3, 1, cmapFormat0({{0x41, 7}, {0xE9, 9}})}}))
                                .build();
  RawFontPtr raw = load(table);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  const std::vector<uint16_t> map = mapOf(raw.get());
  ASSERT_EQ(map.size(), 300u);  // the table holds max(glyph count, 256) codes
  EXPECT_EQ(map[0x41], 7);
  EXPECT_EQ(map[0xE9], 9);
  EXPECT_EQ(map[0x80], 0);  // no Euro in this map
}

// The second call uses the same font, still without a cmap, with only its kind changed. It must
// report the wrong kind and not the missing map, so the kind is checked first. The count starts at
// -1 to show that a refusal sets it to 0.
TEST_F(CIDToGlyphMap, AProgramWithoutMapOrOfAnotherKindIsRefused) {
  RawFontPtr raw = load(TTBuilder().table("head", headTable()).table("maxp", maxpTable(5)).build());
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  int32_t count = -1;
  EXPECT_EQ(fontCidToGidMap(raw.get(), &count), nullptr);
  EXPECT_EQ(trvGetError(), kErrNoCharacterMap);
  EXPECT_STREQ(trvGetErrorMsg(), "No cmap table in truetype font");
  raw->kind = kRawFontType1;
  EXPECT_EQ(fontCidToGidMap(raw.get(), &count), nullptr);
  EXPECT_EQ(trvGetError(), kErrUnexpectedFormat);
  EXPECT_EQ(count, 0);
}

}  // namespace
