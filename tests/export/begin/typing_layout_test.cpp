// Typing into pages whose layout an edit used to wreck (the fixtures of
// tests/fixtures/typing): paragraphs set in Type 3 fonts whose glyph space
// is not a thousandth of text space, a left column with room below it
// beside a right column opened by a heading, the middle of three columns,
// the two columns on a page turned a quarter, and a scan's recognised text
// on a page turned three quarters. Each paragraph re-flows as tightly as
// it was set, and a column keeps its lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "begin/typing_check.h"
#include "support/typing_fixtures.h"

namespace folvo::test {
namespace {

struct Type3Case {
  const char* name;
  const char* after;
};

// F7: glyph space a hundredth, no blank; F8: glyph space 0.002, a blank.
constexpr Type3Case kType3Cases[] = {
    {"bitmap font without a blank", "bitmap "},
    {"font of another glyph space", "another "},
};

class TypingLayoutTest : public TypingCheckTest {
 protected:
  // The typed paragraph's words in the saved page, as poppler reads them.
  OraclePage typedWords() const { return wordsIn(pageWordBoxes(dir_ / "typed.pdf", 1), typed_.newPara); }
};

// A phrase typed into a paragraph of a Type 3 font: every glyph advances
// by its width in /Widths through the FontMatrix (poppler's word boxes are
// the sums of the letters' widths), blanks stay a quarter em, and the
// paragraph takes at most one line more, within its column.
TEST_F(TypingLayoutTest, AType3ParagraphReflowsAsTightlyAsItWasSet) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  const std::filesystem::path source = typingFixture("type3-paragraphs.pdf");
  for (const Type3Case& c : kType3Cases) {
    SCOPED_TRACE(c.name);
    const Typing typing = {c.after, "and a longer phrase "};
    ASSERT_TRUE(checkTyping(source, 1, typing)) << "nothing to type into";
    EXPECT_EQ(typed_.fontKind, "Type 3");
    EXPECT_LE(typed_.newPara.size(), typed_.oldPara.size() + 1) << typed_.newText;
    for (const ShownBox& line : typed_.newPara) EXPECT_LE(line.x1, 192) << "a line wider than the column";
    const OraclePage words = typedWords();
    ASSERT_GE(words.size(), 10u);
    for (std::size_t i = 0; i < words.size(); ++i) {
      EXPECT_NEAR(words[i].xMax - words[i].xMin, type3WordWidth(words[i].text), 0.05) << words[i].text;
      if (i == 0 || std::fabs(words[i].yMin - words[i - 1].yMin) > 1) continue;
      const float gap = words[i].xMin - words[i - 1].xMax;
      EXPECT_TRUE(gap > 1.5f && gap < 6) << "a gap of " << gap << " before " << words[i].text;
    }
    checkUndo(source, 1, typing);
  }
}

struct ColumnCase {
  const char* file;
  const char* after;
  const char* text;
  float left, right;  // the column as shown, in points
};

// Each paragraph grows by a line: the column's lines move down into the
// room below it, none of them to another column or over a heading there
// (the check holds every word outside the column in place).
constexpr ColumnCase kColumnCases[] = {
    {"two-columns.pdf", "The third ", "four words typed here ", 19, 191},
    {"three-columns.pdf", "The third ", "four words typed here ", 23, 195},
    {"three-columns.pdf", "holds ", "a few more words of its own ", 220, 392},
    {"turned-columns.pdf", "The third ", "four words typed here ", 19, 191},
};

TEST_F(TypingLayoutTest, AColumnGrowsDownBeforeItsTextGoesElsewhere) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  for (const ColumnCase& c : kColumnCases) {
    SCOPED_TRACE(std::string(c.file) + " after " + c.after);
    const std::filesystem::path source = typingFixture(c.file);
    const Typing typing = {c.after, c.text};
    ASSERT_TRUE(checkTyping(source, 1, typing)) << "nothing to type into";
    EXPECT_GE(typed_.columns, 2);
    EXPECT_GT(typed_.newPara.size(), typed_.oldPara.size()) << "the paragraph took a line more";
    for (const ShownBox& line : typed_.newPara) EXPECT_TRUE(line.x0 >= c.left - 1 && line.x1 <= c.right + 1);
    for (const OracleWord& word : typedWords()) EXPECT_TRUE(word.xMin >= c.left && word.xMax <= c.right) << word.text;
    checkUndo(source, 1, typing);
  }
}

// A scanned page turned three quarters, its recognised text invisible
// over the picture, a word to each matrix and drifting down along its
// lines: the paragraph typed into runs on down the page as it is shown,
// and nothing draws anew but the typed words (the recognised text stays
// invisible wherever the re-flow puts it).
TEST_F(TypingLayoutTest, TypingIntoAScansRecognisedTextDrawsOnlyTheTypedWords) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  const std::filesystem::path source = typingFixture("scanned-turned.pdf");
  const Typing typing = {"picture ", "zebra quokka "};
  ASSERT_TRUE(checkTyping(source, 1, typing)) << "nothing to type into";
  EXPECT_EQ(typed_.turns, 3);
  ASSERT_GE(typed_.newPara.size(), 3u);
  for (std::size_t i = 1; i < typed_.newPara.size(); ++i)
    EXPECT_GT(typed_.newPara[i].y0, typed_.newPara[i - 1].y0 + 5) << "line " << i << " below the one before";
  std::vector<ShownBox> typedBoxes;
  for (const OracleWord& word : pageWordBoxes(dir_ / "typed.pdf", 1))
    if (word.text == "zebra" || word.text == "quokka")
      typedBoxes.push_back({word.xMin, word.yMin, word.xMax, word.yMax});
  ASSERT_EQ(typedBoxes.size(), 2u);
  EXPECT_EQ(comparePixels(pagePicture(dir_ / "rewritten.pdf", 1, dir_ / "r.ppm"),
                          pagePicture(dir_ / "typed.pdf", 1, dir_ / "t.ppm"), typedBoxes),
            "");
  checkUndo(source, 1, typing);
}

}  // namespace
}  // namespace folvo::test
