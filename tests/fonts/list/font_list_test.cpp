// Font list records and the name helpers fonts are matched by: subset tags,
// family keys, sorting, and the codes a TrueType program maps.
#include "fonts/list/font_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "fonts/list/font_mappable.h"
#include "support/tt_builder.h"
#include "support/tt_load_helpers.h"

using namespace folvo::test;

namespace {

// The rows vary one condition at a time: seven letters, small letters, a digit and five letters
// each leave the name whole. A bare tag leaves an empty string, not null.
TEST(FontNames, ASubsetTagIsSixCapitalsAndAPlus) {
  struct Row {
    const char* name;
    const char* skipped;
  } rows[] = {
      {"ABCDEF+ArialMT", "ArialMT"},
      {"ABCDEF+", ""},
      {"ABCDEFG+Arial", "ABCDEFG+Arial"},
      {"abcdef+Arial", "abcdef+Arial"},
      {"ABC1EF+Arial", "ABC1EF+Arial"},
      {"ABCDE+Arial", "ABCDE+Arial"},
      {"Arial", "Arial"},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_STREQ(fpFontSkipSubsetPrefix(row.name), row.skipped) << row.name;
}

// ABCDEF+ArialMT loses its tag, then the MT ending, and becomes Arial. An ending is dropped only
// when something stands before it, which is why MT alone stays as it is.
TEST(FontNames, TheFamilyKeyDropsTagMtAndPunctuation) {
  struct Row {
    const char* name;
    const char* key;
  } rows[] = {
      {"ABCDEF+ArialMT", "Arial"},
      {"Arial", "Arial"},
      {"Arial-BoldMT", "ArialBold"},
      {"TimesNewRomanPSMT", "TimesNewRoman"},
      {"Arial,BoldItalic", "ArialBoldItalic"},
      {"DejaVu Sans", "DejaVuSans"},
      {"PSMT", "PS"},  // four characters: not a PSMT ending, but an MT one
      {"MT", "MT"},
      {"ABCDEF+Times-Roman", "TimesRoman"},
  };
  for (const Row& row : rows) {
    char key[kFontFamilyKeySize];
    EXPECT_STREQ(fpFontFamilyKey(row.name, key), row.key) << row.name;
  }
  char key[kFontFamilyKeySize];
  // A 500-letter name is cut to the buffer size less one, the last byte being the terminator.
  EXPECT_EQ(std::string(fpFontFamilyKey(std::string(500, 'a').c_str(), key)).size(), kFontFamilyKeySize - 1u);
}

TEST(FontLists, EntriesSortByNameWithoutRegardToCaseAndOwnTheirFiles) {
  FontList* list = fpFontListCreate(4);
  ASSERT_NE(list, nullptr);
  const char* names[] = {"liberation Sans", "DejaVu Sans", "Liberation Mono", "dejavu sans"};
  // Each path carries its insertion index, so after sorting the paths show which entry moved where
  // and that a path travels with its name.
  for (int k = 0; k < 4; ++k)
    ASSERT_EQ(fpFontListSetFile(list, names[k], ("/fonts/" + std::to_string(k)).c_str(), k), 0);
  fpFontListSort(list, 4);
  std::vector<std::string> sorted, files;
  for (int k = 0; k < 4; ++k) {
    sorted.push_back(fpFontListGetName(list, k));
    files.push_back(list[k].path);
  }
  // Equal names keep their order.
  EXPECT_EQ(sorted, (std::vector<std::string>{"DejaVu Sans", "dejavu sans", "Liberation Mono", "liberation Sans"}));
  // DejaVu Sans (1) and dejavu sans (3) compare equal and stay in insertion order, which needs a
  // stable sort; then come 2 and 0.
  EXPECT_EQ(files, (std::vector<std::string>{"/fonts/1", "/fonts/3", "/fonts/2", "/fonts/0"}));
  fpFontListFree(list, 4);  // the names and paths go with it (the leak checker says)
  EXPECT_EQ(fpFontListCreate(0), nullptr);
}

class MappableChars : public TTLoadTest {};

// Format 4 segments 0x20-0x7E and 0xA0-0xFF (and the closing 0xFFFF one).
TEST_F(MappableChars, AFormat4MapListsEveryCodeOfItsSegments) {
  // The third value is the delta added to a code to get its glyph: 0x20 - 0x1F = 1 up to 0x7E -
  // 0x1F = 95, then 0xA0 - 0x40 = 96 up to 0xFF - 0x40 = 191, all below the 200 glyphs of maxp.
  // The closing 0xFFFF + 1 wraps to glyph 0.
  const std::string cmap =
      cmapTable({{3, 1, cmapFormat4({{0x20, 0x7E, -0x1F, 0}, {0xA0, 0xFF, -0x40, 0}, {0xFFFF, 0xFFFF, 1, 0}})}});
  const std::string program = TTBuilder()
                                  .table("head", headTable())
                                  .table("maxp", maxpTable(200))
                                  .table("cmap", cmap)
                                  .table("hhea", hheaTable(1))
                                  .table("hmtx", hmtxTable({{500, 0}}))
                                  .build();
  RawFontPtr raw = load(program);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  // The reader lists them for a (3,1) map.
  EXPECT_EQ(raw->tt.mappableCount, 95 + 96);
  int32_t count = 0;
  uint16_t* codes = fpFontEditGetTrueTypeMappableChars(raw.get(), &count);
  // 95 codes from the first segment and 96 from the second; the closing segment adds none.
  // Asserted before the indexing below, where 94 and 95 are the two sides of the gap between
  // segments.
  ASSERT_EQ(count, 191);
  EXPECT_EQ(codes[0], 0x20);
  EXPECT_EQ(codes[94], 0x7E);
  EXPECT_EQ(codes[95], 0xA0);
  EXPECT_EQ(codes[190], 0xFF);
  // The returned array belongs to the caller, who releases it with free.
  std::free(codes);
}

TEST_F(MappableChars, ACodeTableListsItsCodesWithAGlyph) {
  const std::string program = TTBuilder()
                                  .table("head", headTable())
                                  .table("maxp", maxpTable(5))
                                  .table("cmap", cmapTable({{1, 0, cmapFormat0({{65, 1}, {66, 2}, {200, 3}})}}))
                                  .build();
  RawFontPtr raw = load(program);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(raw->tt.mappable, nullptr);  // not a (3,1) map
  int32_t count = 0;
  uint16_t* codes = fpFontEditGetTrueTypeMappableChars(raw.get(), &count);
  // A format 0 table covers 256 codes, but only the three with a nonzero glyph are listed, in
  // ascending order.
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::vector<uint16_t>(codes, codes + count), (std::vector<uint16_t>{65, 66, 200}));
  std::free(codes);
}

TEST_F(MappableChars, NoMapNoCodes) {
  const std::string program = TTBuilder().table("head", headTable()).table("maxp", maxpTable(5)).build();
  RawFontPtr raw = load(program);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  // Starts at a nonzero value to show that the call itself writes 0 when there is no cmap.
  int32_t count = 7;
  EXPECT_EQ(fpFontEditGetTrueTypeMappableChars(raw.get(), &count), nullptr);
  EXPECT_EQ(count, 0);
}

}  // namespace
