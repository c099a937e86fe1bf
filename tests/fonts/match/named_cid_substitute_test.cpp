// Non-embedded CID-keyed fonts of collections without a language font: the
// installed font their name matches draws each code's ToUnicode character.
// The real case, a MinionPro of Adobe-Identity, is a page of the render
// corpus test.
#include "fonts/match/named_cid_substitute.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"
#include "fonts/list/named_fonts.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/sfnt/tt_lookup_internal.h"
#include "font_test_support.h"
#include "support/pdf_builder.h"

using namespace folvo::test;

namespace {

class NamedCIDSubstitute : public FontTest {
 protected:
  // A Type 0 font (object 1) named `name`, Identity-H, whose CIDFontType2
  // descendant of collection `ordering` has no program, with a ToUnicode
  // CMap of `bfchar` lines (none when empty) and a FontDescriptor `descriptor`.
  FPFont* font(const std::string& name, const std::string& ordering, const std::string& bfchar,
               const std::string& descriptor = "/Flags 32 /ItalicAngle 0") {
    PdfBuilder builder;
    const std::string toUnicode = bfchar.empty() ? "" : " /ToUnicode 3 0 R";
    builder
        .object(1, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                       " /Encoding /Identity-H /DescendantFonts [2 0 R]" + toUnicode + " >>")
        .object(2, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                       " /CIDSystemInfo << /Registry (Adobe) /Ordering (" + ordering +
                       ") /Supplement 0 >> /FontDescriptor 4 0 R /DW 600 >>")
        .stream(3, "<< >>",
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                "/CMapName /Test-UCS def /CMapType 2 def\n"
                "1 begincodespacerange <0000> <FFFF> endcodespacerange\n" +
                    bfchar + "endcmap CMapName currentdict /CMap defineresource pop end end\n")
        .object(4, "<< /Type /FontDescriptor /FontName /" + name + " " + descriptor + " >>");
    useFile(builder);
    return loadFont(1);
  }

  // The font's program: the installed font at `installed`, CID-keyed and not
  // a substitute file's (no centring); null when it has none.
  static RawFont* installedProgram(FPFont* cidFont, const char* installed) {
    RawFont* raw = fpFontLoadRawFont(cidFont, "");
    EXPECT_NE(raw, nullptr) << trvGetErrorMsg();
    if (!raw) return nullptr;
    EXPECT_EQ(raw->kind, kRawFontCIDTrueType);
    EXPECT_EQ(raw->substitute, 0);
    EXPECT_STREQ(cidFont->substitutePath ? cidFont->substitutePath : "", installed);
    return raw;
  }
};

TEST_F(NamedCIDSubstitute, FamilyAndStyleFromTheNameAndDescriptor) {
  const struct {
    const char* name;
    const char* descriptor;  // the FontDescriptor's entries; "" for none
    const char* family;
    bool bold;
    bool italic;
  } cases[] = {
      {"DXWIXC+MinionPro-Regular", "/Flags 6 /FontWeight 400 /ItalicAngle 0", "MinionPro", false, false},
      {"ABCDEF+Arial-BoldMT", "", "Arial", true, false},
      {"ArialMT", "", "Arial", false, false},
      {"TimesNewRomanPS-BoldItalicMT", "", "TimesNewRoman", true, true},
      {"TimesNewRomanPSMT", "", "TimesNewRoman", false, false},
      {"Arial,BoldItalic", "", "Arial", true, true},
      {"Helvetica-Oblique", "", "Helvetica", false, true},
      {"MyriadPro-Black", "", "MyriadPro", true, false},
      {"Frutiger", "/FontWeight 700", "Frutiger", true, false},
      {"Frutiger", "/Flags 262176", "Frutiger", true, false},  // ForceBold
      {"Frutiger", "/Flags 96", "Frutiger", false, true},      // Italic
      {"Frutiger", "/ItalicAngle -12.5", "Frutiger", false, true},
  };
  PdfBuilder builder;
  int number = 1;
  for (const auto& c : cases) builder.object(number++, std::string("<< ") + c.descriptor + " >>");
  useFile(builder);
  number = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.descriptor);
    FPDict* descriptor = *c.descriptor ? dictOf(number) : nullptr;
    ++number;
    const NamedFontWish wish = fpNamedFontWish(c.name, descriptor, nullptr);
    EXPECT_STREQ(wish.family, c.family);
    EXPECT_EQ(wish.bold, c.bold);
    EXPECT_EQ(wish.italic, c.italic);
    EXPECT_FALSE(wish.monospaced);
  }
}

// A simple font whose widths are all the same, zeros aside, asks for a
// monospaced font; the FixedPitch flag alone does not.
TEST_F(NamedCIDSubstitute, EqualWidthsAskForAMonospacedFont) {
  const struct {
    const char* widths;  // "" for no Widths array
    const char* flags;
    bool monospaced;
  } cases[] = {
      {"[500 500 500]", "4", true},     {"[500 0 500 0]", "32", true},  {"[600]", "32", true},
      {"[0 0 0]", "32", true},          {"[]", "32", true},             {"[500.0 500]", "32", true},
      {"[500 600 500]", "5", false},    {"[500 500.5]", "32", false},   {"[0 500 0 700]", "32", false},
      {"", "5", false},
  };
  PdfBuilder builder;
  int number = 1;
  for (const auto& c : cases) {
    builder.object(number++, std::string("<< /Flags ") + c.flags + " >>");
    builder.object(number++, std::string("<< /Widths ") + (*c.widths ? c.widths : "null") + " >>");
  }
  useFile(builder);
  number = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.widths) + " flags " + c.flags);
    FPDict* descriptor = dictOf(number++);
    FPArray* widths = fpDictFindArray(dictOf(number++), "Widths");
    trvClearError();
    const NamedFontWish wish = fpNamedFontWish("FolvoTest", descriptor, widths);
    EXPECT_EQ(wish.monospaced, c.monospaced);
    EXPECT_STREQ(wish.family, "FolvoTest");
  }
}

// Identity-H codes are CIDs: those ToUnicode maps take the installed font's
// glyph of their character, others glyph 0; the program is not a substitute
// file's (no centring) and its file is the font's substitute path.
TEST_F(NamedCIDSubstitute, CodesReachTheInstalledFontsGlyphsThroughToUnicode) {
  FPFont* cidFont = font("DXWIXC+MinionPro-Regular", "Identity",
                         "3 beginbfchar <0029> <0048> <0046> <0065> <0050> <006F> endbfchar\n");
  ASSERT_NE(cidFont, nullptr) << trvGetErrorMsg();
  const char* installed = fpInstalledFontForFamily("MinionPro", 0, 0, 0);
  if (!installed) GTEST_SKIP() << "fontconfig lists no TrueType font";
  RawFont* raw = installedProgram(cidFont, installed);
  ASSERT_NE(raw, nullptr);
  ASSERT_NE(cidFont->face, nullptr);

  FT_Face own = nullptr;
  ASSERT_EQ(FT_New_Face(fpFTLibrary(), installed, 0, &own), 0);
  const struct {
    int code;
    FT_ULong character;  // 0: no ToUnicode value
  } shown[] = {{0x29, 'H'}, {0x46, 'e'}, {0x50, 'o'}, {0x51, 0}};
  for (const auto& s : shown) {
    SCOPED_TRACE(s.code);
    const int glyph = ttCIDToGlyphId(&raw->tt, cidFont, fpFontCodeToCID(cidFont, s.code));
    EXPECT_EQ(glyph, s.character ? static_cast<int>(FT_Get_Char_Index(own, s.character)) : 0);
    if (!s.character) continue;  // drawn as the installed font's .notdef, as codes it lacks
    int width = 0, rows = 0;
    EXPECT_NE(
        fpFTGlyphByCode(cidFont->dict->owner, cidFont, static_cast<FT_Face>(cidFont->face), s.code, &width, &rows, FTStroke{}),
        nullptr);
    EXPECT_GT(width * rows, 0);
  }
  FT_Done_Face(own);
}

// Without ToUnicode, an Identity-ordered font's CIDs are the characters of
// their own values: each that is a Unicode scalar value takes the installed
// font's glyph of that character, surrogates glyph 0.
TEST_F(NamedCIDSubstitute, IdentityCIDsWithoutToUnicodeAreTheirOwnCharacters) {
  FPFont* cidFont = font("Arial", "Identity", "");
  ASSERT_NE(cidFont, nullptr) << trvGetErrorMsg();
  const char* installed = fpInstalledFontForFamily("Arial", 0, 0, 0);
  if (!installed) GTEST_SKIP() << "fontconfig lists no TrueType font";
  RawFont* raw = installedProgram(cidFont, installed);
  ASSERT_NE(raw, nullptr);

  FT_Face own = nullptr;
  ASSERT_EQ(FT_New_Face(fpFTLibrary(), installed, 0, &own), 0);
  const struct {
    int cid;
    FT_ULong character;  // 0: drawn with glyph 0
  } shown[] = {{0x48, 'H'}, {0x65, 'e'}, {0xE9, 0xE9}, {0x20AC, 0x20AC}, {0xD800, 0}, {0xDFFF, 0}};
  for (const auto& s : shown) {
    SCOPED_TRACE(s.cid);
    const int expected = s.character ? static_cast<int>(FT_Get_Char_Index(own, s.character)) : 0;
    if (s.character) {
      EXPECT_NE(expected, 0) << "the installed font lacks the character";
    }
    EXPECT_EQ(ttCIDToGlyphId(&raw->tt, cidFont, fpFontCodeToCID(cidFont, s.cid)), expected);
  }
  FT_Done_Face(own);
}

// Chinese, Japanese and Korean collections keep their language font alone;
// a font of another ordering without ToUnicode has no characters to look up.
TEST_F(NamedCIDSubstitute, LanguageCollectionsAndFontsWithoutCharactersAreNotTaken) {
  const struct {
    const char* ordering;
    const char* bfchar;
  } cases[] = {{"Japan1", "1 beginbfchar <0029> <0048> endbfchar\n"}, {"Japan1", ""}, {"Custom", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ordering);
    FPFont* cidFont = font("Test", c.ordering, c.bfchar);
    ASSERT_NE(cidFont, nullptr) << trvGetErrorMsg();
    trvClearError();
    EXPECT_EQ(fpFontLoadNamedCIDSubstitute(cidFont->dict->owner, cidFont), nullptr);
    EXPECT_EQ(cidFont->substitutePath, nullptr);
    EXPECT_EQ(trvGetError(), 0);
  }
}

}  // namespace
