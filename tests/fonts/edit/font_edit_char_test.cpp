// Whether a font can show a typed character: Type 1 programs by their
// CharStrings, TrueType programs by their glyphs, Type 3 fonts never, and no
// character given a code the font does not have for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/document_raii.h"
#include "core/objects/object_table.h"
#include "doc/model/document_raii.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/edit/subset_name.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "fonts/font/font.h"
#include "fonts/font/raw_font.h"
#include "cff_builder.h"
#include "support/file_io.h"
#include "support/tt_builder.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"
#include "support/type1_builder.h"

using namespace folvo::test;

namespace {

const char* const kTrueType = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// The refusal expected from every failed check; where the reason matters, the tests compare the
// message too.
constexpr int kCannot = kErrNotAvailable;

// Builds a Widths array of equal entries. Codes 32 to 255 need 255 - 32 + 1 = 224 of them, the
// count the callers pass.
std::string widths(int count, int width) {
  std::string text = "[";
  for (int k = 0; k < count; ++k) text += std::to_string(width) + " ";
  return text + "]";
}

// Three glyphs: .notdef and CIDs 5 and 7.
std::string cidProgram() {
  // The charset starts with a zero byte for format 0, followed by one two-byte CID for each glyph
  // after .notdef. Glyph 1 is therefore CID 5 and glyph 2 is CID 7, which leaves CID 6 without a
  // glyph for the refusal test.
  CFFFont font;
  font.cid = true;
  font.glyphs.assign(3, type2("endchar"));
  font.charset = std::string(1, '\0') + u16(5) + u16(7);
  return font.build();
}

// Writes one PDF holding a font for each case and opens it afresh for every test, so a test may
// change the document's objects without affecting the others. Tests fetch a font by its object
// number and ask about characters through check().
class FontEditChar : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    ASSERT_TRUE(std::filesystem::exists(kTrueType)) << "run scripts/install-deps.sh";
    const std::string trueType = readFile(kTrueType);
    // The program has glyphs only for A, eacute and space, while WinAnsi encodes many more
    // characters. That gap lets the tests tell an encoded character from one the program can draw.
    Type1Program type1("Edit");
    type1.secret = "/Edit << /FontName /Edit /Encoding StandardEncoding /CharStrings << /.notdef 0 /A 1 /eacute 2 "
                   "/space 3 >> /Private << >> >> definefont mark currentfile closefile";
    Type1Program numbered("Numbered");
    numbered.secret = "/Numbered << /FontName /Numbered /Encoding StandardEncoding /CharStrings << /.notdef 0 /G41 1 "
                      "/G4A 2 >> /Private << >> >> definefont mark currentfile closefile";
    dir_ = scratchDir("editchar");
    PdfBuilder pdf;
    // Fonts sit at object numbers 10, 11, 20, 30, 40, 50 and 60, the numbers the tests pass to
    // font(). Objects 10 and 11 share descriptor 12 and so the same program, which leaves the
    // widths as the difference that matters between them. Object 40 has no descriptor and thus no
    // embedded program.
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        // Type 1, WinAnsi, every width 500 but A's 0 in object 11.
        .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Edit /Encoding /WinAnsiEncoding /FirstChar 32 "
                    "/LastChar 255 /Widths " + widths(224, 500) + " /FontDescriptor 12 0 R >>")
        .object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Edit /Encoding /WinAnsiEncoding /FirstChar 65 "
                    "/LastChar 65 /Widths [0] /FontDescriptor 12 0 R >>")
        .object(12, "<< /Type /FontDescriptor /FontName /Edit /Flags 32 /FontFile 13 0 R >>")
        .stream(13, "<< /Length1 " + std::to_string(type1.length1()) + " /Length2 " + std::to_string(type1.length2()) +
                        " /Length3 0 >>",
                type1.text())
        .object(20, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /Encoding /WinAnsiEncoding "
                    "/FirstChar 32 /LastChar 255 /Widths " + widths(224, 600) + " /FontDescriptor 21 0 R >>")
        .object(21, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontFile2 22 0 R >>")
        .stream(22, "<< /Length1 " + std::to_string(trueType.size()) + " >>", trueType)
        .object(30, "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 1 1] "
                    "/CharProcs << /a 31 0 R >> /Encoding << /Differences [97 /a] >> /FirstChar 97 /LastChar 97 "
                    "/Widths [500] >>")
        .stream(31, "<< >>", "500 0 d0")
        .object(40, "<< /Type /Font /Subtype /Type1 /BaseFont /FolvoNoSuchFont /FirstChar 65 /LastChar 65 "
                    "/Widths [500] >>")
        // CID-keyed CFF: CIDs 5 and 7 have glyphs, 6 none; codes are CIDs.
        .object(50, "<< /Type /Font /Subtype /Type0 /BaseFont /Keyed /Encoding /Identity-H /DescendantFonts [51 0 R] "
                    "/ToUnicode 54 0 R >>")
        .object(51, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Keyed /CIDSystemInfo << /Registry (Adobe) "
                    "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 52 0 R >>")
        .object(52, "<< /Type /FontDescriptor /FontName /Keyed /Flags 32 /FontFile3 53 0 R >>")
        .stream(53, "<< /Subtype /CIDFontType0C >>", cidProgram())
        .stream(54, "<< >>",
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 begincodespacerange <0000> <FFFF> "
                "endcodespacerange 3 beginbfchar <0005> <0041> <0006> <0042> <0007> <0043> endbfchar endcmap "
                "CMapName currentdict /CMap defineresource pop end end")
        // A program that numbers its glyphs by code: G41 is code 0x41.
        .object(60, "<< /Type /Font /Subtype /Type1 /BaseFont /Numbered /Encoding /WinAnsiEncoding /FirstChar 32 "
                    "/LastChar 255 /Widths " + widths(224, 500) + " /FontDescriptor 61 0 R >>")
        .object(61, "<< /Type /FontDescriptor /FontName /Numbered /Flags 32 /FontFile 62 0 R >>")
        .stream(62, "<< /Length1 " + std::to_string(numbered.length1()) + " /Length2 " +
                        std::to_string(numbered.length2()) + " /Length3 0 >>",
                numbered.text())
        .trailer("/Root 1 0 R");
    // The file must be complete on disk before it is opened by path.
    pdf.write(dir_ / "edit.pdf");
    doc_.reset(fpDocOpen((dir_ / "edit.pdf").c_str()));
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
  }
  // Closes the document before its folder is deleted, so it does not outlive the file it was
  // opened from.
  void TearDown() override {
    doc_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Gives null when the number has no object or the object is no dictionary, so tests assert on
  // the result before they use it.
  FPFont* font(int number) {
    FPObj* object = fpDocGetObj(doc_.get(), fpObjKeyMake(number, 0));
    return object && object->type == kObjDict ? fpFontLoad(doc_.get(), object->v.dict) : nullptr;
  }
  // The answer for `unicode`, with the direct flag in `*direct`.
  static int check(FPFont* font, int unicode, int flag = 0, int* direct = nullptr) {
    // The flag starts at -1, a value the tests never expect, so a call that leaves it unset shows
    // up. Clearing the error first ties any message read afterwards to this call.
    int flagOut = -1;
    trvClearError();
    const int rc = fpFontEditAddChar(font, unicode, flag, &flagOut);
    if (direct) *direct = flagOut;
    return rc;
  }

  // Declared first, so it is destroyed last: the engine has to be up while the document is opened
  // and until it is closed.
  folvo::EngineScope engine_;
  std::filesystem::path dir_;
  folvo::OpenDocPtr doc_;
};

// Two conditions must hold: the font's encoding has a code for the character, and the program has
// a glyph of that code's name. U+00E9 is code 0xE9 in WinAnsi, named eacute, and the CharStrings
// list eacute. B passes the first condition and fails the second; U+4E00 and U+0416 fail the
// first.
TEST_F(FontEditChar, AType1FontShowsTheCharactersItsEncodingAndCharStringsHave) {
  FPFont* type1 = font(10);
  ASSERT_NE(type1, nullptr) << trvGetErrorMsg();
  int direct = -1;
  EXPECT_EQ(check(type1, 0xE9, 0, &direct), 0) << trvGetErrorMsg();
  EXPECT_EQ(direct, 1);
  EXPECT_EQ(check(type1, 'A'), 0);
  // Encoded, but the program has no glyph of that name.
  EXPECT_EQ(check(type1, 'B'), kCannot);
  EXPECT_STREQ(trvGetErrorMsg(), "No such character in font");
  // No code for the value in this font: never another glyph in its place.
  EXPECT_EQ(check(type1, 0x4E00, 0, &direct), kCannot);
  EXPECT_EQ(direct, 0);
  EXPECT_EQ(check(type1, 0x416), kCannot);
  // The non-character 0xFFFE, and a null font, pass.
  EXPECT_EQ(check(type1, 0xFFFE), 0);
  EXPECT_EQ(check(nullptr, 'A'), 0);
}

// The program has no glyph named A or J, only G41 and G4A. 'A' is code 0x41 and 'J' is 0x4A, so
// both are found by the hexadecimal code in the name; 'B' would need G42.
TEST_F(FontEditChar, ProgramsThatNumberTheirGlyphsShowTheCodesTheyNumber) {
  FPFont* numbered = font(60);
  ASSERT_NE(numbered, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(check(numbered, 'A'), 0) << trvGetErrorMsg();
  EXPECT_EQ(check(numbered, 'J'), 0);
  EXPECT_EQ(check(numbered, 'B'), kCannot);
}

// The character goes back through ToUnicode to a code, which Identity-H takes as the CID, and the
// charset then decides. 'A' gives code 5 and CID 5, which has a glyph; 'B' gives CID 6, which has
// none; 'D' does not occur in ToUnicode.
TEST_F(FontEditChar, ACIDKeyedCFFFontShowsTheCIDsItsCharsetHas) {
  FPFont* keyed = font(50);
  ASSERT_NE(keyed, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(check(keyed, 'A'), 0) << trvGetErrorMsg();
  ASSERT_NE(keyed->rawFont, nullptr);
  // Confirms that the program was recognised as CID-keyed, so the answers here come from CIDs and
  // not from glyph names.
  EXPECT_EQ(keyed->rawFont->kind, kRawFontCIDCFF);
  EXPECT_EQ(check(keyed, 'C'), 0);
  EXPECT_EQ(check(keyed, 'B'), kCannot);
  EXPECT_EQ(check(keyed, 'D'), kCannot);  // no code for it
}

// Font 11 uses the program whose A is accepted through font 10, so only the zero in Widths can
// cause this refusal.
TEST_F(FontEditChar, ACodeWithoutWidthCannotBeShown) {
  FPFont* zeroWidth = font(11);
  ASSERT_NE(zeroWidth, nullptr);
  EXPECT_EQ(check(zeroWidth, 'A'), kCannot);
}

// The list reaches beyond codes equal to their Unicode values: U+20AC is WinAnsi 0x80 and U+2022
// is 0x95, so the value must be translated before the lookup.
TEST_F(FontEditChar, ASimpleTrueTypeFontShowsTheCharactersOfItsEncodingThatItHasGlyphsFor) {
  FPFont* trueType = font(20);
  ASSERT_NE(trueType, nullptr) << trvGetErrorMsg();
  for (int unicode : {0x41, 0xE9, 0x20AC, 0x2022, 0x20}) EXPECT_EQ(check(trueType, unicode), 0) << std::hex << unicode;
  // Zhe is in the program but has no WinAnsi code: a one-byte font cannot
  // write it, whatever the value.
  EXPECT_EQ(check(trueType, 0x416), kCannot);
  EXPECT_EQ(check(trueType, 0x416, 1), kCannot);
  // With the flag the value is the code.
  EXPECT_EQ(check(trueType, 'A', 1), 0);
}

TEST_F(FontEditChar, Type3FontsAndFontsWithoutProgramAreNotEdited) {
  FPFont* type3 = font(30);
  ASSERT_NE(type3, nullptr) << trvGetErrorMsg();
  // The font does have a procedure for 'a' and a width of 500, so the refusal comes from its type
  // and not from a missing glyph.
  EXPECT_EQ(check(type3, 'a'), kCannot);
  EXPECT_STREQ(trvGetErrorMsg(), "Unable to edit type3 font");
  // No built-in fonts folder is set, and no installed font is of this family.
  FPFont* missing = font(40);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(check(missing, 'A'), kCannot);
  EXPECT_STREQ(trvGetErrorMsg(), "Font has no raw Font");
}

// Runs only where the font data has been assembled and is skipped elsewhere. It turns object 40
// into Helvetica, which the built-in folder can stand in for.
TEST_F(FontEditChar, ANonEmbeddedFontIsCheckedAgainstItsSubstitute) {
  const std::filesystem::path folder = assembledFontsDir();
  if (folder.empty()) GTEST_SKIP() << "the data folder is not assembled (scripts/prepare-data.sh)";
  ASSERT_EQ(fpSetBuiltInFontDir(folder.c_str()), 0);
  FPObj* helvetica = fpDocGetObj(doc_.get(), fpObjKeyMake(40, 0));
  // The name has to change before font(40) loads the dictionary, since the substitute is chosen by
  // BaseFont.
  ASSERT_EQ(fpDictPutKey(helvetica->v.dict, "BaseFont", fpObjName("Helvetica")), 0);
  FPFont* standard = font(40);
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(check(standard, 'A'), 0) << trvGetErrorMsg();
  ASSERT_NE(standard->rawFont, nullptr);
  EXPECT_STREQ(standard->rawFont->substituteName, "Helvetica");
  // Takes the folder away again, because the test of fonts without a program relies on none being
  // set.
  fpSetBuiltInFontDir(nullptr);
}

TEST_F(FontEditChar, ASubsetNameIsSixNewCapitalsAPlusAndTheName) {
  FPFont* trueType = font(20);
  ASSERT_NE(trueType, nullptr);
  FPObj* descriptor = fpDocGetObj(doc_.get(), fpObjKeyMake(21, 0));
  // The name passed in already carries a tag, which must be replaced and not kept behind a second
  // one.
  ASSERT_EQ(fpFontSetSubsetName(doc_.get(), trueType, descriptor->v.dict, "ABCDEF+Arial,Bold"), 0);
  const std::string name = fpDictFindName(trueType->dict, "BaseFont")->text;
  // Six capitals, the plus and the ten characters of "Arial,Bold" make 17; keeping the old tag as
  // well would give 24. The name is held as a copy because the later call aims at the same
  // BaseFont entry.
  ASSERT_EQ(name.size(), 17u) << name;
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(name[k] >= 'A' && name[k] <= 'Z') << name;
  EXPECT_EQ(name.substr(6), "+Arial,Bold");
  // BaseFont and FontName have to carry the same tag, so one call writes both.
  EXPECT_EQ(std::string(fpDictFindName(descriptor->v.dict, "FontName")->text), name);
  // A name with no room for a tag before it is refused.
  EXPECT_EQ(fpFontSetSubsetName(doc_.get(), trueType, nullptr, std::string(250, 'N').c_str()), kErrOutOfRange);
  EXPECT_EQ(std::string(fpDictFindName(trueType->dict, "BaseFont")->text), name);
}

}  // namespace
