// Galleys: which paragraphs join the galley before them, the limits of a
// galley, lone lines merged into the block below, chain heads and order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/lines/lines.h"
#include "analysis/zones/page_zone.h"
#include "analysis_fixture.h"
#include "core/base/error_status.h"

namespace folvo::test {
namespace {

using Texts = std::vector<std::string>;

class GalleyTest : public AnalysisTest {
 protected:
  // An empty page with its zone 0.
  TRVPage* zonedPage(uint32_t flags = 0) {
    TRVPage* page = emptyPage(flags);
    if (page) {
      EXPECT_EQ(zoneCreate(page, &page->analysisBox, 0, 0), 0);
    }
    return page;
  }
  // One paragraph of one line holding `word`, closed into the galleys.
  void paragraph(TRVPage* page, WordRec* word) {
    ASSERT_TRUE(createNewLine(page, word));
    ASSERT_EQ(flushLineChain(page), 0) << trvGetErrorMsg();
  }
  HandWords words_;
};

TEST_F(GalleyTest, ScoreAboveHalfJoins) {
  // The galley's line is 12 high (7 lines: 84): a gap of 41 scores above
  // 0.5, 42 exactly 0.5, 84 passes the gap test with a score of 0.
  struct Row {
    float gap;
    int galleys;
  } rows[] = {{41, 1}, {42, 2}, {84, 2}, {0, 1}};
  for (const Row& row : rows) {
    TRVPage* page = zonedPage();
    ASSERT_TRUE(page);
    paragraph(page, words_.add(u"Above", 100, 700, 200));
    paragraph(page, words_.add(u"Below", 100, 688 - row.gap, 200));
    EXPECT_EQ(page->galleys->count, row.galleys) << row.gap;
  }
}

TEST_F(GalleyTest, LayoutAndTabTableMakeAGalleyOfEachParagraph) {
  for (uint32_t flag : {kDocLayout, kDocTabTable}) {
    TRVPage* page = zonedPage(kDocDefaultFlags | flag);
    ASSERT_TRUE(page);
    paragraph(page, words_.add(u"Above", 100, 700, 200));
    paragraph(page, words_.add(u"Below", 100, 688, 200));
    EXPECT_EQ(page->galleys->count, 2) << flag;
  }
}

TEST_F(GalleyTest, AnotherZoneStartsAGalley) {
  TRVPage* page = zonedPage();
  ASSERT_TRUE(page);
  const FPRect frame = {695, 50, 600, 400};
  ASSERT_EQ(zoneCreate(page, &frame, 3, kZoneSynthetic), 0);
  paragraph(page, words_.add(u"Above", 100, 700, 200));
  paragraph(page, words_.add(u"Below", 100, 688, 200));
  EXPECT_EQ(page->galleys->count, 2);
}

TEST_F(GalleyTest, LoneLineMergesWithTheBlockBelow) {
  // With "Article Sorting" a narrow line between two blocks of the same
  // text stays a galley of its own; the merge puts the block below into it.
  TRVPage* page = zonedPage(kDocDefaultFlags | kDocArticleSorting);
  ASSERT_TRUE(page);
  auto block = [&](float baseline) {
    ASSERT_TRUE(createNewLine(page, words_.add(u"Block", 100, baseline, 300)));
    ASSERT_TRUE(createNewLine(page, words_.add(u"block", 100, baseline - 12, 300)));
    ASSERT_EQ(flushLineChain(page), 0);
  };
  block(700);
  paragraph(page, words_.add(u"Lone", 100, 620, 100));
  block(605);
  ASSERT_EQ(page->galleys->count, 3);
  ASSERT_EQ(mergeLoneGalleys(page), 0);
  ASSERT_EQ(page->galleys->count, 2);
  EXPECT_EQ(page->galleys->items[1]->galley.paraCount, 2);
  EXPECT_EQ(page->galleys->items[1]->galley.index, 1);
  EXPECT_EQ(page->galleys->sortedCount, 2);
}

TEST_F(GalleyTest, NinetyNineParagraphsAtMost) {
  // 100 lines, each a paragraph of its own (a pilcrow starts each).
  std::vector<Shown> strings;
  for (int i = 0; i < 100; ++i) strings.push_back({"\\266para", 72, 770 - 7.0f * static_cast<float>(i), 5});
  ASSERT_TRUE(open({showAll(strings)}));
  TRVPage* page = analysed();
  int count = 0;
  DItem** galleys = trvPageGetGalleys(page, nullptr, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(galleys[0]->galley.paraCount, kGalleyParaCapacity);
  EXPECT_EQ(galleys[1]->galley.paraCount, 1);
  std::free(galleys);
}

TEST_F(GalleyTest, PageWithoutGalleys) {
  ASSERT_TRUE(open({"0 0 m 10 10 l S"}));
  TRVPage* page = trvDocGetPage(doc_.get(), 0);
  int count = 5;
  trvClearError();
  EXPECT_EQ(trvPageGetGalleys(page, nullptr, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(trvGetError(), 0);
}

TEST_F(GalleyTest, AbsorbedInitialIsNoChainHead) {
  const std::vector<Shown> strings = {
      {"T", 72, 662, 40},          {"he first line", 98, 690}, {"the second one", 98, 678},
      {"the third line", 98, 666}, {"and under it", 72, 654},
  };
  ASSERT_TRUE(open({showAll(strings)}));
  TRVPage* page = analysed();
  const GalleyInfo* info = page->galleys;
  ASSERT_EQ(info->count, 2);
  EXPECT_EQ(info->sortedCount, 1);
  EXPECT_EQ(info->sorted[0], info->items[1]);
  removeAbsorbedParagraphs(page);
  EXPECT_EQ(info->items[0]->galley.paraCount, 0);
}

TEST_F(GalleyTest, GalleysOfColumnsReadDownEachColumn) {
  // Two columns of two paragraphs under a title over the first.
  std::vector<Shown> strings = {{"Title over the first column", 72, 740, 14}};
  const float columns[] = {72, 330};
  for (float left : columns)
    for (int p = 0; p < 2; ++p)
      for (int line = 0; line < 3; ++line)
        strings.push_back({left == 72 ? "left column text" : "right column text", left + (line == 0 ? 10.0f : 0.0f),
                           700 - 60.0f * static_cast<float>(p) - 12.0f * static_cast<float>(line)});
  ASSERT_TRUE(open({showAll(strings)}));
  const std::vector<std::string> paragraphs = paragraphTexts(analysed());
  ASSERT_EQ(paragraphs.size(), 5u);
  EXPECT_EQ(paragraphs[0], "Title over the first column");
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(paragraphs[static_cast<std::size_t>(i)].substr(0, 4), "left");
  for (int i = 3; i <= 4; ++i) EXPECT_EQ(paragraphs[static_cast<std::size_t>(i)].substr(0, 5), "right");
}

TEST_F(GalleyTest, Alignment) {
  std::vector<Shown> centred = {{"a short line", 250, 700}, {"a much longer centred line", 220, 688},
                                {"short again", 252, 676}};
  ASSERT_TRUE(open({showAll(centred)}));
  TRVPage* page = analysed();
  ASSERT_EQ(page->galleys->count, 1);
  EXPECT_EQ(galleyAlignment(page->galleys->items[0]), 1);
}

}  // namespace
}  // namespace folvo::test
