// A page as one table of tab stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/tables/table.h"
#include "analysis_fixture.h"

namespace folvo::test {
namespace {

class TabTableTest : public AnalysisTest {};

TEST_F(TabTableTest, LeftEdgesWithinFivePercentShareAColumnAndBlankBandsAddRows) {
  // Two rows of two items; the second row's left item 20 units (3 percent
  // of the page) right of the first's; then a little less than three item
  // heights (12.07, 10-point Helvetica) of blank space before a last row.
  ASSERT_TRUE(open({showAll({{"one", 72, 700}, {"two", 300, 700}, {"three", 92, 680}, {"four", 300, 680},
                             {"five", 72, 631.8f}})},
                   612, 792, "", kDocDefaultFlags | kDocTabTable));
  TRVPage* page = analysed();
  ASSERT_EQ(page->galleys->count, 5);
  ASSERT_EQ(tabTableBuild(page, 0), 0);
  DItem* table = page->tables;
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(tableColumnCount(table), 2);
  // Rows: one/two, three/four, two empty rows for the gap, five.
  EXPECT_EQ(tableRowCount(table), 5);
  EXPECT_EQ(cellAt(rowAt(table, 1), 0)->items, galleyHolding(page, "three"));
  EXPECT_EQ(rowAt(table, 2)->cellCount, 0);
  TRVRect rect;
  trvItemGetRect(galleyHolding(page, "five"), &rect);
  EXPECT_FLOAT_EQ(rect.left, 72);
}

}  // namespace
}  // namespace folvo::test
