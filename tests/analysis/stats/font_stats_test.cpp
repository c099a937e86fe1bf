// The document's font statistics: body size, heading levels, line-spacing
// ratios and the limits of the tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_rec.h"
#include "analysis_fixture.h"

namespace folvo::test {
namespace {

class FontStatsTest : public AnalysisTest {
 protected:
  // Statistics of one page of these strings, sorted.
  TRVDoc* statsOf(const std::vector<Shown>& strings) {
    // Null comes back only when the page cannot be opened, which is why tests assert the pointer
    // before using it. Each call opens a document of its own in doc_, so a test that calls this
    // again must take the new pointer.
    if (!open({showAll(strings)})) return nullptr;
    EXPECT_EQ(trvDocAnalysePages(doc_.get(), 0, 0, nullptr, 0), 0);
    return doc_.get();
  }
  // `lines` lines of three words each, `leading` apart.
  static std::vector<Shown> body(int lines, float size, float leading, const std::string& font = "F1") {
    // Each word is a string of its own, at x 72, 112 and 152, and the lines run down from 700. Ten
    // lines give 30 words, enough to outweigh a single heading word, and strings added at 740 or
    // higher stand clear above them.
    std::vector<Shown> strings;
    for (int i = 0; i < lines; ++i)
      for (int w = 0; w < 3; ++w)
        strings.push_back({"word", 72 + 40.0f * static_cast<float>(w), 700 - leading * static_cast<float>(i), size, font});
    return strings;
  }
};

TEST_F(FontStatsTest, OneSizeIsBodyWithoutHeadings) {
  TRVDoc* doc = statsOf(body(10, 10, 12));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->bodySize, 10);
  // Level 0 marks a font and size that is no heading; headings count from 1.
  for (int i = 0; i < doc->fontStatCount; ++i) EXPECT_EQ(doc->fontStats[i]->level, 0);
}

TEST_F(FontStatsTest, BoldOfTheBodySizeIsAHeading) {
  std::vector<Shown> strings = body(10, 10, 12);
  // Same size as the body, so only the bold font can make it a heading.
  strings.push_back({"Heading", 72, 750, 10, "F2"});
  TRVDoc* doc = statsOf(strings);
  ASSERT_TRUE(doc);
  EXPECT_EQ(fontStatHeadingLevel(doc, 10, "Helvetica-Bold"), 1);
  EXPECT_EQ(fontStatHeadingLevel(doc, 10, "Helvetica"), 0);
}

TEST_F(FontStatsTest, GalleyHeadingWeightIsOneOverItsLevel) {
  std::vector<Shown> strings = body(10, 10, 12);
  strings.push_back({"Heading", 72, 740, 14, "F2"});
  ASSERT_TRUE(open({showAll(strings)}));
  TRVPage* page = analysed();
  ASSERT_TRUE(page);
  int count = 0;
  // The array is allocated for the caller and released below with std::free. The heading comes
  // first because it stands above the body.
  DItem** galleys = trvPageGetGalleys(page, nullptr, &count);
  ASSERT_EQ(count, 2);
  // Level 1 gives 1/1. The body has level 0, for which the weight is 0 and no division takes
  // place.
  EXPECT_EQ(galleyHeadingWeight(galleys[0]), 1.0f);
  EXPECT_EQ(galleyHeadingWeight(galleys[1]), 0.0f);
  std::free(galleys);
}

TEST_F(FontStatsTest, LevelsByBoldAndSize) {
  // 12.9 bold against 13.8: within a point, the bold one leads; 11 against
  // 12.1 plain: more than a point apart, the larger leads.
  std::vector<Shown> strings = body(20, 10, 12);
  // The 60 body words keep 10 as the body size, so all four strings below are larger than the
  // body. A smaller level number is a higher heading, so "leads" means EXPECT_LT here.
  strings.push_back({"Bold", 72, 760, 12.9f, "F2"});
  strings.push_back({"Large", 200, 760, 13.8f, "F1"});
  strings.push_back({"Small", 300, 760, 11, "F1"});
  strings.push_back({"Bigger", 400, 760, 12.1f, "F1"});
  TRVDoc* doc = statsOf(strings);
  ASSERT_TRUE(doc);
  EXPECT_LT(fontStatHeadingLevel(doc, 12.9f, "Helvetica-Bold"), fontStatHeadingLevel(doc, 13.8f, "Helvetica"));
  EXPECT_LT(fontStatHeadingLevel(doc, 12.1f, "Helvetica"), fontStatHeadingLevel(doc, 11, "Helvetica"));
  EXPECT_GT(fontStatHeadingLevel(doc, 11, "Helvetica"), 0);
}

TEST_F(FontStatsTest, SpacingRatios) {
  // Lines 14.4 apart in 12-unit text: 1.2; 42 apart: 3.5, outside 1.2 to 3.
  TRVDoc* doc = statsOf(body(10, 12, 14.4f));
  ASSERT_TRUE(doc);
  EXPECT_FLOAT_EQ(lineSpacingRatio(doc, 12), 1.2f);
  doc = statsOf(body(10, 12, 24));
  // 24 / 12. This case shows that the ratio is measured, since 1.2 is also the answer for spacing
  // out of range.
  EXPECT_FLOAT_EQ(lineSpacingRatio(doc, 12), 2.0f);
  doc = statsOf(body(10, 12, 42));
  EXPECT_FLOAT_EQ(lineSpacingRatio(doc, 12), 1.2f);
  // The page has no text of size 30, so there is no spacing to measure and the default is given.
  EXPECT_FLOAT_EQ(lineSpacingRatio(doc, 30), kDefaultSpacingRatio);
}

TEST_F(FontStatsTest, EachFontAndSizeIsOneStatHoldingAllItsWords) {
  // Runs of one font and size broken by another's: each pair one stat,
  // counted once per word wherever its words stand.
  std::vector<Shown> strings;
  // Each row holds two plain words and one bold word, so the fonts alternate down the page. Six
  // rows make 12 plain and 6 bold.
  for (int i = 0; i < 6; ++i) {
    const float y = 700 - 14.0f * static_cast<float>(i);
    strings.push_back({"plain", 72, y, 10, "F1"});
    strings.push_back({"words", 112, y, 10, "F1"});
    strings.push_back({"bold", 200, y, 12, "F2"});
  }
  TRVDoc* doc = statsOf(strings);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->fontStatCount, 2);
  const int plain = fontStatsFind(doc, 10, "Helvetica");
  const int bold = fontStatsFind(doc, 12, "Helvetica-Bold");
  // A pair that is not found gives -1, which must not be used as an index below.
  ASSERT_GE(plain, 0);
  ASSERT_GE(bold, 0);
  EXPECT_EQ(doc->fontStats[plain]->words, 12);
  EXPECT_EQ(doc->fontStats[bold]->words, 6);
}

TEST_F(FontStatsTest, AThousandStatsAtMost) {
  TRVPage* page = emptyPage();
  ASSERT_TRUE(page);
  WordRec word = {};
  // Sizes 1 to 1001 under one font name are 1001 different pairs, one more than the table holds.
  // Size 1000 takes the last place and 1001 gets none.
  for (int i = 0; i < 1001; ++i) {
    word.size = 1 + static_cast<float>(i);
    fontStatAdd(doc_.get(), &word, page, "Font");
  }
  EXPECT_EQ(doc_->fontStatCount, kFontStatCapacity);
  EXPECT_GE(fontStatsFind(doc_.get(), 1000, "Font"), 0);
  EXPECT_EQ(fontStatsFind(doc_.get(), 1001, "Font"), -1);
  // The word total still counts the word whose pair found no room.
  EXPECT_EQ(doc_->wordTotal, 1001);
}

TEST_F(FontStatsTest, ClearedStatisticsAreGatheredAgain) {
  TRVDoc* doc = statsOf(body(3, 10, 12));
  ASSERT_TRUE(doc);
  // Three lines of three words, so 9. It is read before the clearing, which empties the table; the
  // second analysis must reach the same number, neither doubled nor left at zero.
  const int words = doc->fontStats[0]->words;
  fontStatsClear(doc);
  EXPECT_EQ(doc->fontStatCount, 0);
  EXPECT_EQ(doc->statMap[0], 0);
  ASSERT_EQ(trvDocAnalysePages(doc, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(doc->fontStats[0]->words, words);
}

}  // namespace
}  // namespace folvo::test
