// Word joining: words that continue a line, superscripts and subscripts,
// large initials, and the limits of a line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/lines/layout_line.h"
#include "analysis/words/word_rec.h"
#include "analysis_fixture.h"

namespace folvo::test {
namespace {

using Texts = std::vector<std::string>;

class WordJoinTest : public AnalysisTest {
 protected:
  Texts galleysOf(const std::vector<Shown>& strings, uint32_t flags = 0) {
    if (!open({showAll(strings)}, 612, 792, "", flags)) return {};
    return galleyTexts(analysed());
  }
  const WordRec* word(const std::string& text) {
    TRVPage* page = doc_ ? trvDocGetPage(doc_.get(), 0) : nullptr;
    for (int32_t i = 0; page && i < page->wordCount; ++i)
      if (wordText(&page->words[i]) == text) return &page->words[i];
    return nullptr;
  }
};

TEST_F(WordJoinTest, FontSizeDiff) {
  // With "Article Sorting" the height of the word does not matter: sizes
  // 20 apart join, 21 apart do not.
  const uint32_t flags = kDocDefaultFlags | kDocArticleSorting;
  EXPECT_EQ(galleysOf({{"small", 72, 700, 10}, {"BIG", 105, 700, 30}}, flags), (Texts{"small BIG"}));
  Texts apart = galleysOf({{"small", 72, 700, 10}, {"BIG", 105, 700, 31}}, flags);
  EXPECT_NE(apart, (Texts{"small BIG"}));
}

TEST_F(WordJoinTest, RaisedDigitIsASuperscript) {
  // "mx" in 10-unit text with a 6-unit "2" raised 3 units right after it.
  // (A line of one character followed by a word within its height would be
  // read as a large initial.)
  EXPECT_EQ(galleysOf({{"mx", 72, 700, 10}, {"2", 85.33f, 703, 6}, {"and", 95, 700, 10}}), (Texts{"mx2 and"}));
  ASSERT_TRUE(word("2"));
  EXPECT_EQ(word("2")->mark, kWordSuperscript);
  EXPECT_EQ(word("mx")->mark, 0);
}

TEST_F(WordJoinTest, LoweredDigitIsASubscript) {
  EXPECT_EQ(galleysOf({{"H", 72, 700, 10}, {"2", 79.3f, 698, 6}, {"O", 83, 700, 10}}), (Texts{"H2O"}));
  ASSERT_TRUE(word("2"));
  EXPECT_EQ(word("2")->mark, kWordSubscript);
}

TEST_F(WordJoinTest, LargeInitialJoinsItsLine) {
  // A 40-unit "T" beside three 10-unit lines; the fourth runs under it.
  const std::vector<Shown> strings = {
      {"T", 72, 662, 40},          {"he first line", 98, 690}, {"the second one", 98, 678},
      {"the third line", 98, 666}, {"and under it", 72, 654},
  };
  const Texts texts = galleysOf(strings);
  ASSERT_FALSE(texts.empty());
  bool found = false;
  for (const std::string& text : texts)
    found = found || text == "The first line|the second one|the third line|and under it";
  EXPECT_TRUE(found) << ::testing::PrintToString(texts);
  // The galley the initial stood in holds nothing left to write: it takes
  // no heading's role for its size.
  int count = 0;
  DItem** galleys = trvPageGetGalleys(trvDocGetPage(doc_.get(), 0), nullptr, &count);
  for (int i = 0; i < count; ++i) {
    bool empty = true;
    for (int p = 0; p < galleys[i]->galley.paraCount; ++p)
      for (const LayoutLine* line = galleys[i]->galley.paras[p]; line; line = line->next)
        empty = empty && (line->flags & kLineAbsorbed);
    if (empty) EXPECT_NE(galleys[i]->role, dItemRoleByName("Headline")) << "galley " << i;
  }
  std::free(galleys);
}

TEST_F(WordJoinTest, LineTakesFewerThan119Words) {
  std::vector<Shown> strings;
  for (int i = 0; i < 125; ++i) strings.push_back({"w", 10 + 4.5f * static_cast<float>(i), 700, 5});
  if (!open({showAll(strings)}, 612 * 2, 792)) return;
  TRVPage* page = analysed();
  int count = 0;
  DItem** galleys = trvPageGetGalleys(page, nullptr, &count);
  ASSERT_GE(count, 1);
  EXPECT_EQ(galleys[0]->galley.paras[0]->wordCount, 119);
  std::free(galleys);
}

}  // namespace
}  // namespace folvo::test
