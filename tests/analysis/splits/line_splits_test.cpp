// Line splits at wide gaps and the paragraph-break passes on hand-made
// pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/lines/layout_line.h"
#include "analysis/splits/line_splits.h"
#include "analysis_fixture.h"

namespace folvo::test {
namespace {

class LineSplitsTest : public AnalysisTest {};

TEST_F(LineSplitsTest, AWideGapSplitsTheLineOnAPageOfColumnsAndInLayout) {
  // Five words, the third after a gap of about 40 units, under two columns
  // of text: split before the third word. On a page of one column the line
  // stays whole (its breaks held), unless in layout.
  const std::string gappy = showAll({{"aa bb", 72, 600}, {"cc dd ee", 140, 600}});
  std::vector<Shown> columnText;
  for (float x : {72.0f, 330.0f})
    for (int i = 0; i < 6; ++i) columnText.push_back({"text of a column here", x, 760 - 12.0f * static_cast<float>(i)});
  const uint32_t split = kDocDefaultFlags | kDocSplitLines;
  ASSERT_TRUE(open({showAll(columnText) + gappy}, 612, 792, "", split));
  TRVPage* columns = analysed();
  ASSERT_NE(galleyHolding(columns, "aa bb"), nullptr);
  EXPECT_EQ(galleyHolding(columns, "aa bb cc"), nullptr);
  EXPECT_NE(galleyHolding(columns, "cc dd ee"), nullptr);
  // Under a paragraph of one column: whole, its line breaks held.
  const std::string above = showAll({{"a paragraph of text above the row", 72, 760}, {"and its second line", 72, 748}});
  ASSERT_TRUE(open({above + gappy}, 612, 792, "", split));
  TRVPage* page = analysed();
  DItem* row = galleyHolding(page, "aa bb cc dd ee");
  ASSERT_NE(row, nullptr) << ::testing::PrintToString(paragraphTexts(page));
  const LayoutLine* line = galleyLastLine(row);
  EXPECT_TRUE(line->flags & kLineHeldBreak);
  ASSERT_TRUE(open({above + gappy}, 612, 792, "", split | kDocLayout));
  page = analysed();
  EXPECT_NE(galleyHolding(page, "aa bb"), nullptr);
  EXPECT_EQ(galleyHolding(page, "aa bb cc"), nullptr);
}

TEST_F(LineSplitsTest, TheSplitPositionFollowsTheMeanCharacterWidth) {
  // Two words in a small size part only past an inch.
  ASSERT_TRUE(open({showAll({{"left", 72, 700}, {"right", 140, 700}})}));
  TRVPage* page = analysed();
  const LayoutLine* line = page->paraInfos->para.first;
  ASSERT_EQ(line->wordCount, 2);
  EXPECT_EQ(gappySplitPosition(page, line), -1);
  ASSERT_TRUE(open({showAll({{"left", 72, 700}, {"right", 170, 700}})}));
  page = analysed();
  EXPECT_EQ(gappySplitPosition(page, page->paraInfos->para.first), 1);
}

TEST_F(LineSplitsTest, NumberedLinesAreParagraphsOfTheirOwn) {
  ASSERT_TRUE(open({showAll({{"1. first step of the list", 72, 700}, {"2. second step of the list", 72, 688},
                             {"3. third step of the list", 72, 676}})}));
  EXPECT_EQ(paragraphTexts(analysed()), (std::vector<std::string>{"1. first step of the list", "2. second step of the list",
                                                                  "3. third step of the list"}));
}

TEST_F(LineSplitsTest, AShortLineEndingASentenceEndsItsParagraph) {
  std::vector<Shown> shown;
  for (int i = 0; i < 4; ++i) shown.push_back({"a long line of running text that fills the column across", 72, 700 - 12.0f * i});
  shown.push_back({"It ends here.", 72, 652});
  shown.push_back({"Another paragraph starts with a capital and runs on", 72, 640});
  ASSERT_TRUE(open({showAll(shown)}));
  const std::vector<std::string> paragraphs = paragraphTexts(analysed());
  ASSERT_EQ(paragraphs.size(), 2u) << ::testing::PrintToString(paragraphs);
  EXPECT_EQ(paragraphs[1], "Another paragraph starts with a capital and runs on");
}

TEST_F(LineSplitsTest, CentredLinesAreIndentedOnBothSides) {
  ASSERT_TRUE(open({showAll({{"a wide line of the centred block", 72, 700}, {"narrower line", 120, 688}})}));
  TRVPage* page = analysed();
  EXPECT_EQ(lineIsCentred(page->paraInfos->para.first), 1);
  // A shorter line flush left is indented on one side only.
  ASSERT_TRUE(open({showAll({{"a wide line of the block", 72, 700}, {"short line", 72, 688}})}));
  page = analysed();
  EXPECT_EQ(lineIsCentred(page->paraInfos->para.first), 0);
}

}  // namespace
}  // namespace folvo::test
