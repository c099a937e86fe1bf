// Tables: the records (spans, fillers, column widths) and the grids found in
// table boxes from text channels and drawn rules, made into table items
// whose cells hold the galleys of their zones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/items/ditem.h"
#include "analysis/lines/layout_line.h"
#include "analysis/tables/table.h"
#include "analysis/tables/table_detect.h"
#include "analysis_fixture.h"
#include "core/ravlin/ravlin.h"

namespace folvo::test {
namespace {

// Some tests build a table by hand on an empty page to check its records; the others draw text
// inside a table box and check the grid the analysis finds there.
class TableTest : public AnalysisTest {
 protected:
  // A table box over the rectangle on every page, then the document.
  TRVPage* analysedWithBox(const std::string& content, const TRVRect& box) {
    // The box is added before the document is opened and analysed, so it is already listed when
    // the analysis looks for tables.
    EXPECT_EQ(trvAddAnnotItem("Tarvel Table Box", "-1", &box, 0), 0);
    // A document that does not open gives a null page, which the callers assert on before they
    // read its table records.
    if (!open({content})) return nullptr;
    return analysed(0);
  }

  // The texts of each row's cells (a cell's galleys' lines joined by '|').
  static std::vector<std::vector<std::string>> cellTexts(DItem* table) {
    // Rows, their cells and the cells' items are linked lists, walked in order, so the result
    // compares directly with a nested list of expected texts.
    std::vector<std::vector<std::string>> rows;
    for (TableRow* row = table->table.rows; row; row = row->next) {
      rows.emplace_back();
      for (TableCell* cell = row->cells; cell; cell = cell->next) {
        // The text is pushed even when it stays empty, so a cell without lines keeps its place and
        // the columns after it do not shift.
        std::string text;
        for (DItem* item = cell->items; item; item = item->next)
          for (int p = 0; p < item->galley.paraCount; ++p)
            for (const LayoutLine* line = item->galley.paras[p]; line; line = line->next)
              text += (text.empty() ? "" : "|") + lineString(line);
        rows.back().push_back(text);
      }
    }
    return rows;
  }
};

// FPRect lists its sides as top, left, bottom, right; the helper takes them as left, bottom,
// right, top, so a call reads as two corners.
FPRect rectOf(float left, float bottom, float right, float top) { return FPRect{top, left, bottom, right}; }

TEST_F(TableTest, SpanningCellsAddFillersBelowThem) {
  TRVPage* page = emptyPage();
  ASSERT_NE(page, nullptr);
  DItem* table = tableCreate(page);
  ASSERT_NE(table, nullptr);
  TableRow* first = tableAddRow(table);
  // The last two arguments are the columns and then the rows spanned: this cell is one column wide
  // and covers rows one to three.
  rowAddCellSpanning(table, first, 1, 3);
  rowAddCellSpanning(table, first, 1, 1);
  TableRow* second = tableAddRow(table);
  // One call leaves two cells in the row: the filler for the cell above comes first, and the new
  // cell lands at index 1.
  ASSERT_NE(rowAddCellSpanning(table, second, 1, 1), nullptr);
  EXPECT_TRUE(cellAt(second, 0)->filler) << "the first row's cell spans into the second";
  EXPECT_FALSE(cellAt(second, 1)->filler);
  TableRow* third = tableAddRow(table);
  ASSERT_NE(rowAddCellSpanning(table, third, 1, 1), nullptr);
  EXPECT_TRUE(cellAt(third, 0)->filler) << "and into the third, its last row";
  TableRow* fourth = tableAddRow(table);
  // The span of three rows was used up by row three, so this cell takes index 0 with no filler
  // before it.
  ASSERT_NE(rowAddCellSpanning(table, fourth, 1, 1), nullptr);
  EXPECT_FALSE(cellAt(fourth, 0)->filler) << "but not past it";
  EXPECT_EQ(tableColumnCount(table), 2) << "fillers are no columns";
  EXPECT_EQ(tableRowCount(table), 4);
  EXPECT_EQ(tableFirstGalley(table), table) << "a table without galleys stands for itself";
  trvPageFreeTables(page);
}

TEST_F(TableTest, HeaderCellSpanningTheRowAddsNoFillers) {
  TRVPage* page = emptyPage();
  ASSERT_NE(page, nullptr);
  DItem* table = tableCreate(page);
  // Three columns wide but one row deep: the span ends within its own row, so nothing reaches down
  // into the body.
  rowAddCellSpanning(table, tableAddRow(table), 3, 1);
  TableRow* body = tableAddRow(table);
  for (int i = 0; i < 3; ++i) rowAddCellSpanning(table, body, 1, 1);
  EXPECT_EQ(body->cellCount, 3);
  for (TableCell* cell = body->cells; cell; cell = cell->next) EXPECT_FALSE(cell->filler);
  EXPECT_EQ(tableColumnCount(table), 3);
  trvPageFreeTables(page);
}

TEST_F(TableTest, ColumnWidthsShareTheSlackOfTheTable) {
  TRVPage* page = emptyPage();
  ASSERT_NE(page, nullptr);
  DItem* table = tableCreate(page);
  // The table is 300 wide but its cells fill only 100 + 120 = 220. The slack of 80 is split
  // evenly, 40 to each column, giving widths of 140 and 160.
  table->rect = rectOf(0, 0, 300, 50);
  TableRow* row = tableAddRow(table);
  const FPRect a = rectOf(0, 0, 100, 20), b = rectOf(100, 0, 220, 20);
  rowAddCell(row, 1, 1, &a, 0, 0);
  rowAddCell(row, 1, 1, &b, 0, 0);
  standardiseColWidths(table);
  EXPECT_FLOAT_EQ(cellAt(row, 0)->rect.left, 0);
  EXPECT_FLOAT_EQ(cellAt(row, 0)->rect.right, 140) << "100 + 80 / 2";
  EXPECT_FLOAT_EQ(cellAt(row, 1)->rect.left, 140);
  EXPECT_FLOAT_EQ(cellAt(row, 1)->rect.right, 300);
  trvPageFreeTables(page);
}

TEST_F(TableTest, BlankChannelsPartTheColumnsOfABox) {
  std::vector<Shown> shown;
  const char* cells[3][3] = {{"Name", "Size", "Colour"}, {"Apple", "Small", "Red"}, {"Melon", "Large", "Green"}};
  // The columns start at x 72, 222 and 372, and no text of the three rows reaches the next start,
  // which leaves two blank channels and so three columns.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) shown.push_back({cells[r][c], 72.0f + 150 * c, 700.0f - 14 * r});
  TRVPage* page = analysedWithBox(showAll(shown), TRVRect{715, 660, 60, 450});
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->tableRecords, nullptr);
  EXPECT_EQ(page->tableRecords->columns, 3);
  EXPECT_EQ(page->tableRecords->rows, 3);
  EXPECT_FALSE(page->tableRecords->ruled);
  // The analysis has found the grid; this call makes the table item from it. Repeated below, it
  // still returns 0 but adds no second table.
  ASSERT_EQ(makeZoneTables(page, 0, -1), 0);
  ASSERT_EQ(tableCount(page), 1);
  const std::vector<std::vector<std::string>> expected = {
      {"Name", "Size", "Colour"}, {"Apple", "Small", "Red"}, {"Melon", "Large", "Green"}};
  EXPECT_EQ(cellTexts(page->tables), expected);
  EXPECT_EQ(makeZoneTables(page, 0, -1), 0);
  EXPECT_EQ(tableCount(page), 1) << "a grid makes its tables once";
  EXPECT_EQ(makeZoneTables(page, 0, 999), 3) << "no such zone";
}

TEST_F(TableTest, AChannelMostRowsCrossIsNoColumn) {
  // The two long lines run across the gap that the third row leaves before x 150. Two rows of
  // three cross it, so the box stays one column.
  const std::vector<Shown> shown = {
      {"Wide text crossing the channel here", 72, 700},
      {"Another long line over the same place", 72, 686},
      {"Left", 72, 672},
      {"Right", 150, 672},
  };
  TRVPage* page = analysedWithBox(showAll(shown), TRVRect{715, 660, 60, 450});
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->tableRecords, nullptr);
  EXPECT_EQ(page->tableRecords->columns, 1);
}

TEST_F(TableTest, ThinDrawnRulesAreColumnLines) {
  std::vector<Shown> shown;
  for (int r = 0; r < 3; ++r) {
    shown.push_back({"Key" + std::to_string(r), 72, 700.0f - 14 * r});
    shown.push_back({"Value" + std::to_string(r), 200, 700.0f - 14 * r});
  }
  // Two columns come out in each case, because the text alone leaves a channel between x 72 and
  // 200. Only the ruled flag tells whether the drawn line or the channel made the split.
  const struct {
    std::string rules;
    bool ruled;
    int columns;
  } cases[] = {
      {"150 660 3 60 re f\n", true, 2},
      {"150 660 3 60 re f\n153 660 3 60 re f\n", true, 2},  // 3 apart: merged into one line
      {"150 660 6 60 re f\n", false, 2},                    // too wide: the text channel decides
  };
  // Boxes stay listed from one case to the next, so each pass first drops those left over;
  // otherwise the later pages would carry more than one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rules);
    while (trvGetRavlin()->annotItems) trvDropAnnotItem();
    TRVPage* page = analysedWithBox(showAll(shown) + c.rules, TRVRect{715, 660, 60, 450});
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->tableRecords, nullptr);
    EXPECT_EQ(page->tableRecords->ruled != 0, c.ruled);
    EXPECT_EQ(page->tableRecords->columns, c.columns);
  }
}

}  // namespace
}  // namespace folvo::test
