// Which codes draw a program's .notdef glyph: an embedded Type 1 or CFF
// program shows its glyph 0 (here a filled box) for a code it has no glyph
// for, by name or in its own Encoding; an installed program standing in for
// a missing one draws nothing there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/document_raii.h"
#include "core/objects/object_table.h"
#include "doc/model/document_raii.h"
#include "fonts/cff_builder.h"
#include "fonts/font/font.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

// .notdef is a filled box, "A" (SID 34) a triangle; the program's own
// Encoding is the standard one, so only code 65 has a glyph.
std::string boxedProgram() {
  // The charstrings are appended in glyph order, so the box is glyph 0 and the triangle glyph 1;
  // the tests below rely on those two indexes.
  CFFFont font;
  // The leading 500 is the width operand that a Type 2 charstring may put before its first move.
  // The box then runs from (50, 0) to (450, 600) and the triangle has corners (50, 0), (450, 0)
  // and (250, 600). Both fill the same 400 by 600 bounds, so only their pixels tell them apart,
  // not the bitmap size.
  font.glyphs = {type2("500 50 0 rmoveto 400 hlineto 600 vlineto -400 hlineto endchar"),
                 type2("500 50 0 rmoveto 400 0 rlineto -200 600 rlineto endchar")};
  // Format byte 0, then one two-byte SID, 0x0022 = 34, for glyph 1; glyph 0 is left out because
  // CFF fixes it as .notdef. The explicit length 3 keeps the zero bytes, at which a plain C string
  // would end.
  font.charset = std::string("\0\0\x22", 3);
  return font.build();
}

// The picture a row expects; kNothing corresponds to an empty pixel vector.
enum Drawn { kNothing, kBox, kA };

// Writes one small PDF per test, opens it through the engine and offers two ways to draw: by
// character code, which goes through the font's encoding, and by glyph index, which gives the
// reference picture.
class FontNotdef : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    const std::string embedded = "/FontDescriptor 11 0 R";
    PdfBuilder pdf;
    // Fonts 20 to 22 share one embedded program and differ only in Encoding: none, Differences,
    // and WinAnsi. In the Differences a number sets the code and successive names count up from
    // it, so 66 is A, 67 is notInTheProgram, and 1 is .notdef. Font 30 has no descriptor and hence
    // no program of its own.
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .stream(10, "<< /Subtype /Type1C >>", boxedProgram())
        .object(11, "<< /Type /FontDescriptor /FontName /Boxed /Flags 32 /FontFile3 10 0 R >>")
        .object(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Boxed " + embedded + " >>")
        .object(21, "<< /Type /Font /Subtype /Type1 /BaseFont /Boxed " + embedded +
                        " /Encoding << /Differences [66 /A /notInTheProgram 1 /.notdef] >> >>")
        .object(22, "<< /Type /Font /Subtype /Type1 /BaseFont /Boxed " + embedded +
                        " /Encoding /WinAnsiEncoding >>")
        .object(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .trailer("/Root 1 0 R");
    path_ = scratchDir("font_notdef") / "notdef.pdf";
    pdf.write(path_);
    doc_.reset(fpDocOpen(path_.c_str()));
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // Null when the object is absent or is not a dictionary, as well as when the loader fails, so
  // callers assert on the result.
  FPFont* font(int number) {
    FPObj* object = fpDocGetObj(doc_.get(), fpObjKeyMake(number, 0));
    return object && object->type == kObjDict ? fpFontLoad(doc_.get(), object->v.dict) : nullptr;
  }
  // Passes a null font through as a null face. Code and reference drawings share the face sized
  // here, which lets their pixels be compared exactly.
  FT_Face sizedFace(FPFont* font) {
    FT_Face face = font ? fpFontGetFace(doc_.get(), font) : nullptr;
    const float matrix[4] = {24, 0, 0, 24};
    if (face) {
      EXPECT_EQ(fpFTSetSize(face, 24, 1, matrix), 0);
    }
    return face;
  }
  // Null pixels become an empty vector, the form in which the tests recognise a blank. The bitmap
  // is copied at one byte per pixel, so a result does not depend on how long the renderer keeps
  // its buffer.
  std::vector<uint8_t> drawnCode(FPFont* font, FT_Face face, int code) {
    int width = 0, rows = 0;
    const uint8_t* pixels = fpFTGlyphByCode(doc_.get(), font, face, code, &width, &rows, 0, 0);
    return pixels ? std::vector<uint8_t>(pixels, pixels + width * rows) : std::vector<uint8_t>{};
  }
  std::vector<uint8_t> drawnGlyph(FPFont* font, FT_Face face, int glyph) {
    int width = 0, rows = 0;
    const uint8_t* pixels = fpFTRenderGlyph(glyph, face, doc_.get(), 0, font, &width, &rows, 0, 0);
    return pixels ? std::vector<uint8_t>(pixels, pixels + width * rows) : std::vector<uint8_t>{};
  }

 private:
  // Declared before doc_, so it is destroyed after it: the document closes while the engine still
  // runs.
  folvo::EngineScope engine_;
  std::filesystem::path path_;
  folvo::OpenDocPtr doc_;
};

TEST_F(FontNotdef, EmbeddedProgramsShowTheirNotdefForCodesWithoutGlyph) {
  const struct {
    int font;
    int code;
    Drawn drawn;
    const char* why;
  } rows[] = {
      {20, 'A', kA, "the program's Encoding names A"},
      {20, 1, kBox, "no name in the program's Encoding"},
      {20, 'B', kBox, "a name the program lacks"},
      {20, 0xC1, kBox, "grave: a standard name the program lacks"},
      {21, 'B', kA, "Differences name a glyph the program has"},
      {21, 'C', kBox, "a Differences name the program lacks, nothing at the code in its Encoding"},
      {21, 1, kBox, "Differences name .notdef"},
      {22, 'A', kA, "a named encoding's name the program has"},
      {22, 0x81, kBox, "no name in WinAnsi"},
  };
  for (const auto& row : rows) {
    FPFont* record = font(row.font);
    ASSERT_NE(record, nullptr) << trvGetErrorMsg();
    FT_Face face = sizedFace(record);
    ASSERT_NE(face, nullptr) << trvGetErrorMsg();
    const std::vector<uint8_t> box = drawnGlyph(record, face, 0);
    const std::vector<uint8_t> a = drawnGlyph(record, face, 1);
    // An empty box would make a blank drawing pass as .notdef, and a box equal to the triangle
    // would make kBox and kA rows indistinguishable.
    ASSERT_FALSE(box.empty());
    ASSERT_NE(box, a);
    const std::vector<uint8_t> drawn = drawnCode(record, face, row.code);
    const std::vector<uint8_t> expected = row.drawn == kBox ? box : row.drawn == kA ? a : std::vector<uint8_t>{};
    EXPECT_EQ(drawn, expected) << row.font << " code " << row.code << ": " << row.why;
  }
}

// An installed program standing in for Helvetica knows nothing of the
// codes it lacks: they stay blank, as its .notdef is no part of the page.
TEST_F(FontNotdef, InstalledProgramsDrawNothingForCodesTheyLack) {
  const std::filesystem::path fonts = assembledFontsDir();
  if (fonts.empty()) GTEST_SKIP() << "the data folder is not assembled (scripts/prepare-data.sh)";
  FPFont* helvetica = font(30);
  ASSERT_NE(helvetica, nullptr) << trvGetErrorMsg();
  ASSERT_NE(fpFontLoadRawFont(helvetica, fonts.c_str()), nullptr) << trvGetErrorMsg();
  ASSERT_NE(helvetica->substitutePath, nullptr);
  FT_Face face = sizedFace(helvetica);
  ASSERT_NE(face, nullptr) << trvGetErrorMsg();
  // A must leave pixels first; otherwise a face that draws nothing at all would satisfy the blank
  // checks below.
  EXPECT_FALSE(drawnCode(helvetica, face, 'A').empty());
  for (int code : {1, 0x81}) EXPECT_TRUE(drawnCode(helvetica, face, code).empty()) << code;
}

}  // namespace
