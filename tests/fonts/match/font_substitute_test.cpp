// Substitute programs for fonts without one: the built-in fonts folder the
// data step assembles (URW's clones of the standard fonts), chosen by name
// or by name and descriptor, and installed TrueType fonts; shared between
// the fonts they substitute; files that are no Type 1 program refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/document_raii.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "doc/model/document_raii.h"
#include "fonts/font/font.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"
#include "fonts/list/named_fonts.h"
#include "fonts/raster/face_render.h"
#include "fonts/match/font_dir.h"
#include "fonts/match/font_substitute.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"
#include "support/type1_builder.h"

using namespace folvo::test;

namespace {

const char* const kLiberationBold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";

class Substitutes : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    fonts_ = assembledFontsDir();
    if (fonts_.empty()) GTEST_SKIP() << "the data folder is not assembled (scripts/prepare-data.sh)";
    dir_ = scratchDir("substitutes");
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>")
        .object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Italic >>")
        .object(12, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")
        .object(13, "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>")
        .object(14, "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>")
        .object(15, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>")
        .object(16, "<< /Type /Font /Subtype /TrueType /BaseFont /FolvoTestSansMT /FirstChar 32 /LastChar 32 "
                    "/Widths [250] /FontDescriptor 20 0 R >>")
        .object(17, "<< /Type /Font /Subtype /Type1 /BaseFont /FolvoTest-BoldItalic /FirstChar 32 /LastChar 32 "
                    "/Widths [250] /FontDescriptor 21 0 R >>")
        .object(18, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans-Bold /FirstChar 32 /LastChar 32 "
                    "/Widths [250] /FontDescriptor 20 0 R >>")
        .object(19, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans-Bold /Encoding /WinAnsiEncoding "
                    "/FirstChar 32 /LastChar 32 /Widths [250] /FontDescriptor 20 0 R >>")
        .object(20, "<< /Type /FontDescriptor /FontName /FolvoTestSansMT /Flags 32 /ItalicAngle 0 >>")
        .object(22, "<< /Type /Font /Subtype /TrueType /BaseFont /FolvoTestDings /Encoding /MacRomanEncoding "
                    "/FirstChar 32 /LastChar 32 /Widths [250] /FontDescriptor 20 0 R >>")
        .object(23, "<< /Type /Font /Subtype /TrueType /BaseFont /FolvoTestDings /Encoding /WinAnsiEncoding "
                    "/FirstChar 32 /LastChar 32 /Widths [250] /FontDescriptor 20 0 R >>")
        .object(21, "<< /Type /FontDescriptor /FontName /FolvoTest-BoldItalic /Flags 34 /ItalicAngle -12 >>")
        .trailer("/Root 1 0 R");
    pdf.write(dir_ / "fonts.pdf");
    doc_.reset(fpDocOpen((dir_ / "fonts.pdf").c_str()));
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
  }
  void TearDown() override {
    doc_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  FPFont* font(int number) {
    FPObj* object = fpDocGetObj(doc_.get(), fpObjKeyMake(number, 0));
    return object && object->type == kObjDict ? fpFontLoad(doc_.get(), object->v.dict) : nullptr;
  }
  // The font's program from `folder` (the built-in fonts by default).
  RawFont* program(FPFont* font, const std::filesystem::path& folder = {}) {
    trvClearError();
    return fpFontLoadRawFont(font, (folder.empty() ? fonts_ : folder).c_str());
  }
  static std::string fileOf(const FPFont* font) {
    return font->substitutePath ? std::filesystem::path(font->substitutePath).filename().string() : "";
  }
  static std::string familyOf(const FPFont* font) {
    auto* face = static_cast<FT_Face>(font->face);
    return face && face->family_name ? face->family_name : "";
  }

  folvo::EngineScope engine_;
  std::filesystem::path fonts_, dir_;
  folvo::OpenDocPtr doc_;
};

TEST_F(Substitutes, StandardFontsDrawWithTheirUrwClones) {
  struct Row {
    int object;
    const char* file;
    const char* standardName;
    const char* family;  // as FreeType reads the program
  } rows[] = {
      {10, "Helvetica-Bold.pfb", "Helvetica-Bold", "Nimbus Sans"},
      {11, "Times-Italic.pfb", "Times-Italic", "Nimbus Roman"},
      {12, "Courier.pfb", "Courier", "Nimbus Mono PS"},
      {13, "Symbol.pfb", "Symbol", "Standard Symbols PS"},
      {14, "ZapfDingbats.pfb", "ZapfDingbats", "D050000L"},
  };
  for (const Row& row : rows) {
    FPFont* standard = font(row.object);
    ASSERT_NE(standard, nullptr) << row.object;
    RawFont* raw = program(standard);
    ASSERT_NE(raw, nullptr) << row.file << ": " << trvGetErrorMsg();
    EXPECT_EQ(raw->kind, kRawFontType1);
    EXPECT_EQ(raw->substitute, 1);
    EXPECT_STREQ(raw->substituteName, row.standardName);
    EXPECT_EQ(fileOf(standard), row.file);
    EXPECT_EQ(familyOf(standard), row.family);
    EXPECT_NE(raw->charStrings, nullptr);  // the interpreter read the program too
  }
}

TEST_F(Substitutes, ASubstituteIsReadOnceAndSharedByTheFontsItServes) {
  FPFont* first = font(10);
  FPFont* second = font(15);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  RawFont* raw = program(first);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  // The face the file's check opened is the first font's: FreeType opens
  // the program once for it, not once to check and again to draw.
  EXPECT_EQ(raw->checkedFace, nullptr);
  EXPECT_NE(first->face, nullptr);
  EXPECT_EQ(program(second), raw);
  EXPECT_NE(second->face, nullptr);
  EXPECT_NE(second->face, first->face) << "each font has its face, whose size it sets";
  // Released by one font, the program stays for the other and for the index.
  fpFontReleaseRawFont(doc_.get(), doc_->fonts, first);
  EXPECT_EQ(first->rawFont, nullptr);
  EXPECT_EQ(second->rawFont, raw);
  EXPECT_EQ(program(first), raw);
}

TEST_F(Substitutes, FontsOfOtherNamesFallToTheSystemOrTheDescriptorMatcher) {
  // A TrueType font without program: the installed font fontconfig matches
  // for its name, as the system draws that name (monospaced: its one width
  // is the same for every code).
  FPFont* sans = font(16);
  ASSERT_NE(sans, nullptr);
  const char* matched = fpInstalledFontForFamily("FolvoTestSans", 0, 0, 1);
  ASSERT_NE(matched, nullptr) << "fontconfig matches no TrueType font: run scripts/install-deps.sh";
  RawFont* raw = program(sans);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(raw->kind, kRawFontTrueType);
  EXPECT_EQ(raw->substitute, 0);  // drawn as the system draws it, not centred
  EXPECT_STREQ(sans->substitutePath, matched);
  // A Type 1 font: its serif, italic descriptor and bold name decide.
  FPFont* serif = font(17);
  ASSERT_NE(serif, nullptr);
  raw = program(serif);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_STREQ(raw->substituteName, "Times-BoldItalic");
  EXPECT_EQ(fileOf(serif), "Times-BoldItalic.pfb");
}

// The installed font knows nothing of the document's codes: each code
// draws the glyph of its name's character, so MacRoman's 0xA8 and
// WinAnsi's 0xAE draw the same "registered", and WinAnsi's 0xA8 another.
TEST_F(Substitutes, AnInstalledSubstituteDrawsTheGlyphOfTheCodesName) {
  const FPMatrix size = {40, 0, 0, 40, 0, 0};
  auto glyphOf = [&](int object, int code) {
    FPFont* named = font(object);
    std::string pixels;
    if (!named || !program(named) || fpFaceSetSize(static_cast<FT_Face>(named->face), &size) != 0) return pixels;
    int width = 0, rows = 0;
    const uint8_t* drawn =
        fpFTGlyphByCode(doc_.get(), named, static_cast<FT_Face>(named->face), code, &width, &rows, FTStroke{});
    if (drawn) pixels.assign(reinterpret_cast<const char*>(drawn), static_cast<std::size_t>(width) * rows);
    return pixels;
  };
  const std::string macRegistered = glyphOf(22, 0xA8);
  ASSERT_FALSE(macRegistered.empty()) << trvGetErrorMsg();
  EXPECT_EQ(macRegistered, glyphOf(23, 0xAE));
  EXPECT_NE(macRegistered, glyphOf(23, 0xA8));
}

TEST_F(Substitutes, AnInstalledTrueTypeFontOfTheFamilyComesBeforeTheDescriptorMatcher) {
  ASSERT_TRUE(std::filesystem::exists(kLiberationBold)) << "run scripts/install-deps.sh";
  FPFont* liberation = font(18);
  ASSERT_NE(liberation, nullptr);
  RawFont* raw = program(liberation);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(raw->kind, kRawFontTrueType);
  EXPECT_EQ(std::string(liberation->substitutePath), kLiberationBold);
  EXPECT_EQ(familyOf(liberation), "Liberation Sans");
  // Another font of the document drawing from the same file shares its program.
  FPFont* again = font(19);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(program(again), raw);
}

TEST_F(Substitutes, WithoutAFolderOnlyTheEmbeddedProgramIsLoaded) {
  FPFont* standard = font(10);
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(fpFontLoadRawFont(standard, nullptr), nullptr);
  EXPECT_EQ(standard->substitutePath, nullptr);
  // A folder without index has no built-in fonts, and no installed font
  // is of this family.
  FPFont* unknown = font(17);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(program(unknown, dir_ / "none"), nullptr);
  EXPECT_EQ(doc_->builtInFonts, nullptr);  // the next font tries the index again
  EXPECT_NE(program(unknown), nullptr) << trvGetErrorMsg();
}

// A file of the index that is no Type 1 program FreeType and the
// interpreter accept is refused with an error, and matching goes on: the
// name matcher's broken choice gives way to the installed font of the
// family.
TEST_F(Substitutes, AFileThatIsNoType1ProgramIsRefused) {
  const std::string good = readFile(fonts_ / "Helvetica-Bold.pfb");
  const std::filesystem::path folder = dir_ / "broken";
  std::filesystem::create_directories(folder);
  writeFile(folder / "truncated.pfb", good.substr(0, good.size() / 2));
  writeFile(folder / "headless.pfb", good.substr(8));
  writeFile(folder / "binary.pfb", std::string(4096, '\x01'));
  writeFile(folder / "fonts.dir",
            "3\n"
            "truncated.pfb -urw-liberationsans-bold-r-normal--0-0-0-0-p-0-iso8859-1\n"
            "headless.pfb -urw-helvetica-bold-r-normal--0-0-0-0-p-0-iso8859-1\n"
            "binary.pfb -urw-courier-medium-r-normal--0-0-0-0-m-0-iso8859-1\n");
  for (int object : {10, 12}) {
    FPFont* standard = font(object);
    ASSERT_NE(standard, nullptr);
    trvClearError();
    EXPECT_EQ(loadSubstituteFont(doc_.get(), standard, folder.c_str()), nullptr) << object;
    EXPECT_EQ(trvGetError(), kErrParsing) << object << ": " << trvGetErrorMsg();
  }
  FPFont* liberation = font(18);
  ASSERT_NE(liberation, nullptr);
  EXPECT_EQ(loadSubstituteFont(doc_.get(), liberation, folder.c_str()), nullptr);
  RawFont* raw = program(liberation, folder);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(std::string(liberation->substitutePath), kLiberationBold);
}

TEST_F(Substitutes, ExternalType1FilesRunWithOrWithoutTheirSegmentHeader) {
  Type1Program type1("Outside");
  // A font file's encrypted part ends in a line end after closefile; what
  // follows it is read through the cipher too.
  type1.clear = "%!PS-AdobeFont-1.0: Outside\n" + type1.clear;
  type1.secret += "\n";
  const std::string pfa = type1.text();
  const std::string pfb = std::string("\x80\x01", 2) + std::string(4, '\0') + type1.clear +
                          std::string("\x80\x02", 2) + std::string(4, '\0') + pfa.substr(type1.clear.size());
  for (const std::string& text : {pfa, pfb}) {
    writeFile(dir_ / "outside.pfb", text);
    trvClearError();
    ASSERT_EQ(parseExternalFont(doc_.get(), (dir_ / "outside.pfb").c_str()), 0) << trvGetErrorMsg();
    ASSERT_NE(doc_->lastFontDict, nullptr);
    EXPECT_STREQ(doc_->lastFontName->text, "Outside");
  }
  writeFile(dir_ / "outside.pfb", "no program here");
  EXPECT_EQ(parseExternalFont(doc_.get(), (dir_ / "outside.pfb").c_str()), kErrParsing);
}

}  // namespace
