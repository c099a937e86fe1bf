// Font records loaded from font dictionaries: widths, built-in metrics,
// descriptor values, box and matrix, and the accessors.
#include "fonts/font/font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/base/alloc.h"
#include "fonts/encoding/font_encoding.h"
#include "fonts/font/font_raw.h"
#include "fonts/font/font_setup_internal.h"
#include "font_test_support.h"
#include "support/file_io.h"
#include "support/type1_builder.h"

using namespace folvo::test;

namespace {

class FontLoadTest : public FontTest {
 protected:
  // Loads the one font of a file holding `body` as object 1 (and `more`).
  FPFont* loadOne(const std::string& body, const std::string& more = "") {
    PdfBuilder builder;
    builder.object(1, body);
    if (!more.empty()) builder.object(2, more);
    useFile(builder);
    return loadFont(1);
  }
};

TEST_F(FontLoadTest, ADictionaryGivesOneRecord) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
      .object(2, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  useFile(builder);
  FPFont* font = loadFont(1);
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(loadFont(1), font);
  FPFont* other = loadFont(2);
  EXPECT_NE(other, font);
  EXPECT_EQ(doc->fonts, other);
  EXPECT_EQ(other->next, font);
}

TEST_F(FontLoadTest, StandardFontsWithoutWidthsUseTheBuiltInMetrics) {
  FPFont* font = loadOne("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(font->kind, kFontType1 | kFontBuiltInMetrics);
  EXPECT_EQ(font->defaultWidth, 250.0f);
  EXPECT_EQ(font->firstChar, 32);
  EXPECT_EQ(font->lastChar, 251);
  EXPECT_EQ(font->descriptor.flags, 32);
  EXPECT_EQ(font->missingWidth, 250);
  EXPECT_EQ(font->substitutedMetrics, 0);
  for (int code = 252; code < 256; ++code) EXPECT_EQ(font->names[code], nullptr) << code;
  EXPECT_STREQ(font->names[0xE9], "eacute");
  // Widths by glyph name: eacute is not encoded by the standard font itself.
  EXPECT_EQ(fontTableWidth(font, 'A'), 667.0f);
  EXPECT_EQ(fontTableWidth(font, 0xE9), 556.0f);
  EXPECT_EQ(fontTableWidth(font, 300), 0.0f);
}

TEST_F(FontLoadTest, OtherNamesTakeTheMetricsTheirWordsSuggest) {
  struct Row {
    const char* name;
    const char* metrics;
    float widthOfA;
  } rows[] = {
      {"Arial,Bold", "Helvetica-Bold", 722},       {"Arial,BoldItalic", "Helvetica-BoldOblique", 722},
      {"TimesNewRoman", "Times-Roman", 722},       {"TimesNewRoman,Italic", "Times-Italic", 611},
      {"CourierNew,Demi", "Courier-Bold", 600},    {"Garamond", "Helvetica", 667},
  };
  for (const Row& row : rows) {
    FPFont* font = loadOne(std::string("<< /Type /Font /Subtype /TrueType /BaseFont /") + row.name + " >>");
    ASSERT_NE(font, nullptr) << row.name << ": " << trvGetErrorMsg();
    EXPECT_EQ(font->substitutedMetrics, 1) << row.name;
    EXPECT_EQ(font->kind, kFontBuiltInMetrics) << row.name;
    EXPECT_EQ(font->widths, fpStdMetricsFind(row.metrics)->entries) << row.name;
    EXPECT_EQ(fontTableWidth(font, 'A'), row.widthOfA) << row.name;
  }
}

// Some producers write one width for every code; the standard font's own
// widths replace them, except where Differences names the code.
TEST_F(FontLoadTest, BogusWidthArraysOfStandardFontsAreRepaired) {
  std::string widths;
  for (int i = 0; i < 256; ++i) widths += " 500";
  FPFont* font = loadOne("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /FirstChar 0 /LastChar 255 /Widths [" +
                         widths + "] /Encoding << /Differences [65 /A] >> >>");
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(font->kind, kFontType1);
  EXPECT_EQ(fontTableWidth(font, 'A'), 500.0f);  // named by Differences
  EXPECT_EQ(fontTableWidth(font, 'B'), 667.0f);
  EXPECT_EQ(fontTableWidth(font, ' '), 250.0f);
  EXPECT_EQ(fontTableWidth(font, 5), 500.0f);  // no built-in width: kept
  // Widths that differ are the font's own.
  font = loadOne("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /FirstChar 0 /LastChar 255 /Widths [" +
                 widths.substr(0, widths.size() - 4) + " 400] >>");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(fontTableWidth(font, 'B'), 500.0f);
}

TEST_F(FontLoadTest, WidthArraysAreBoundedByTheirCodes) {
  struct Row {
    const char* entries;
    int code;
    float width;
  } rows[] = {
      // A short array: the codes it does not reach take MissingWidth.
      {"/FirstChar 32 /LastChar 40 /Widths [500 600]", 33, 600},
      {"/FirstChar 32 /LastChar 40 /Widths [500 600]", 34, 333},
      {"/FirstChar 32 /LastChar 40 /Widths [500 600]", 40, 333},
      {"/FirstChar 32 /LastChar 40 /Widths [500 600]", 41, 0},
      // Elements past LastChar are not stored.
      {"/FirstChar 65 /LastChar 65 /Widths [500 600]", 66, 0},
      // FirstChar above 255 holds no one-byte code.
      {"/FirstChar 300 /LastChar 310 /Widths [500 600]", 44, 0},
      // A huge range keeps a table of one-byte codes only.
      {"/FirstChar 0 /LastChar 2147483647 /Widths [500 600]", 1, 600},
      {"/FirstChar 0 /LastChar 2147483647 /Widths [500 600]", 200, 333},
      {"/FirstChar -5 /LastChar 3 /Widths [1 2 3 4 5 6 7 8 9]", 0, 6},
      // Codes at the ends of the integers reach no entry, without overflow.
      {"/FirstChar -2147483648 /LastChar 3 /Widths [1 2 3]", 65, 0},
      {"/FirstChar 2147483647 /LastChar 0 /Widths [1 2 3]", 65, 0},
  };
  for (const Row& row : rows) {
    FPFont* font = loadOne(std::string("<< /Type /Font /Subtype /TrueType /BaseFont /F ") + row.entries +
                           " /FontDescriptor << /Flags 32 /MissingWidth 333 >> >>");
    ASSERT_NE(font, nullptr) << row.entries << ": " << trvGetErrorMsg();
    EXPECT_LE(font->widthCount, 256) << row.entries;
    EXPECT_EQ(fontTableWidth(font, row.code), row.width) << row.entries << " code " << row.code;
  }
}

TEST_F(FontLoadTest, BrokenDictionariesFail) {
  struct Row {
    const char* body;
    int code;
    const char* message;
  } rows[] = {
      {"<< /Type /Font /BaseFont /Helvetica >>", kErrMissingKey, "/Subtype missing from font dict"},
      {"<< /Type /Font /Subtype /TrueType /BaseFont /F /LastChar 9 /Widths [1] >>", kErrMissingKey,
       "/FirstChar Missing from dictionary"},
      {"<< /Type /Font /Subtype /TrueType /BaseFont /F /FirstChar 1.5 /LastChar 9 /Widths [1] >>", kErrTypeCheck,
       "/FirstChar"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(loadOne(row.body), nullptr) << row.body;
    EXPECT_EQ(trvGetError(), row.code) << row.body;
    EXPECT_STREQ(trvGetErrorMsg(), row.message) << row.body;
    EXPECT_EQ(doc->fonts, nullptr) << row.body;
  }
}

TEST_F(FontLoadTest, UnnamedFontsAreNamedPerDocument) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Font /Subtype /Type3 /FirstChar 0 /LastChar 0 /Widths [1] >>")
      .object(2, "<< /Type /Font /Subtype /Type3 /FirstChar 0 /LastChar 0 /Widths [1] >>");
  useFile(builder);
  char name[32];
  ASSERT_NE(loadFont(1), nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpFontGetName(loadFont(1), name, sizeof name), 13);
  EXPECT_STREQ(name, "UnnamedFont_0");
  fpFontGetName(loadFont(2), name, sizeof name);
  EXPECT_STREQ(name, "UnnamedFont_1");
  FPObj* stored = fpDictGetObj(dictOf(2), "Name", kObjName);
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored->v.name->text, "UnnamedFont_1");
}

TEST_F(FontLoadTest, DescriptorValues) {
  struct Row {
    const char* descriptor;
    int32_t flags;
    int16_t italicAngle;
    uint16_t missingWidth;
  } rows[] = {
      {"<< /Flags 96 /ItalicAngle -11.7 /MissingWidth 280 >>", 96, -11, 280},
      {"<< /Flags 32 >>", 32, 0, 500},
      {"<< /Flags 32 /MissingWidth 12.5 >>", 32, 0, 500},
      {"<< /Flags 32 /ItalicAngle /Bad /MissingWidth 280 >>", 32, 0, 0},
      {"<< /ItalicAngle -12 /MissingWidth 280 >>", 0, 0, 0},
  };
  for (const Row& row : rows) {
    FPFont* font = loadOne(std::string("<< /Type /Font /Subtype /TrueType /BaseFont /F /FirstChar 32 /LastChar 32 "
                                       "/Widths [250] /FontDescriptor ") + row.descriptor + " >>");
    ASSERT_NE(font, nullptr) << row.descriptor;
    EXPECT_EQ(font->descriptor.flags, row.flags) << row.descriptor;
    EXPECT_EQ(font->descriptor.italicAngle, row.italicAngle) << row.descriptor;
    EXPECT_EQ(font->missingWidth, row.missingWidth) << row.descriptor;
  }
  FPFont* italic = loadOne("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Italic >>");
  ASSERT_NE(italic, nullptr);
  EXPECT_EQ(italic->descriptor.flags, 98);
  EXPECT_EQ(italic->descriptor.italicAngle, -12);
}

TEST_F(FontLoadTest, BoxAndMatrix) {
  struct Row {
    const char* entries;
    FPRect box;
    float scale;
  } rows[] = {
      {"/Subtype /TrueType /FontBBox [0 0 0 0]", {784, 0, -216, 1000}, 0.001f},
      {"/Subtype /TrueType /Descent -300", {700, 0, -300, 1000}, 0.001f},
      {"/Subtype /TrueType /FontDescriptor << /FontBBox [-10 -200 900 800] >>", {800, -10, -200, 900}, 0.001f},
      {"/Subtype /Type3 /FontBBox [0 0 10 10] /FontMatrix [0.1 0 0 0.1 0 0]", {10, 0, 0, 10}, 0.1f},
      // A Type 3 font's default box is one em of its own glyph units.
      {"/Subtype /Type3", {0.784f, 0, -0.216f, 1}, 1.0f},
      {"/Subtype /Type3 /FontMatrix [0.004 0 0 0.004 0 0]", {196, 0, -54, 250}, 0.004f},
      {"/Subtype /TrueType /FontMatrix [1 2]", {784, 0, -216, 1000}, 0.001f},
  };
  for (const Row& row : rows) {
    FPFont* font = loadOne(std::string("<< /Type /Font /BaseFont /F /FirstChar 32 /LastChar 32 /Widths [250] ") +
                           row.entries + " >>");
    ASSERT_NE(font, nullptr) << row.entries << ": " << trvGetErrorMsg();
    EXPECT_FLOAT_EQ(font->box.top, row.box.top) << row.entries;
    EXPECT_FLOAT_EQ(font->box.left, row.box.left) << row.entries;
    EXPECT_FLOAT_EQ(font->box.bottom, row.box.bottom) << row.entries;
    EXPECT_FLOAT_EQ(font->box.right, row.box.right) << row.entries;
    EXPECT_FLOAT_EQ(font->fontMatrix.a, row.scale) << row.entries;
    EXPECT_FLOAT_EQ(font->fontMatrix.d, row.scale) << row.entries;
  }
}

TEST_F(FontLoadTest, NamesAndStyles) {
  FPFont* font = loadOne("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>");
  ASSERT_NE(font, nullptr);
  char buffer[8];
  EXPECT_EQ(fpFontGetName(font, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "Helveti");
  EXPECT_EQ(fpFontGetName(nullptr, buffer, sizeof buffer), 0);
  EXPECT_EQ(fpFontGetDescriptorFlags(font)->flags, 0x40020);

  FPDescriptorFlags plain = {0, 0}, forceBold = {kFontFlagForceBold, 0}, slanted = {0, -12};
  struct Row {
    const FPDescriptorFlags* flags;
    const char* name;
    int bold, boldByName, italic;
  } rows[] = {
      {&plain, "Garamond-Heavy", 0, 0, 0},     {&plain, "Garamond-Semibold", 1, 1, 0},
      {&plain, "Futura-Demi", 1, 0, 0},         {&plain, "Arial Black", 1, 0, 0},
      {&plain, "MyriadMM_565_600_", 1, 0, 0},   {&plain, "MyriadMM_215_600_", 0, 0, 0},
      {&plain, "Myriad_565", 0, 0, 0},          {&forceBold, "Garamond", 1, 1, 0},
      {&slanted, "Garamond", 0, 0, 1},          {&plain, "Helvetica-Oblique", 0, 0, 1},
      {&plain, "TimesNewRoman,Italic", 0, 0, 1}, {nullptr, "Arial", 0, 0, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(fpFontIsBold(row.flags, row.name), row.bold) << row.name;
    EXPECT_EQ(fpFontIsBoldByName(row.flags, row.name), row.boldByName) << row.name;
    EXPECT_EQ(fpFontIsItalic(row.flags, row.name), row.italic) << row.name;
  }
  std::string longName(400, 'x');
  EXPECT_EQ(fpFontIsBold(&plain, (longName + "Bold").c_str()), 0);  // only the first 255 characters count
}

TEST_F(FontLoadTest, SpaceCodesAndExportMarks) {
  FPFont* font = loadOne("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(fpFontIsSpaceCode(font, 0xFFFE), 1);
  EXPECT_EQ(fpFontIsSpaceCode(font, 3), 0);
  EXPECT_EQ(fpFontIsSpaceCode(nullptr, 0xFFFE), 0);
  for (int code = 0; code < 30; ++code) fpFontAddSpaceCode(font, code);
  fpFontAddSpaceCode(font, 5);
  EXPECT_EQ(font->spaceCodeCount, kFontMaxSpaceCodes);
  EXPECT_EQ(fpFontIsSpaceCode(font, 19), 1);
  EXPECT_EQ(fpFontIsSpaceCode(font, 20), 0);
  font->exportMark = 1;
  font->exportNumber = 7;
  fpDocClearFontMarks(doc);
  EXPECT_EQ(font->exportMark, 0);
  EXPECT_EQ(font->exportNumber, 0);
}

TEST_F(FontLoadTest, TheControlFont) {
  FPFont* font = fpFontCreateControlFont(doc);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->kind, 0x82);
  EXPECT_NE(fpFontIsControl(font), 0);
  EXPECT_EQ(fpFontIsControl(nullptr), 0);
  EXPECT_EQ(font->encodingKind, 6);
  EXPECT_EQ(font->nonStandardNames, 1);
  EXPECT_EQ(font->missingWidth, 250);
  EXPECT_EQ(font->defaultWidth, 500.0f);
  EXPECT_EQ(font->descent, -250);
  EXPECT_EQ(font->box.left, -150.0f);
  EXPECT_EQ(font->box.top, 850.0f);
  EXPECT_FLOAT_EQ(font->fontMatrix.a, 0.001f);
  char name[32];
  EXPECT_EQ(fpFontGetName(font, name, sizeof name), 11);
  EXPECT_STREQ(name, "EditControl");
  EXPECT_STREQ(fpFontGetFontName(doc, font->dict), "Tarvel-Unifont");
  EXPECT_EQ(font->widths, nullptr);
}

}  // namespace

namespace {

// A program that cannot be read is read once: every glyph shown would ask
// for it again (a page of 2,600 glyphs read a broken Type 1 program 2,600
// times).
TEST_F(FontLoadTest, AProgramThatCannotBeReadIsNotReadAgain) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Font /Subtype /Type1 /BaseFont /Broken /FontDescriptor 2 0 R >>")
      .object(2, "<< /Type /FontDescriptor /Flags 32 /FontFile 3 0 R >>")
      .stream(3, "<< /Length1 20 /Length2 0 /Length3 0 >>", "%!PS-AdobeFont-1.0: Broken\n/x 1 def\n");
  useFile(builder);
  FPFont* font = loadFont(1);
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpFontLoadRawFont(font, nullptr), nullptr);
  const int code = trvGetError();
  ASSERT_NE(code, 0);
  const std::size_t before = trvHeapBytesRequested();
  trvClearError();
  EXPECT_EQ(fpFontLoadRawFont(font, nullptr), nullptr);
  EXPECT_EQ(trvGetError(), code);
  EXPECT_STREQ(trvGetErrorMsg(), "Font program could not be read");
  EXPECT_EQ(trvHeapBytesRequested(), before);  // nothing read this time
}

}  // namespace

namespace {

class Type1FaceTest : public FontLoadTest {
 protected:
  // The Type 1 program of a corpus file (its clear and encrypted lengths),
  // taken with qpdf; empty when either is missing here.
  std::string corpusProgram(long* length1, long* length2) {
    const auto pdf = corpusDir() / "normalized/pypdf/010-pdflatex-forms/pdflatex-forms.pdf";
    if (corpusDir().empty() || !std::filesystem::exists(pdf)) return "";
    const auto dir = scratchDir("type1-face");
    const std::string quoted = "'" + pdf.string() + "'";
    const std::string data = (dir / "font").string();
    if (std::system(("qpdf --show-object=32 --filtered-stream-data " + quoted + " > '" + data + "'").c_str()) != 0)
      return "";
    const std::string dict = (dir / "dict").string();
    if (std::system(("qpdf --show-object=32 " + quoted + " > '" + dict + "'").c_str()) != 0) return "";
    const std::string program = readFile(data);
    const std::string head = readFile(dict);
    std::filesystem::remove_all(dir);
    const std::size_t at1 = head.find("/Length1 "), at2 = head.find("/Length2 ");
    if (at1 == std::string::npos || at2 == std::string::npos) return "";
    *length1 = std::stol(head.substr(at1 + 9));
    *length2 = std::stol(head.substr(at2 + 9));
    return program;
  }

  // A Type 1 font whose descriptor's FontFile holds `program`, with the
  // font dictionary's `entries`.
  FPFont* type1Font(const std::string& program, long length1, long length2, const std::string& entries = "") {
    PdfBuilder builder;
    builder.object(1, "<< /Type /Font /Subtype /Type1 /BaseFont /CMR10 /FontDescriptor 2 0 R" + entries + " >>")
        .object(2, "<< /Type /FontDescriptor /Flags 32 /FontFile 3 0 R >>")
        .stream(3,
                "<< /Length1 " + std::to_string(length1) + " /Length2 " + std::to_string(length2) +
                    " /Length3 0 >>",
                program);
    useFile(builder);
    return loadFont(1);
  }
};

// Setting up a font's names reads its Type 1 program but not its FreeType
// face, which opens on the first use that draws with the font.
TEST_F(Type1FaceTest, AProgramsFaceOpensOnFirstUse) {
  long length1 = 0, length2 = 0;
  const std::string program = corpusProgram(&length1, &length2);
  if (program.empty()) GTEST_SKIP() << "corpus or qpdf not on this machine";
  FPFont* font = type1Font(program, length1, length2);
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  ASSERT_NE(font->rawFont, nullptr);
  EXPECT_EQ(font->rawFont->kind, kRawFontType1);
  EXPECT_EQ(font->face, nullptr);
  EXPECT_EQ(fpFontLoadRawFont(font, nullptr), font->rawFont) << trvGetErrorMsg();
  EXPECT_NE(font->face, nullptr);
}

// A program FreeType refuses (a hand-made one whose glyphs are numbers)
// stays the font's when its face fails at the first use, and that use's
// caller keeps its error status, as when the face was opened with the names.
TEST_F(Type1FaceTest, AFaceThatFailsLeavesTheProgramAndTheErrorStatus) {
  Type1Program program;
  FPFont* font = type1Font(program.text(), program.length1(), program.length2());
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  RawFont* raw = font->rawFont;
  ASSERT_NE(raw, nullptr);
  trvSetError(kErrSyntax, "the caller's");
  EXPECT_EQ(fpFontLoadRawFont(font, nullptr), raw);
  EXPECT_EQ(font->face, nullptr);
  EXPECT_EQ(trvGetError(), kErrSyntax);
  EXPECT_STREQ(trvGetErrorMsg(), "the caller's");
}

// A program cut inside its encrypted part: the font keeps the names its
// dictionary gives, and the program is refused with a reason, and only once.
TEST_F(Type1FaceTest, AProgramCutInItsEncryptedPartIsRefused) {
  long length1 = 0, length2 = 0;
  const std::string whole = corpusProgram(&length1, &length2);
  if (whole.empty()) GTEST_SKIP() << "corpus or qpdf not on this machine";
  FPFont* font = type1Font(whole.substr(0, length1 + length2 / 2), length1, length2);
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(font->rawFont, nullptr);
  EXPECT_NE(font->programError, 0);
  trvClearError();
  EXPECT_EQ(fpFontLoadRawFont(font, nullptr), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Font program could not be read");
  EXPECT_EQ(font->face, nullptr);
}

// The program is read with the names only where the Encoding leaves a name
// to it (no Encoding, or Differences without BaseEncoding) or where the
// font has standard metrics; else at the font's first load, which then
// answers as it would have: the program kept when FreeType refuses its
// face, the caller's error status untouched. Either way the names are those
// the program gives.
TEST_F(Type1FaceTest, AProgramIsReadWithTheNamesOnlyWhereTheyNeedIt) {
  const std::string widths = " /FirstChar 65 /LastChar 66 /Widths [500 600]";
  const struct {
    std::string entries;
    bool readWithNames;
  } cases[] = {
      {widths, true},
      {widths + " /Encoding << /Differences [65 /B] >>", true},
      {" /Encoding /WinAnsiEncoding", true},
      {widths + " /Encoding /WinAnsiEncoding", false},
      {widths + " /Encoding << /BaseEncoding /MacRomanEncoding >>", false},
      {widths + " /Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /B /A] >>", false},
      {widths + " /Encoding << /Type /Encoding >>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries);
    Type1Program program;
    FPFont* font = type1Font(program.text(), program.length1(), program.length2(), c.entries);
    ASSERT_NE(font, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(font->rawFont != nullptr, c.readWithNames);
    EXPECT_EQ(font->programUnread, c.readWithNames ? 0 : 1);
    const std::string a = font->names[65] ? font->names[65] : "", b = font->names[66] ? font->names[66] : "";
    trvSetError(kErrSyntax, "the caller's");
    RawFont* raw = fpFontLoadRawFont(font, nullptr);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw, font->rawFont);
    EXPECT_EQ(raw->kind, kRawFontType1);
    EXPECT_EQ(font->programUnread, 0);
    EXPECT_EQ(trvGetError(), kErrSyntax);
    EXPECT_STREQ(trvGetErrorMsg(), "the caller's");
    FPProgramGlyphs glyphs = {};
    ASSERT_EQ(fpFontProgramGlyphs(font, &glyphs), 0);
    ASSERT_EQ(fpFontSetEncodingWith(font, &glyphs), 0);
    EXPECT_STREQ(font->names[65] ? font->names[65] : "", a.c_str());
    EXPECT_STREQ(font->names[66] ? font->names[66] : "", b.c_str());
  }
}

}  // namespace
