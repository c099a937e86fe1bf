// Codes to Unicode and back: glyph names, ToUnicode maps, PDFDocEncoding
// characters, ligatures and sequences.
#include "fonts/encoding/font_unicode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/objects/char_string_alloc.h"
#include "core/base/error_status.h"
#include "fonts/font/font.h"
#include "font_test_support.h"

using namespace folvo::test;

namespace {

// Maps one-byte codes, one case each: 1 to the sequence f i, 2 to a b c, 3 to the surrogate pair
// of U+1F600, 5 to a space, and 7 to a glyph name in place of a hex string. Code 0x41 maps to X
// and not to A, so a result shows whether the map or the glyph name answered.
const char* const kToUnicode =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
    "1 begincodespacerange <00> <FF> endcodespacerange\n"
    "6 beginbfchar <01> <00660069> <02> <006100620063> <03> <D83DDE00> <05> <0020> <41> <0058> <07> /space endbfchar\n"
    "endcmap CMapName currentdict /CMap defineresource pop end end";

class FontUnicodeTest : public FontTest {
 protected:
  // Object 2 and the ToUnicode reference are written only when a map text is given. A failed load
  // is reported here but still returns null, so callers assert on the font.
  FPFont* loadOne(const std::string& entries, const std::string& toUnicode = "") {
    PdfBuilder builder;
    builder.object(1, "<< /Type /Font " + entries + (toUnicode.empty() ? "" : " /ToUnicode 2 0 R") + " >>");
    if (!toUnicode.empty()) builder.stream(2, "<< >>", toUnicode);
    useFile(builder);
    FPFont* font = loadFont(1);
    EXPECT_NE(font, nullptr) << entries << ": " << trvGetErrorMsg();
    return font;
  }
  FPFont* winAnsi() { return loadOne("/Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding"); }

  // Codes placed one after another, each 10 units wide.
  static FPCharString* codes(const std::vector<int>& values) {
    // The caller owns the string and releases it with std::free.
    FPCharString* string = fpCharStringAlloc(nullptr, static_cast<int32_t>(values.size()));
    // Entry i spans x from 10i to 10(i+1) and y from 5 to 15, which makes the split boxes of
    // sequences easy to work out. Values are narrowed to 16 bits, so -2 would be stored as 0xFFFE.
    for (std::size_t i = 0; i < values.size(); ++i)
      string->entries[i] = {static_cast<uint16_t>(values[i]), 10.0f * i, 5, 10.0f * (i + 1), 15};
    return string;
  }
  // Converts and keeps only the UTF-16 units, freeing both the input and the separately allocated
  // result. Tests that check boxes call fpFontCodesToUnicode themselves.
  std::u16string unicode(FPFont* font, const std::vector<int>& values, int flag) {
    FPCharString* in = codes(values);
    FPCharString* out = fpFontCodesToUnicode(font, in, flag);
    std::u16string text = unitsOf(out);
    std::free(in);
    std::free(out);
    return text;
  }
};

TEST_F(FontUnicodeTest, GlyphNamesOfCodes) {
  FPFont* font = winAnsi();
  ASSERT_NE(font, nullptr);
  // A code outside the byte range or without a name gives "notdef" without the leading period, a
  // text that is not the list's own ".notdef".
  EXPECT_STREQ(fpFontGlyphNameOfCode(font, 'A'), "A");
  EXPECT_STREQ(fpFontGlyphNameOfCode(font, 300), "notdef");
  EXPECT_STREQ(fpFontGlyphNameOfCode(font, 0xFFFE), "space");
  EXPECT_STREQ(fpFontGlyphNameOfCode(font, 0xFFFD), "notdef");  // code 0 has no name
  EXPECT_STREQ(fpFontGlyphNameOfCode(font, 5), "notdef");
  // This is not the reverse of the lookup above: WinAnsi has the Euro at 0x80, but the answer is
  // 0xA0.
  EXPECT_EQ(fpGlyphNameToCode(font, "Euro"), 0xA0);  // PDFDocEncoding's code
  EXPECT_EQ(fpGlyphNameToCode(font, ".notdef"), -1);
  // A Symbol font answers from its own encoding, where alpha is 0x61.
  FPFont* symbol = loadOne("/Subtype /Type1 /BaseFont /Symbol");
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(fpGlyphNameToCode(symbol, "alpha"), 0x61);
}

TEST_F(FontUnicodeTest, CodesToUnicodeByGlyphNames) {
  FPFont* font = winAnsi();
  ASSERT_NE(font, nullptr);
  // 0x96 is the en dash, PDFDocEncoding's 0x85: written out with the flag.
  EXPECT_EQ(unicode(font, {'A', 0x96, 0x80, 0xE9}, 1), u"A\u2013\u20AC\u00E9");
  // Without the flag the en dash stays in its one-byte PDFDocEncoding form 0x85.
  EXPECT_EQ(unicode(font, {'A', 0x96}, 0), u"A\x85");
  EXPECT_EQ(unicode(font, {0xFFFE, 0x1234, 5}, 1), u"\x20\x1234\x05");  // space code, wide code, no name
  EXPECT_EQ(fpFontCodeToUnicode(font, 0x80), 0x20AC);
  // Has to follow the call above, which fills this slot.
  EXPECT_EQ(font->unicodeByCode[0x80], 0x20AC);  // cached
  // -2 is 0xFFFE read as a signed 16-bit number, the special code that stands for a space.
  EXPECT_EQ(fpFontCodeToUnicode(font, -2), 32);
  EXPECT_EQ(fpFontCodeToUnicode(nullptr, 0x41), 0x41);
  // Returns a terminated string that the caller frees.
  char16_t* text = fpFontCodeToUnicodeString(font, 0x8C);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"\u0152");
  std::free(text);
  text = fpFontCodeToUnicodeString(font, -2);
  EXPECT_EQ(std::u16string(text), u" ");
  std::free(text);
  // The control font hands codes back unchanged, wide ones included.
  FPFont* control = fpFontCreateControlFont(doc);
  EXPECT_EQ(unicode(control, {0x4E00, 'a'}, 1), u"\u4E00a");
  EXPECT_EQ(fpFontCodeToUnicode(control, 0x4E00), 0x4E00);
}

TEST_F(FontUnicodeTest, NamesOutsideTheEightBitSetGiveTheirUnicode) {
  // Differences naming Greek, Cyrillic, math and numbered glyphs: each
  // gives the value its name stands for, not the code it sits at ("Gal*"
  // came out "Gal +"); a name the list lacks keeps its code.
  FPFont* font = loadOne(
      "/Subtype /Type1 /BaseFont /Helvetica /Encoding << /BaseEncoding /WinAnsiEncoding /Differences "
      "[42 /asteriskmath 65 /alpha /afii10017 /uni0416 /u1D400 /uni00660069 /beta.sc /notaglyphname] >>");
  ASSERT_NE(font, nullptr);
  // Code 42 is the ASCII asterisk, but its glyph is asteriskmath, so U+2217 is expected. From 65
  // on the names take one code each, which puts notaglyphname at 71.
  EXPECT_EQ(unicode(font, {'G', 'a', 'l', 42}, 1), u"Gal\u2217");
  EXPECT_EQ(unicode(font, {65, 66, 67}, 1), u"\u03B1\u0410\u0416");
  // U+1D400 lies above U+FFFF, so this one code comes out as two UTF-16 units.
  EXPECT_EQ(unicode(font, {68}, 1), u"\U0001D400");
  // uni00660069 spells f and i, which join to U+FB01; beta.sc is read as beta, the part before the
  // period.
  EXPECT_EQ(unicode(font, {69, 70}, 1), u"\uFB01\u03B2");  // the sequence as its ligature
  EXPECT_EQ(unicode(font, {71}, 1), u"G");
}

TEST_F(FontUnicodeTest, ToUnicodeMapsGiveLigaturesAndSequences) {
  FPFont* font = loadOne("/Subtype /Type1 /BaseFont /Helvetica", kToUnicode);
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->toUnicode, nullptr) << trvGetErrorMsg();
  // Four codes become seven entries: one ligature, three letters, two surrogate halves and the X.
  FPCharString* in = codes({1, 2, 3, 0x41});
  FPCharString* out = fpFontCodesToUnicode(font, in, 1);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(unitsOf(out), u"\uFB01abc\xD83D\xDE00X");
  struct Row {
    // A code that gives several units has its box divided evenly among them: abc shares 10 to 20
    // in steps of 3.3333, and the surrogate pair splits 20 to 30 at 25. The ligature is one unit
    // and keeps its full width.
    float x0, x1;
  } rows[] = {{0, 10}, {10, 13.3333f}, {13.3333f, 16.6667f}, {16.6667f, 20}, {20, 25}, {25, 30}, {30, 40}};
  // Must stop the test on a mismatch, since the loop below reads seven entries.
  ASSERT_EQ(out->count, 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(out->entries[i].x0, rows[i].x0, 0.001) << i;
    EXPECT_NEAR(out->entries[i].x1, rows[i].x1, 0.001) << i;
    EXPECT_EQ(out->entries[i].y0, 5.0f);
    EXPECT_EQ(out->entries[i].y1, 15.0f);
  }
  std::free(in);
  std::free(out);
  // Without the flag a plain font goes by its glyph names.
  EXPECT_EQ(unicode(font, {0x41}, 0), u"A");
  // Codes the map does not hold go by their glyph names.
  EXPECT_EQ(unicode(font, {0x42}, 1), u"B");
}

TEST_F(FontUnicodeTest, SymbolicFontsOfTheirOwnNamesAlwaysUseToUnicode) {
  FPFont* font = loadOne(
      "/Subtype /TrueType /BaseFont /Pict /FirstChar 0 /LastChar 255 /Widths [1] /FontDescriptor << /Flags 4 >> "
      "/Encoding /Custom",
      kToUnicode);
  ASSERT_NE(font, nullptr);
  // Flag 0 makes the Helvetica font above ignore its map, yet here 0x41 still gives X. 0x42 is not
  // in the map and comes back as B.
  EXPECT_EQ(unicode(font, {0x41, 0x42}, 0), u"XB");
}

TEST_F(FontUnicodeTest, UnicodeToCodes) {
  FPFont* font = winAnsi();
  ASSERT_NE(font, nullptr);
  // The answers are codes of the font's own encoding, so the Euro is 0x80 here although
  // fpGlyphNameToCode gives 0xA0 for it.
  struct Row {
    int unicode, code;
  } rows[] = {
      {0x0152, 0x8C}, {0x20AC, 0x80}, {0x0041, 0x41}, {0x00E9, 0xE9}, {0x0020, 0x20},
      {0x4E00, -1},  // a one-byte font cannot encode it
      {0x2022, 0x7F}, {0xFFFF, -1},   {0x0001, -1},
  };
  for (const Row& row : rows) EXPECT_EQ(fpFontUnicodeToCode(font, row.unicode), row.code) << std::hex << row.unicode;
  // The loop above has filled these slots, so the order matters.
  EXPECT_EQ(font->codeByUnicode[0x41], 0x41);
  EXPECT_EQ(font->codeByUnicode[0x01], -1);  // refusals are cached too
  EXPECT_EQ(fpFontUnicodeToCode(nullptr, 0x41), -1);

  // A space without width cannot be drawn.
  FPFont* narrow = loadOne("/Subtype /TrueType /BaseFont /N /FirstChar 32 /LastChar 33 /Widths [0 500] "
                           "/Encoding /WinAnsiEncoding /FontDescriptor << /Flags 32 >>");
  ASSERT_NE(narrow, nullptr);
  // Widths [0 500] gives code 32 no width and code 33 a width of 500. The space gets its own
  // result, apart from the -1 for characters that have no code.
  EXPECT_EQ(fpFontUnicodeToCode(narrow, 0x20), kFontUndrawableSpace);
  EXPECT_EQ(fpFontUnicodeToCode(narrow, 0x21), 0x21);

  FPFont* mapped = loadOne("/Subtype /Type1 /BaseFont /Helvetica", kToUnicode);
  ASSERT_NE(mapped, nullptr);
  // The map is searched backwards: X is found at 0x41, whose glyph name is A.
  EXPECT_EQ(fpFontUnicodeToCode(mapped, 'X'), 0x41);
  // Code 5 shows the space, but without a glyph name it has no built-in width.
  EXPECT_EQ(fpFontUnicodeToCode(mapped, 0x20), kFontUndrawableSpace);
  EXPECT_EQ(fpFontUnicodeToCode(mapped, 0x4E00), -1);
}

TEST_F(FontUnicodeTest, SpacesAndReliability) {
  FPFont* font = winAnsi();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(fpFontCodeIsSpace(font, 0x20), 1);
  // WinAnsi names 0xA0 "space" too, so two codes of this font are spaces.
  EXPECT_EQ(fpFontCodeIsSpace(font, 0xA0), 1);
  EXPECT_EQ(fpFontCodeIsSpace(font, 'A'), 0);
  EXPECT_EQ(fpFontCodeIsSpace(font, 300), 0);
  EXPECT_EQ(fpFontUnicodeUnreliable(font), 0);

  FPFont* mapped = loadOne("/Subtype /Type1 /BaseFont /Helvetica", kToUnicode);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(fpFontCodeIsSpace(mapped, 5), 1);
  EXPECT_EQ(fpFontCodeIsSpace(mapped, 7), 1);  // a glyph name stands for a space
  EXPECT_EQ(fpFontCodeIsSpace(mapped, 0x41), 0);

  // odd.glyph has no known Unicode value, which makes the font unreliable. The same font with a
  // map counts as reliable, as the map gives code 65, that is 0x41, a value.
  const std::string odd = "/Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences [65 /odd.glyph] >>";
  FPFont* unreliable = loadOne(odd);
  ASSERT_NE(unreliable, nullptr);
  EXPECT_EQ(fpFontUnicodeUnreliable(unreliable), 1);
  FPFont* explained = loadOne(odd, kToUnicode);
  ASSERT_NE(explained, nullptr);
  EXPECT_EQ(fpFontUnicodeUnreliable(explained), 0);
}

TEST_F(FontUnicodeTest, BrokenToUnicodeStreamsLeaveTheFontWithoutOne) {
  // Each text stops the map from being built in another way, such as a reference among the
  // operators, a number as a destination or an unclosed dictionary. The font itself must still
  // load, only without a map.
  for (const char* text : {"begincmap 1 0 R", "begincmap 1 beginbfchar <01> 2.5 endbfchar", "<< /Unclosed",
                           "begincmap /../../etc/passwd usecmap", ""}) {
    FPFont* font = loadOne("/Subtype /Type1 /BaseFont /Helvetica", text);
    ASSERT_NE(font, nullptr) << text;
    EXPECT_EQ(font->toUnicode, nullptr) << text;
    // fpCMapCurrent takes no argument, so it reads state shared between parses. A parse that fails
    // must clear it, or a later one would start with a stale map.
    EXPECT_EQ(fpCMapCurrent(), nullptr) << text;
  }
}

}  // namespace
