// Character widths from a simple TrueType font with its program: codes in
// FirstChar..LastChar take the Widths entry; codes past 255, which only
// text the editor writes can hold, take the glyph's advance width alone.
#include "fonts/font/text_widths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "font_test_support.h"
#include "fonts/font/font.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/font/font_raw.h"
#include "support/file_io.h"
#include "support/type1_builder.h"

namespace folvo::test {
namespace {

const char* const kTrueTypeFile = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

struct Metrics {
  float advance, sideBearing;  // in thousandths of an em
};

// What FreeType reads for the glyph of Unicode `unicode`.
Metrics freeTypeMetrics(const std::string& program, FT_ULong unicode) {
  FT_Face face = nullptr;
  Metrics metrics = {-1, -1};
  if (FT_New_Memory_Face(fpFTLibrary(), reinterpret_cast<const FT_Byte*>(program.data()),
                         static_cast<FT_Long>(program.size()), 0, &face) != 0)
    return metrics;
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, unicode), FT_LOAD_NO_SCALE) == 0) {
    float perEm = 1000.0f / static_cast<float>(face->units_per_EM);
    metrics = {static_cast<float>(face->glyph->metrics.horiAdvance) * perEm,
               static_cast<float>(face->glyph->metrics.horiBearingX) * perEm};
  }
  FT_Done_Face(face);
  return metrics;
}

class TextWidths : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(kTrueTypeFile)) << "run scripts/install-deps.sh";
    program_ = readFile(kTrueTypeFile);
    PdfBuilder builder;
    builder
        .object(10, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /Encoding /WinAnsiEncoding "
                    "/FirstChar 65 /LastChar 66 /Widths [111 222] /FontDescriptor 11 0 R >>")
        .object(11, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /MissingWidth 77 "
                    "/FontFile2 12 0 R >>")
        .stream(12, "<< /Length1 " + std::to_string(program_.size()) + " >>", program_)
        .object(13, "<< /Type /Font /Subtype /TrueType /BaseFont /NoProgram /FirstChar 65 /LastChar 65 "
                    "/Widths [333] >>")
        .object(14, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /BaseEncoding "
                    "/WinAnsiEncoding /Differences [1 /foo /.notdef] >> >>")
        .object(15, "<< /Type /Font /Subtype /Type0 /BaseFont /NoProgram /Encoding /Identity-H "
                    "/DescendantFonts [16 0 R] >>")
        .object(16, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /NoProgram /CIDSystemInfo << /Registry "
                    "(Adobe) /Ordering (Identity) /Supplement 0 >> /DW 500 /W [1 [0 600]] >>")
        .object(17, "<< /Type /Font /Subtype /Type1 /BaseFont /Secret /Encoding /WinAnsiEncoding /FirstChar 65 "
                    "/LastChar 65 /Widths [444] /FontDescriptor 18 0 R >>")
        .object(18, "<< /Type /FontDescriptor /FontName /Secret /Flags 32 /FontFile 19 0 R >>")
        .stream(19,
                "<< /Length1 " + std::to_string(type1_.length1()) + " /Length2 " + std::to_string(type1_.length2()) +
                    " /Length3 0 >>",
                type1_.text());
    useFile(builder);
  }

  std::string program_;
  Type1Program type1_;
};

TEST_F(TextWidths, SimpleTrueTypeCodes) {
  FPFont* tt = loadFont(10);
  ASSERT_NE(tt, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpFontCharWidth(tt, 'A'), 111);
  EXPECT_EQ(fpFontCharWidth(tt, 'B'), 222);
  // A byte outside the range has no width of its own; placement then takes
  // the font's default.
  EXPECT_EQ(fpFontCharWidth(tt, 'C'), 0);
  EXPECT_EQ(fpFontCharWidthOrDefault(tt, 'C'), tt->defaultWidth);
  // Past 255 the code is looked up in the program: the advance width, with
  // no side bearing added to it.
  Metrics zhe = freeTypeMetrics(program_, 0x416);
  ASSERT_GT(zhe.advance, 0);
  ASSERT_NE(zhe.sideBearing, 0) << "the case needs a glyph with a side bearing";
  EXPECT_NEAR(fpFontCharWidth(tt, 0x416), zhe.advance, 0.5f);
  // The width cache holds one-byte codes only.
  EXPECT_NEAR(fpFontGetCharWidthCached(tt, 0x416), zhe.advance, 0.5f);
  EXPECT_EQ(tt->widthCache['B'], 0);
  EXPECT_EQ(fpFontGetCharWidthCached(tt, 'B'), 222);
  EXPECT_EQ(tt->widthCache['B'], 222);
}

TEST_F(TextWidths, CodesPastTheTableWithoutAProgram) {
  FPFont* bare = loadFont(13);
  ASSERT_NE(bare, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpFontCharWidth(bare, 'A'), 333);
  EXPECT_EQ(fpFontCharWidth(bare, 0x416), 0);
  EXPECT_EQ(fpFontCharWidth(nullptr, 'A'), 0);
}

// A Type 1 program has no widths past 255: it is not read for one, and
// once read it answers none either.
TEST_F(TextWidths, CodesPastTheTableOfAType1Program) {
  FPFont* type1 = loadFont(17);
  ASSERT_NE(type1, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(type1->rawFont, nullptr) << "the case needs a program its names leave unread";
  EXPECT_EQ(fpFontCharWidth(type1, 'A'), 444);
  EXPECT_EQ(fpFontCharWidth(type1, 0x416), 0);
  EXPECT_EQ(type1->rawFont, nullptr);
  RawFont* raw = fpFontLoadProgram(type1);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(raw->kind, kRawFontType1);
  EXPECT_EQ(fpFontCharWidth(type1, 0x416), 0);
}

// A width of 0 from a font's own table stands: a code without a glyph in
// a standard font's metrics (no name, .notdef, a name the font lacks) and a
// CID that W gives 0 (a mark) advance nothing, not the default width; a
// CID that W leaves out takes DW.
TEST_F(TextWidths, ZeroWidthsOfTheFontsTablesStand) {
  const struct {
    int object;
    int code;
    float width;
  } rows[] = {{14, 'A', 667}, {14, ' ', 278}, {14, 0, 0},   {14, 1, 0},
              {14, 2, 0},     {15, 1, 0},     {15, 2, 600}, {15, 3, 500}};
  for (const auto& row : rows) {
    FPFont* font = loadFont(row.object);
    ASSERT_NE(font, nullptr) << row.object << ": " << trvGetErrorMsg();
    EXPECT_EQ(fpFontCharWidthOrDefault(font, row.code), row.width) << row.object << " " << row.code;
  }
}

}  // namespace
}  // namespace folvo::test
