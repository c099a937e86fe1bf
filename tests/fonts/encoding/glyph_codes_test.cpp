/*
 * Checks, with tables of inputs and expected results, the conversions between glyph names,
 * one-byte codes and Unicode values. Names go to codes by encoding kind and numbering style, while
 * Unicode values and names convert without any font. The last test joins the two sides: it fills a
 * 256-slot names table for an encoding, then looks for the slot whose name stands for a Unicode
 * value. Apart from the missing names, which are null, every failed lookup is expected to give -1.
 */
#include "fonts/encoding/glyph_codes.h"

#include <gtest/gtest.h>

#include "fonts/encoding/encoding.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/encoding/numbered_names.h"

namespace {

TEST(GlyphCodes, NameToCode) {
  // The kind chooses the table a name is looked up in, so alpha has a code only under Symbol. The
  // style chooses how the digits of a numbered name are read: G41 is 0x41, that is 65, as hex but
  // 41 as decimal, and g1f has no decimal reading at all.
  const struct {
    const char* name;
    int kind;
    int style;
    int code;
  } cases[] = {
      {"A", kEncodingWinAnsi, kNumberedNone, 0x41},
      {"Euro", kEncodingWinAnsi, kNumberedNone, 0xA0},      // the PDFDocEncoding code
      {"breve", kEncodingStandard, kNumberedNone, 0x18},
      {"bullet", kEncodingStandard, kNumberedNone, 0x80},
      {"alpha", kEncodingStandard, kNumberedNone, -1},      // not in PDFDocEncoding
      {"alpha", kEncodingSymbol, kNumberedNone, 0x61},
      {"apple", kEncodingSymbol, kNumberedNone, 0xF0},
      {"a1", kEncodingZapfDingbats, kNumberedNone, 0x21},
      {"A", kEncodingSymbol, kNumberedNone, -1},
      {"G41", kEncodingOwnNames, kNumberedHex, 0x41},
      {"G41", kEncodingOwnNames, kNumberedDecimal, 41},
      {"g1f", kEncodingOwnNames, kNumberedHex, 0x1F},
      {"g1f", kEncodingOwnNames, kNumberedDecimal, -1},
      {"65", kEncodingOwnNames, kNumberedNone, 65},         // decimal digits below 256
      {"255", kEncodingOwnNames, kNumberedHex, 255},
      {"256", kEncodingOwnNames, kNumberedNone, -1},
      {"99999999999999999999", kEncodingOwnNames, kNumberedNone, -1},
      {"7", kEncodingOwnNames, kNumberedNone, -1},          // a listed name without a code
      {"!", kEncodingWinAnsi, kNumberedNone, -1},
      {"NoSuchGlyph", kEncodingWinAnsi, kNumberedNone, -1},
      {"", kEncodingWinAnsi, kNumberedNone, -1},
      // Variant glyphs stand for the character before the period.
      {"one.oldstyle", kEncodingWinAnsi, kNumberedNone, '1'},
      {"a.sc", kEncodingStandard, kNumberedNone, 'a'},
      {"G41.alt", kEncodingOwnNames, kNumberedHex, 0x41},
      {"alpha.ss01", kEncodingSymbol, kNumberedNone, 0x61},
      {"NoSuchGlyph.alt", kEncodingWinAnsi, kNumberedNone, -1},
      {".alt", kEncodingWinAnsi, kNumberedNone, -1},
      {"a..b", kEncodingWinAnsi, kNumberedNone, 'a'},
      {".notdef", kEncodingWinAnsi, kNumberedNone, -1},
      {nullptr, kEncodingWinAnsi, kNumberedNone, -1},
  };
  // A null name is one of the cases, so the message must not stream it directly.
  for (const auto& c : cases)
    EXPECT_EQ(fpGlyphNameCode(c.name, c.kind, c.style), c.code) << (c.name ? c.name : "(null)") << " kind " << c.kind;
}

TEST(GlyphCodes, GlyphNameOfUnicode) {
  // The inputs are Unicode values, not codes of an encoding. 0x152 therefore gives OE, and numbers
  // that are negative or above 0xFFFF give no name.
  const struct {
    int unicode;
    const char* name;  // null: none
  } cases[] = {
      {0x41, "A"},        {0x20, "space"},     {0x27, "quotesingle"}, {0xE9, "eacute"},
      {0x152, "OE"},      {0x20AC, "Euro"},    {0xFB01, "fi"},        {0x2022, "bullet"},
      {0xA0, "nbspace"},  // PDFDocEncoding 0xA0 is the Euro sign, not this character
      {0x7E, "asciitilde"},
      {0x18, "controlCAN"},  // PDFDocEncoding 0x18 is the breve
      {0x85, nullptr},     {0x4E00, nullptr},     {-1, nullptr},
      {0x10000, nullptr},
  };
  for (const auto& c : cases) {
    if (c.name)
      EXPECT_STREQ(fpUnicodeGlyphName(c.unicode), c.name) << std::hex << c.unicode;
    else
      EXPECT_EQ(fpUnicodeGlyphName(c.unicode), nullptr) << std::hex << c.unicode;
  }
}

TEST(GlyphCodes, UnicodeOfGlyphName) {
  // The uni form takes exactly four upper-case hex digits, so three and five both fail. The u form
  // is accepted with four to six digits up to 10FFFF, and 110000 is one past the end of Unicode. A
  // bare u is the ordinary letter, 0x75.
  const struct {
    const char* name;
    int unicode;  // -1: none
  } cases[] = {
      {"A", 0x41},          {"eacute", 0xE9},     {"uni10D0", 0x10D0}, {"uniFB01", 0xFB01},
      {"u1F600", 0x1F600},  {"u10D0", 0x10D0},    {"u10FFFF", 0x10FFFF},
      {"uni10d0", -1},      // lower-case digits are not the form
      {"uni10D", -1},       {"uni10D00", -1},     {"u110000", -1},     {"uXYZW", -1},
      {"u", 0x75},          {"g12", -1},          {".notdef", -1},     {nullptr, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fpGlyphNameUnicode(c.name), c.unicode) << (c.name ? c.name : "(null)");
}

TEST(GlyphCodes, CodeOfUnicodeInAFontsNames) {
  // The search goes from the Unicode value to a glyph name and then to the first slot with that
  // name, so the same character has different codes by kind: U+00E9 is 0xE9 in WinAnsi but 0x8E in
  // MacRoman.
  const struct {
    int kind;
    int unicode;
    int code;
  } cases[] = {
      {kEncodingWinAnsi, 0x152, 0x8C},     // through "OE"
      {kEncodingWinAnsi, 0x4E00, -1},      // a one-byte font cannot encode it
      {kEncodingWinAnsi, 0x20AC, 0x80},
      {kEncodingWinAnsi, 0x20, 0x20},
      {kEncodingWinAnsi, 0x2022, 0x7F},    // the first code with "bullet"
      {kEncodingWinAnsi, 0xA0, -1},        // WinAnsi names it "space", not "nbspace"
      {kEncodingWinAnsi, 0x03B1, -1},
      {kEncodingMacRoman, 0xE9, 0x8E},
      {kEncodingSymbol, 0x03B1, 0x61},
      {kEncodingSymbol, 0x41, -1},
      {kEncodingOwnNames, 0x41, -1},
      {kEncodingWinAnsi, -5, -1},
  };
  for (const auto& c : cases) {
    // Left uninitialised, so fpEncodingFillNames has to write every slot that the search reads,
    // even for the own-names kind, which names nothing here.
    const char* names[256];
    fpEncodingFillNames(names, c.kind);
    EXPECT_EQ(fpGlyphNamesCodeOfUnicode(names, c.unicode), c.code)
        << "kind " << c.kind << " U+" << std::hex << c.unicode;
  }
  // Names equal as text match even when they are not the list's copies.
  const char* names[256] = {};
  // A local array has an address of its own, so this slot is found only if texts are compared and
  // not pointers. The other slots are null and the search has to pass over them.
  char own[] = "Aacute";
  names[200] = own;
  EXPECT_EQ(fpGlyphNamesCodeOfUnicode(names, 0xC1), 200);
}

}  // namespace
