/*
 * Checks the encoding tables in both directions, from code to glyph name and back, together with
 * the width tables of the standard fonts. Codes lead to indexes into one shared list of glyph
 * names, so many checks compare an encoding's answer with what the list itself gives. The expected
 * values are written out by hand for chosen codes, while the WinAnsi and MacRoman columns are also
 * compared with ICU's converters almost code by code. Refused input has its own results: null for
 * names and tables, -1 for glyph indexes and 0 for codes.
 */
#include "fonts/encoding/encoding.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

#include "fonts/encoding/glyph_names.h"

namespace {

// Matching is exact and case-sensitive, and whatever is not recognised, null and the empty string
// included, counts as a font with its own names. PDFDocEncoding yields the Standard kind here,
// although a PDFDoc kind exists and is used directly by the tests below.
TEST(Encoding, KindByName) {
  const struct {
    const char* name;
    int kind;
  } cases[] = {
      {"MacRomanEncoding", kEncodingMacRoman},    {"WinAnsiEncoding", kEncodingWinAnsi},
      {"StandardEncoding", kEncodingStandard},    {"AdobeStandardEncoding", kEncodingStandard},
      {"PDFDocEncoding", kEncodingStandard},      {"MacExpertEncoding", kEncodingOwnNames},
      {"winansiencoding", kEncodingOwnNames},     {"", kEncodingOwnNames},
      {nullptr, kEncodingOwnNames},
  };
  for (const auto& c : cases) EXPECT_EQ(fpEncodingKindByName(c.name), c.kind) << (c.name ? c.name : "(null)");
}

struct NamedCode {
  int kind;
  int code;
  const char* name;  // null: no name
};

// The rows probe the edges of each kind. In the Latin kinds, names begin at code 24: 23 is null,
// while 24 gives ".notdef" when no character is there. Symbol and ZapfDingbats leave their empty
// codes null instead. Kinds outside the known ones, such as 7 and -1, give null as well.
TEST(Encoding, FillNamesOfEachKind) {
  const NamedCode cases[] = {
      {kEncodingWinAnsi, 0x80, "Euro"},          {kEncodingWinAnsi, 0x7F, "bullet"},
      {kEncodingWinAnsi, 0x9D, "bullet"},        {kEncodingWinAnsi, 0x95, "bullet"},
      {kEncodingWinAnsi, 0xA0, "space"},         {kEncodingWinAnsi, 0xAD, "hyphen"},
      {kEncodingWinAnsi, 0x27, "quotesingle"},   {kEncodingWinAnsi, 0, nullptr},
      {kEncodingWinAnsi, 23, nullptr},           {kEncodingWinAnsi, 24, ".notdef"},
      {kEncodingStandard, 0x27, "quoteright"},   {kEncodingStandard, 0x60, "quoteleft"},
      {kEncodingStandard, 0xE1, "AE"},           {kEncodingStandard, 0x80, ".notdef"},
      {kEncodingMacRoman, 0x80, "Adieresis"},    {kEncodingMacRoman, 0xCA, "space"},
      {kEncodingMacRoman, 0xDB, "currency"},     {kEncodingMacRoman, 0xF0, ".notdef"},
      {kEncodingPDFDoc, 0x18, "breve"},          {kEncodingPDFDoc, 0x1F, "tilde"},
      {kEncodingPDFDoc, 0xA0, "Euro"},           {kEncodingPDFDoc, 0x8A, "minus"},
      {kEncodingPDFDoc, 0xAD, ".notdef"},        {kEncodingPDFDoc, 0x17, nullptr},
      {kEncodingSymbol, 0x61, "alpha"},          {kEncodingSymbol, 0xF0, "apple"},
      {kEncodingSymbol, 0xA0, "Euro"},           {kEncodingSymbol, 0x80, nullptr},
      {kEncodingSymbol, 0x20, "space"},          {kEncodingZapfDingbats, 0x21, "a1"},
      {kEncodingZapfDingbats, 0x80, "a89"},      {kEncodingZapfDingbats, 0xFE, "a191"},
      {kEncodingZapfDingbats, 0xF0, nullptr},    {kEncodingOwnNames, 0x41, nullptr},
      {7, 0x41, nullptr},                        {-1, 0x41, nullptr},
  };
  for (const auto& c : cases) {
    const char* names[256];
    // The fill pattern makes every pointer non-null, so an entry found null below was really
    // written by the call and did not just happen to be zero.
    std::memset(names, 0xAB, sizeof names);  // every entry must be set
    ASSERT_EQ(fpEncodingFillNames(names, c.kind), names);
    if (!c.name) {
      EXPECT_EQ(names[c.code], nullptr) << c.kind << " " << c.code;
      continue;
    }
    ASSERT_NE(names[c.code], nullptr) << c.kind << " " << c.code;
    EXPECT_STREQ(names[c.code], c.name) << c.kind << " " << c.code;
    // Compares the pointers and not the text: names are shared with the glyph list, so callers
    // need not free them.
    EXPECT_EQ(names[c.code], fpGlyphStdName(c.name)) << "names point into the list";
  }
}

// Three results must be kept apart: 0 for codes below 24, kGlyphNotdef for a later code without a
// character, and -1 for a code outside 0 to 255 or a column that does not exist.
TEST(Encoding, GlyphsByCodeAndColumn) {
  EXPECT_EQ(fpEncodingGlyphIndex(0x41, kEncodingStandard), fpGlyphIndex("A"));
  EXPECT_EQ(fpEncodingGlyphIndex(5, kEncodingWinAnsi), 0);
  EXPECT_EQ(fpEncodingGlyphIndex(0x81, kEncodingStandard), kGlyphNotdef);
  for (auto [code, column] : {std::pair{256, 0}, {-1, 0}, {0x41, 4}, {0x41, -1}, {300, 2}})
    EXPECT_EQ(fpEncodingGlyphIndex(code, column), -1) << code << " " << column;
  EXPECT_STREQ(fpEncodingGlyphName(0xE9, kEncodingMacRoman), "Egrave");
  EXPECT_EQ(fpEncodingGlyphName(256, kEncodingWinAnsi), nullptr);
  // Symbol is a kind for filling names but not a column of the Latin table, so a lookup by column
  // gives null even for a code that Symbol encodes.
  EXPECT_EQ(fpEncodingGlyphName(0x41, kEncodingSymbol), nullptr);
  EXPECT_EQ(fpEncodingGlyphName(10, kEncodingPDFDoc), nullptr);
  // Standard has fi at 0xAE, as the next test shows, so 0x93 here is not read from the Standard
  // column.
  EXPECT_STREQ(fpEncodingTableGlyphName(0x93), "fi");
  EXPECT_STREQ(fpEncodingTableGlyphName(0x41), "A");
  EXPECT_EQ(fpEncodingTableGlyphName(300), nullptr);
}

// When a name stands at several codes, the lowest one is returned: WinAnsi has bullet at 0x7F,
// 0x95 and 0x9D and gives 0x7F. Since 0 is the answer for "not found", .notdef also gives 0,
// although it fills many codes.
TEST(Encoding, CodeOfNameAndConversionBetweenColumns) {
  const struct {
    const char* name;
    int column;
    int code;
  } names[] = {
      {"Euro", kEncodingWinAnsi, 0x80},     {"Euro", kEncodingPDFDoc, 0xA0},  {"Euro", kEncodingStandard, 0},
      {"bullet", kEncodingWinAnsi, 0x7F},   {"space", kEncodingMacRoman, 0x20}, {"fi", kEncodingStandard, 0xAE},
      {".notdef", kEncodingStandard, 0},    {"!", kEncodingWinAnsi, 0},        {"NoSuchName", kEncodingWinAnsi, 0},
      {nullptr, kEncodingWinAnsi, 0},       {"A", 4, 0},
  };
  for (const auto& c : names)
    EXPECT_EQ(fpEncodingCodeOfName(c.name, c.column), c.code) << (c.name ? c.name : "(null)") << " " << c.column;

  // A conversion finds the glyph at the code in the first column and then that glyph's code in the
  // second. WinAnsi 0x8C is OE, which MacRoman has at 0xCE. If either step finds nothing, the
  // result is 0, even between a column and itself, as code 5 shows.
  const struct {
    int code, from, to, result;
  } conversions[] = {
      {0x80, kEncodingWinAnsi, kEncodingMacRoman, 0},       // Euro: MacRoman lacks it
      {0x80, kEncodingWinAnsi, kEncodingPDFDoc, 0xA0},      // Euro
      {0x8C, kEncodingWinAnsi, kEncodingMacRoman, 0xCE},    // OE
      {0xE9, kEncodingWinAnsi, kEncodingMacRoman, 0x8E},    // eacute
      {0x27, kEncodingStandard, kEncodingWinAnsi, 0x92},    // quoteright
      {0x41, kEncodingStandard, kEncodingPDFDoc, 0x41},
      {0x81, kEncodingStandard, kEncodingWinAnsi, 0},       // no character at the code
      {5, kEncodingWinAnsi, kEncodingWinAnsi, 0},           // codes below 24 have none
      {300, kEncodingWinAnsi, kEncodingMacRoman, 0},
      {0x41, kEncodingWinAnsi, 9, 0},
  };
  for (const auto& c : conversions)
    EXPECT_EQ(fpEncodingConvertCode(c.code, c.from, c.to), c.result) << c.code << " " << c.from << "->" << c.to;
}

TEST(Encoding, SymbolAndZapfDingbatsTables) {
  const struct {
    const char* font;
    int code;
    float width;
    const char* glyph;
  } cases[] = {
      {"Symbol", 32, 250, "space"},  {"Symbol", 97, 631, "alpha"},  {"Symbol", 240, 790, "apple"},
      {"Symbol", 160, 750, "Euro"},  {"ZapfDingbats", 33, 974, "a1"}, {"ZapfDingbats", 254, 918, "a191"},
      {"ZapfDingbats", 128, 390, "a89"},
  };
  for (const auto& c : cases) {
    // Entries are not indexed by code, so the test walks them from the start up to the one with
    // code 0.
    const FPWidthEntry* entry = fpEncodingGetTable(c.font);
    ASSERT_NE(entry, nullptr) << c.font;
    while (entry->code != 0 && entry->code != c.code) ++entry;
    // If the walk ended at the closing entry, the code is missing from the table, and the width
    // and glyph below would belong to no character.
    ASSERT_EQ(entry->code, c.code) << c.font;
    EXPECT_EQ(entry->width, c.width) << c.font << " " << c.code;
    EXPECT_STREQ(fpGlyphName(entry->glyph), c.glyph) << c.font << " " << c.code;
  }
  for (const char* name : {"symbol", "Arial", "", "ZapfDingbats "})
    EXPECT_EQ(fpEncodingGetTable(name), nullptr) << name;
  EXPECT_EQ(fpEncodingGetTable(nullptr), nullptr);
  // Each record counts the codes of its range; its entries, one per glyph,
  // run to the one whose code is 0.
  for (int i = 0; i < kStdFontMetricsCount; ++i) {
    const StdFontMetrics& record = kStdFontMetrics[i];
    // Symbol and ZapfDingbats are recognised by their last code, 254; 254 - 32 + 1 gives the 223
    // codes expected of them.
    const bool symbolic = record.lastChar == 254;
    EXPECT_EQ(record.firstChar, 32) << record.name;
    EXPECT_EQ(record.count, symbolic ? 223 : 220) << record.name;
    int entries = 0;
    // The walk goes by the closing 0 and not by the record's count, because entries for unencoded
    // glyphs, marked -1, are not part of that count.
    for (const FPWidthEntry* entry = record.entries; entry->code != 0; ++entry, ++entries) {
      if (entry->code == -1) continue;  // a glyph the font does not encode
      EXPECT_GE(entry->code, record.firstChar) << record.name;
      EXPECT_LE(entry->code, record.lastChar) << record.name;
    }
    EXPECT_GT(entries, 180) << record.name;
  }
  // Glyphs past the count are found too: Times-Roman's unencoded Zcaron.
  const StdFontMetrics* times = fpStdMetricsFind("Times-Roman");
  // A width can be looked up by glyph or by code, with -1 for the one not used. Zcaron has no code
  // in this font, so only its glyph index can find it. A search that matches nothing gives 0.
  EXPECT_EQ(fpStdMetricsWidth(times->entries, fpGlyphIndex("Zcaron"), -1), 611);
  EXPECT_EQ(fpStdMetricsWidth(times->entries, -1, 65), 722);  // by code
  EXPECT_EQ(fpStdMetricsWidth(times->entries, fpGlyphIndex("nosuchglyph"), 0), 0);
}

// The Latin columns agree with ICU's converters wherever the encoding's
// glyph has a Unicode value, apart from the published differences.
void expectColumnMatchesConverter(int column, const char* converterName, std::initializer_list<int> exceptions) {
  UErrorCode status = U_ZERO_ERROR;
  // The converter is closed on every way out, including the early returns that a failed assertion
  // makes.
  std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(converterName, &status), ucnv_close);
  ASSERT_TRUE(U_SUCCESS(status)) << converterName;
  int compared = 0;
  // Codes below 24 have no glyph in these columns, so there is nothing to compare before that.
  for (int code = 24; code < 256; ++code) {
    int index = fpEncodingGlyphIndex(code, column);
    if (index == kGlyphNotdef || std::find(exceptions.begin(), exceptions.end(), code) != exceptions.end()) continue;
    char byte = static_cast<char>(code);
    UChar unit[4];
    // ICU functions do nothing when handed a failed status, so each conversion starts from a fresh
    // one.
    status = U_ZERO_ERROR;
    int32_t units = ucnv_toUChars(converter.get(), unit, 4, &byte, 1, &status);
    ASSERT_TRUE(U_SUCCESS(status) && units == 1) << converterName << " " << code;
    EXPECT_EQ(fpGlyphUnicode(index), unit[0]) << converterName << " code " << code << " " << fpGlyphName(index);
    ++compared;
  }
  // Guards against a test that passes because nearly everything was skipped. The loop visits 232
  // codes, and the eight WinAnsi exceptions leave at most 224 to compare.
  EXPECT_GT(compared, 200) << converterName;
}

// At 0xA0, for example, the converter gives the no-break space U+00A0 while the column has the
// ordinary space glyph, so comparing that code would fail without any error in the table.
TEST(Encoding, WinAnsiMatchesWindows1252) {
  // 0xA0 and 0xAD are the space and hyphen again; the codes the page leaves
  // empty show bullets.
  expectColumnMatchesConverter(kEncodingWinAnsi, "windows-1252", {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xA0, 0xAD});
}

// 0xF0 needs no exception: the column has .notdef there, which the comparison skips by itself.
TEST(Encoding, MacRomanMatchesMacintosh) {
  // 0xCA is the space again; 0xDB keeps the currency sign that later Mac
  // systems replaced by the Euro.
  expectColumnMatchesConverter(kEncodingMacRoman, "macintosh", {0xCA, 0xDB});
}

}  // namespace
