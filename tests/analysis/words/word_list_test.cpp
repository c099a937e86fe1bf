// The word list of hand-made pages: words cut at spaces and joined across
// shown strings, their boxes, the filters of the list and its order, the
// colours of their text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/words/word_list.h"
#include "analysis_fixture.h"
#include "support/growth.h"
#include "core/ravlin/ravlin.h"
#include "doc/colour/colour_record.h"

namespace folvo::test {
namespace {

using Words = std::vector<std::string>;

class WordListTest : public AnalysisTest {
 protected:
  Words wordsOf(const std::string& content, uint32_t flags = 0, const std::string& pageEntries = "") {
    if (!open({content}, 612, 792, pageEntries, flags)) return {};
    TRVPage* page = analysed();
    return page ? pageWords(page) : Words{};
  }
};

TEST_F(WordListTest, CutAtSpacesAndJoinedAcrossStrings) {
  // Kerning inside a TJ array and a string drawn right where the one before
  // ended keep one word; a space, a wide TJ move or a gap part words.
  const std::string content =
      "BT /F1 10 Tf 72 700 Td (Hello world) Tj ET\n"
      "BT /F1 10 Tf 72 680 Td [(Ke) 20 (rned) -600 (apart)] TJ ET\n"
      "BT /F1 10 Tf 72 660 Td (Con) Tj (tinued) Tj ( next) Tj ET\n";
  EXPECT_EQ(wordsOf(content), (Words{"Hello", "world", "Kerned", "apart", "Continued", "next"}));
}

TEST_F(WordListTest, BoxesSpanTheGlyphs) {
  ASSERT_TRUE(open({showAll({{"Hi", 100, 500, 20}})}));
  TRVPage* page = analysed();
  ASSERT_EQ(page->wordCount, 1);
  const FPRect& box = page->words[0].box;
  // Helvetica H 722 and i 222 units wide; the box runs from the font's
  // descent to one em above the baseline.
  EXPECT_NEAR(box.left, 100, 0.01);
  EXPECT_NEAR(box.right, 100 + 0.944f * 20, 0.01);
  EXPECT_NEAR(box.top, 520, 0.01);
  EXPECT_LT(box.bottom, 500);
  EXPECT_EQ(page->words[0].size, 20);
}

TEST_F(WordListTest, SmallestSizeKept) {
  // MinFontSize 40 keeps words of 4.0 units and drops 3.9.
  EXPECT_EQ(wordsOf(showAll({{"kept", 72, 700, 4.0f}, {"dropped", 72, 600, 3.9f}})), (Words{"kept"}));
}

TEST_F(WordListTest, ShareInsideTheAnalysisBox) {
  // The crop box ends at x 100; a word 10 wide keeps 60 percent inside at
  // x 94 and is dropped there, kept at x 93.9.
  const std::string crop = "/CropBox [0 0 100 792]";
  EXPECT_EQ(wordsOf(showAll({{"l", 93, 700, 10}}), 0, crop).size(), 1u);
  Words words = wordsOf(showAll({{"ll", 98.888f, 700, 10}}), 0, crop);  // 4.444 wide: 25 percent inside
  EXPECT_TRUE(words.empty());
}

TEST_F(WordListTest, OverprintRemovedWhenAsked) {
  const std::string content = showAll({{"bold", 72, 700}, {"bold", 72.2f, 700}, {"other", 72, 650}});
  EXPECT_EQ(wordsOf(content), (Words{"bold", "other"}));
  EXPECT_EQ(wordsOf(content, kDocDefaultFlags & ~kDocRemoveOverprint), (Words{"bold", "bold", "other"}));
}

TEST_F(WordListTest, TextDrawnBackOverItselfIsAnotherWord) {
  // "twice" shown, the pen moved back to its start and shown again in one
  // string (as runs of one font and paint are joined into one), and a word
  // whose letters a tight spacing pulls back by more than a fifth of the em
  // but not to the start of the letter before: the copy is a word of its
  // own, which the overprint removal drops; the tight word stays whole.
  const std::string content = "BT /F1 10 Tf 72 700 Td [(twice) 2278 (twice)] TJ ET\n"
                              "BT /F1 10 Tf -2.1 Tc 72 680 Td (tight) Tj ET\n";
  EXPECT_EQ(wordsOf(content), (Words{"twice", "tight"}));
  EXPECT_EQ(wordsOf(content, kDocDefaultFlags & ~kDocRemoveOverprint), (Words{"twice", "twice", "tight"}));
}

TEST_F(WordListTest, OverprintRemovalComparesNeighboursOnly) {
  // Rows of words that share their tops, and columns that share their left
  // edges, each word drawn twice: the removal keeps one of each and its
  // work grows with the words, not with the pairs of a row or a column.
  auto grid = [](int side) {
    std::vector<Shown> shown;
    for (int row = 0; row < side; ++row)
      for (int column = 0; column < side; ++column)
        for (float shift : {0.0f, 0.3f})
          shown.push_back({"w" + std::to_string(column), 10 + 12.0f * static_cast<float>(column) + shift,
                           780 - 6.0f * static_cast<float>(row), 4});
    return showAll(shown);
  };
  expectLinearGrowth(25, [&](int n) {
    const int side = static_cast<int>(std::lround(std::sqrt(n * 8.0)));
    ASSERT_TRUE(open({grid(side)}, 2000, 2000));
    TRVPage* page = trvDocGetPage(doc_.get(), 0);
    ASSERT_EQ(trvDocGatherPageStats(doc_.get(), 0), 0);
    ASSERT_EQ(wordListBuild(page, 0), 0);
    EXPECT_EQ(page->wordCount, side * side);
    doc_.reset();
  });
}

TEST_F(WordListTest, StatisticsWordsWithoutTextAreTheSameWords) {
  // A page read for its statistics alone gets its words without their
  // text: the same words (pieces joined across strings and fonts, cut at
  // spaces and gaps, an accent drawn over its letter) in the same places.
  const std::string content =
      "BT /F1 10 Tf 72 700 Td (Hello world) Tj ET\n"
      "BT /F1 10 Tf 72 680 Td [(Ke) 20 (rned) -600 (apart)] TJ ET\n"
      "BT /F1 10 Tf 72 660 Td (Con) Tj /F1 12 Tf (tinued) Tj ( next) Tj ET\n"
      "BT /F1 10 Tf 72 640 Td -4.4 Tc (caf) Tj 0 Tc (e\264) Tj ET\n";
  ASSERT_TRUE(open({content}));
  TRVPage* page = trvDocGetPage(doc_.get(), 0);
  ASSERT_NE(page, nullptr);
  wordListFree(page);
  ASSERT_EQ(wordListBuild(page, 1), 0);
  const std::vector<WordRec> withText(page->words, page->words + page->wordCount);
  wordListFree(page);
  ASSERT_EQ(wordListBuild(page, 1, 0), 0);
  ASSERT_EQ(page->wordCount, static_cast<int32_t>(withText.size()));
  EXPECT_EQ(page->wordCount, 8);
  for (int32_t i = 0; i < page->wordCount; ++i) {
    const WordRec& word = page->words[i];
    const WordRec& expected = withText[static_cast<std::size_t>(i)];
    EXPECT_EQ(word.text, nullptr);
    EXPECT_NE(expected.text, nullptr);
    EXPECT_EQ(word.node, expected.node);
    EXPECT_EQ(word.firstGlyph, expected.firstGlyph);
    EXPECT_EQ(word.endGlyph, expected.endGlyph);
    EXPECT_EQ(word.fragments, expected.fragments);
    EXPECT_EQ(word.font, expected.font);
    EXPECT_EQ(word.size, expected.size);
    EXPECT_EQ(std::memcmp(&word.quad, &expected.quad, sizeof word.quad), 0);
  }
}

TEST_F(WordListTest, OverprintRemovalTakesWordsFarOffThePage) {
  // Words moved to the ends of the number range (a hostile file's huge text
  // moves) and one without a size: looked up without overflow, the far-off
  // pair read as one word.
  WordRec words[5] = {};
  char16_t text[] = u"far";
  const float spots[5][2] = {{-4e30f, -4e30f}, {-4e30f, -4e30f}, {4e30f, 4e30f}, {1e20f, -1e20f}, {100, 100}};
  for (int i = 0; i < 5; ++i) {
    const float x = spots[i][0], y = spots[i][1];
    words[i].box = FPRect{y + 10, x, y, x + 20};  // top, left, bottom, right
    words[i].size = i == 4 ? 0 : 10;
    words[i].text = text;
  }
  TRVPage page{};
  page.words = words;
  page.wordCount = 5;
  EXPECT_EQ(removeOverprint(&page), 0);
  EXPECT_EQ(page.wordCount, 4);
}

TEST_F(WordListTest, AccentDrawnOverALetterComposes) {
  // An acute (Windows code 0xB4) drawn back over the "e" before it, in the
  // same shown string (a negative character spacing pulls it back) and in
  // one of its own.
  EXPECT_EQ(wordsOf("BT /F1 10 Tf -3 Tc 72 700 Td (cafe\\264) Tj ET"), (Words{"caf\xC3\xA9"}));
  if (!open({"BT /F1 10 Tf 72 700 Td [(cafe) 556 (\\264)] TJ ET"})) return;
  EXPECT_EQ(galleyTexts(analysed()), (Words{"caf\xC3\xA9"}));
}

TEST_F(WordListTest, LigaturesSplitWithUnicode) {
  const std::string content = showAll({{"\\001nd", 72, 700, 10, "F4"}});
  EXPECT_EQ(wordsOf(content), (Words{"find"}));
  // Without it the glyph stays one character (of the font's encoding).
  ASSERT_TRUE(open({content}, 612, 792, "", kDocDefaultFlags & ~kDocUnicode));
  TRVPage* page = analysed();
  ASSERT_EQ(page->wordCount, 1);
  EXPECT_EQ(std::u16string(page->words[0].text).size(), 3u);
}

TEST_F(WordListTest, WidgetTextIsNoWord) {
  const std::string widget =
      "/Annots [<< /Type /Annot /Subtype /Widget /FT /Tx /Rect [72 600 200 620] /F 4 "
      "/AP << /N 20 0 R >> >>]";
  if (!open({showAll({{"page", 72, 700}})}, 612, 792, widget)) return;
  EXPECT_EQ(pageWords(analysed()), (Words{"page"}));
}

TEST_F(WordListTest, SortedByPositionWhenAsked) {
  const std::string content = showAll({{"second", 72, 600}, {"right", 150, 700}, {"left", 72, 700}});
  EXPECT_EQ(wordsOf(content), (Words{"second", "right", "left"}));
  EXPECT_EQ(wordsOf(content, kDocDefaultFlags | kDocXYSorting), (Words{"left", "right", "second"}));
}

TEST(AccentTable, ComposesOnlyWithItsOwnAccent) {
  struct Row {
    int base, accent, composed;
  } rows[] = {
      {'e', 0xB4, 0xE9},   {0xB4, 'e', 0xE9},    {'o', 0x7E, 0xF5},  {'O', 0x303, 0xD5}, {'n', 0x7E, 0xF1},
      {'o', 0x5E, 0xF4},   {'o', 0x302, 0xF4},   {'z', 0x7E, 0},     {'z', 0x2D9, 0x17C}, {0x131, 0x60, 0xEC},
      {0x131, 0xA8, 0xEF}, {'c', 0xB8, 0xE7},   {'u', 0x2DD, 0x171},  {'x', 0xB4, 0},     {'a', 'b', 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(composeAccent(row.base, row.accent), row.composed) << std::hex << row.base << " " << row.accent;
  EXPECT_TRUE(isAccentChar(0x301));
  EXPECT_TRUE(isAccentChar(0xA8));
  EXPECT_FALSE(isAccentChar('a'));
}

TEST_F(WordListTest, TextColoursAsComponentsAndRgbNearWhiteDarkened) {
  const std::string content =
      "BT /F1 10 Tf 1 0 0 rg 72 700 Td (red) Tj ET\n"
      "BT /F1 10 Tf 0.9 0.8 0.95 rg 72 680 Td (pale) Tj ET\n"
      "BT /F1 10 Tf 0.1 0.2 0.1 0.1 k 72 660 Td (cmyk) Tj ET\n"
      "BT /F1 10 Tf 0.9 g 72 640 Td (grey) Tj ET\n";
  ASSERT_TRUE(open({content}));
  TRVPage* page = analysed();
  ASSERT_EQ(page->wordCount, 4);
  const struct {
    int count;
    uint32_t rgb, clamped;
  } rows[] = {{3, 0xFF0000, 0xFF0000}, {3, 0xE6CCF2, 0xBFBFBF}, {4, 0xCCB3CC, 0x808080}, {1, 0xE6E6E6, 0xBFBFBF}};
  for (int i = 0; i < 4; ++i) {
    VisObj* node = page->words[i].node;
    FPColour components{};
    EXPECT_EQ(textColourComponents(page->pdfPage, node, &components, 0), rows[i].count) << i;
    EXPECT_EQ(getTextColourRGB(page->pdfPage, node, 0), rows[i].rgb) << i;
    EXPECT_EQ(getTextColourRGB(page->pdfPage, node, 1), rows[i].clamped) << i;
  }
}

}  // namespace
}  // namespace folvo::test
