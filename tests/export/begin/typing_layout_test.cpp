// Typing into pages whose layout an edit used to wreck: a paragraph set in a
// Type 3 font whose glyph space is not a thousandth of text space, and a
// two-column page whose left column has room below it. The paragraph
// re-flows as tightly as it was set, and the column keeps its lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "begin/typing_check.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

// A Type 3 font of the lower-case letters, as TeX's bitmap fonts are made:
// a glyph space of a hundredth of text space, widths of half an em in it
// (in /Widths and in each glyph's d1), and no blank.
std::string type3Letters(int charProcs, const std::string& fontMatrix) {
  std::string widths, differences, procs;
  for (char c = 'a'; c <= 'z'; ++c) {
    widths += " 50";
    differences += std::string(" /") + c;
    procs += std::string(" /") + c + " " + std::to_string(charProcs) + " 0 R";
  }
  return "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 50 70] /FontMatrix [" + fontMatrix +
         "] /CharProcs <<" + procs + " >> /Encoding << /Differences [97" + differences +
         "] >> /FirstChar 97 /LastChar 122 /Widths [" + widths + "] /Resources << >> >>";
}

// Widths of codes 32 to 126 for a TrueType face drawn by name: the blank a
// quarter em, every other character half an em.
std::string plainWidths() {
  std::string widths = "250";
  for (int code = 33; code <= 126; ++code) widths += " 500";
  return widths;
}

std::string trueTypeFont(const char* name) {
  return std::string("<< /Type /Font /Subtype /TrueType /BaseFont /") + name +
         " /FirstChar 32 /LastChar 126 /Widths [" + plainWidths() +
         "] /Encoding /WinAnsiEncoding /FontDescriptor << /Type /FontDescriptor /FontName /" + name +
         " /Flags 32 /ItalicAngle 0 /FontBBox [-200 -250 1000 900] /Ascent 900 /Descent -250 /CapHeight 700"
         " /StemV 80 >> >>";
}

// A page of 400 x 300 points with `content`, in a Type 3 font of glyph
// space 0.01 (F7) and TrueType Arial and Arial Bold by name (F6, F9).
std::string layoutPage(const std::string& content) {
  return PdfBuilder()
      .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Resources 5 0 R /Contents 4 0 R >>")
      .stream(4, "<< >>", content)
      .object(5, "<< /Font << /F6 6 0 R /F7 7 0 R /F9 9 0 R >> >>")
      .object(6, trueTypeFont("Arial"))
      .object(7, type3Letters(10, "0.01 0 0 0.01 0 0"))
      .object(9, trueTypeFont("Arial,Bold"))
      .stream(10, "<< >>", "50 0 5 0 45 50 d1 5 0 40 50 re f")
      .trailer("/Root 1 0 R")
      .build();
}

// Lines of words in font `font` at `size` from (x, y) down, words placed
// apart by moves of `gap` (no blank is drawn), lines 1.2 sizes apart.
std::string wordLines(const char* font, float size, int x, int y, float gap,
                      const std::vector<std::vector<std::string>>& lines) {
  std::string content = std::string("BT /") + font + " " + std::to_string(size) + " Tf " + std::to_string(x) + " " +
                        std::to_string(y) + " Td\n";
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l) content += "0 " + std::to_string(-1.2 * size) + " Td\n";
    std::string shown;
    for (std::size_t w = 0; w < lines[l].size(); ++w)
      shown += (w ? " " + std::to_string(-gap * 1000 / size) + " " : "") + std::string("(") + lines[l][w] + ")";
    content += "[" + shown + "] TJ\n";
  }
  return content + "ET\n";
}

// Lines of text in F6 at 10 points, 12 apart, from (x, y) down.
std::string arialLines(int x, int y, const std::vector<std::string>& lines) {
  std::string content = "BT /F6 10 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td\n";
  for (std::size_t l = 0; l < lines.size(); ++l) content += (l ? "0 -12 Td " : "") + ("(" + lines[l] + ") Tj\n");
  return content + "ET\n";
}

const std::vector<std::vector<std::string>> kType3Paragraph = {
    {"the", "pages", "of", "a", "paper", "set", "in", "a"},
    {"bitmap", "font", "keep", "their", "words", "as"},
    {"close", "as", "they", "were", "set", "when", "a"},
    {"phrase", "is", "typed", "into", "them"},
};

class TypingLayoutTest : public TypingCheckTest {};

// A phrase typed into a paragraph of a Type 3 font: the words keep the
// room they had, so the paragraph takes at most one line more.
TEST_F(TypingLayoutTest, AType3ParagraphReflowsAsTightlyAsItWasSet) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  const std::filesystem::path source = dir_ / "type3.pdf";
  writeFile(source, layoutPage(wordLines("F7", 10, 20, 260, 3, kType3Paragraph)));
  ASSERT_TRUE(checkTyping(source, 1, {"bitmap ", "and a longer phrase "})) << "nothing to type into";
  EXPECT_LE(typed_.newPara.size(), typed_.oldPara.size() + 1) << typed_.newText;
  for (const ShownBox& line : typed_.newPara) EXPECT_LE(line.x1 - line.x0, 170) << "a line wider than the column";
  checkUndo(source, 1, {"bitmap ", "and a longer phrase "});
}

// Four words typed into the third paragraph of the left column of a page
// in TrueType fonts: the column's last line moves down into the room below
// it, not over the heading at the top of the right column.
TEST_F(TypingLayoutTest, ALeftColumnGrowsDownBeforeItsTextGoesElsewhere) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  const std::string content =
      arialLines(20, 270, {"The first paragraph of the left", "column runs over three lines", "of plain text."}) +
      arialLines(20, 226, {"A second paragraph follows it", "and ends on its second line."}) +
      arialLines(20, 194, {"The third paragraph is where", "the words are typed, and its", "last line ends here."}) +
      "BT /F9 12 Tf 210 270 Td (Results) Tj ET\n" +
      arialLines(210, 250, {"The right column starts with a", "heading above its first lines", "of text."});
  const std::filesystem::path source = dir_ / "columns.pdf";
  writeFile(source, layoutPage(content));
  ASSERT_TRUE(checkTyping(source, 1, {"The third ", "four words typed here "})) << "nothing to type into";
  EXPECT_GT(typed_.newPara.size(), typed_.oldPara.size()) << "the paragraph took a line more";
  for (const ShownBox& line : typed_.newPara) EXPECT_LT(line.x1, 205) << "a line of the left column went right";
  checkUndo(source, 1, {"The third ", "four words typed here "});
}

}  // namespace
}  // namespace folvo::test
