// Column statistics and column flow of hand-made pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/columns/column_flow.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis_fixture.h"

namespace folvo::test {
namespace {

// `lines` lines of five words from (x, top) down.
std::vector<Shown> block(float x, float top, int lines, const std::string& tag) {
  std::vector<Shown> shown;
  // The tag opens every line, so a block can be looked up by its tag. Baselines step down by 12:
  // 19 lines from 700 end at 484.
  for (int i = 0; i < lines; ++i) shown.push_back({tag + " one two three four", x, top - 12.0f * static_cast<float>(i)});
  return shown;
}

class ColumnFlowTest : public AnalysisTest {
 protected:
  TRVPage* pageOf(const std::vector<std::vector<Shown>>& blocks, uint32_t flags = 0) {
    std::vector<Shown> all;
    for (const auto& b : blocks) all.insert(all.end(), b.begin(), b.end());
    // Null when the document did not open, so each test asserts the page before it uses it.
    return open({showAll(all)}, 612, 792, "", flags) ? analysed() : nullptr;
  }
};

TEST_F(ColumnFlowTest, OneColumnHoldsMoreThanNinetyPercentOfTheWords) {
  // 19 lines against 1 beside them: 95 percent in one column.
  TRVPage* page = pageOf({block(72, 700, 19, "main"), block(400, 400, 1, "side")});
  ASSERT_NE(page, nullptr);
  // Set back to unknown so that the answer checked below comes from this call and not from one the
  // analysis may have left.
  page->columnStat = kColumnsUnknown;
  EXPECT_EQ(columnStats(page), 1);
  // 9 lines against 1: exactly 90 percent is not one column.
  page = pageOf({block(72, 700, 9, "main"), block(400, 400, 1, "side")});
  ASSERT_NE(page, nullptr);
  page->columnStat = kColumnsUnknown;
  EXPECT_EQ(columnStats(page), 0);
  // The stored value for "not one column" is 2, while the call returns 0. Here 45 of 50 words,
  // exactly 90 percent, stand in the main block.
  EXPECT_EQ(page->columnStat, 2);
}

TEST_F(ColumnFlowTest, ColumnSortingNumbersGalleysByColumn) {
  // The right block is written first in the content stream, so numbering by stream order would
  // give it 1.
  TRVPage* page = pageOf({block(320, 700, 6, "right"), block(72, 700, 6, "left")}, kDocDefaultFlags | kDocColumnSorting);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(galleyHolding(page, "left")->galley.order, 1);
  EXPECT_EQ(galleyHolding(page, "right")->galley.order, 2);
}

TEST_F(ColumnFlowTest, GalleysOnAVerticalLineRunFromTheTop) {
  TRVPage* page = pageOf({block(72, 500, 3, "lower"), block(72, 700, 3, "upper"), block(320, 700, 3, "aside")});
  ASSERT_NE(page, nullptr);
  int count = 0;
  // x = 100 runs through the two blocks that start at 72 and misses the one at 320. The returned
  // array belongs to the caller, who frees it with std::free.
  DItem** line = galleysOnVerticalLine(page, 100, 0, &count);
  ASSERT_NE(line, nullptr);
  ASSERT_GE(count, 2);
  EXPECT_EQ(line[0], galleyHolding(page, "upper"));
  EXPECT_EQ(line[count - 1], galleyHolding(page, "lower"));
  std::free(line);
}

}  // namespace
}  // namespace folvo::test
