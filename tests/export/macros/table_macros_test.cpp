// The table macros over the table, row and cell a page is writing, COUNTER,
// the arithmetic macros and SECTION.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/tables/table.h"
#include "export/macro/srep.h"
#include "export_record.h"

namespace folvo::test {
namespace {

class TableMacros : public ExportRecordTest {
 protected:
  void SetUp() override {
    ExportRecordTest::SetUp();
    doc_ = std::make_unique<TRVDoc>();
    page_ = std::make_unique<TRVPage>();
    pages_[0] = page_.get();
    doc_->pages = pages_;
    doc_->pageCount = 1;
    doc_->currentPage = 0;
    // CELLWIDTH divides by twice this size, so the widths expected below depend on it.
    doc_->bodySize = 12;
    page_->doc = doc_.get();
    trvSetActiveDoc(doc_.get());
  }
  void TearDown() override {
    // The tables go while their page still exists, and the active document is cleared before the
    // fixture's members are destroyed, so the record keeps no pointer to a dead document.
    trvPageFreeTables(page_.get());
    trvSetActiveDoc(nullptr);
    ExportRecordTest::TearDown();
  }

  // The expansion, or "error <code>: <message>".
  std::string expanded(const std::u16string& text) {
    std::u16string out(256, u'#');
    int length = 256;
    const int rc = srepExpand(trvGetRavlin()->srep, out.data(), &length, text.c_str(), nullptr);
    if (rc != 0) return "error " + std::to_string(rc) + ": " + trvGetErrorMsg();
    return utf8(out.substr(0, static_cast<std::size_t>(length)));
  }

  // A table of one row being written: a 120-point cell spanning three
  // columns, then an empty one; the first is current.
  TableCell* writing() {
    DItem* table = tableCreate(page_.get());
    table->rect = FPRect{100, 50, 0, 400};
    TableRow* row = tableAddRow(table);
    // The second and fourth numbers are the left and right edges: the wide cell runs from 50 to
    // 170, which is 120 points, and the narrow one from 170 to 230, which is 60.
    const FPRect wide = {100, 50, 80, 170}, narrow = {100, 170, 80, 230};
    TableCell* cell = rowAddCell(row, 3, 1, &wide, 0, 0);
    rowAddCell(row, 1, 1, &narrow, 0, 0);
    // The macros follow a chain from the page's outputTable to its current row and that row's
    // current cell, so each link has to be set. The row and cell numbers count from 1.
    table->table.currentRow = row;
    table->table.currentRowNumber = 1;
    row->currentCell = cell;
    row->currentCellNumber = 1;
    page_->outputTable = table;
    return cell;
  }

  std::unique_ptr<TRVDoc> doc_;
  std::unique_ptr<TRVPage> page_;
  TRVPage* pages_[1] = {};
};

TEST_F(TableMacros, DescribeTheCellBeingWritten) {
  writing();
  // NUMCOLS adds up the spans, 3 + 1. COLRIGHT measures from the table's left edge: 170 - 50 is
  // 120 points, times 20 by default for 2400, or times its argument 2 for 240. With a row span of
  // 1, ISROWSPAN writes neither of its texts.
  const struct {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"[COLSPANCHAR &]", "&&&"},
      {u"[CELLWIDTH]", "10"},  // (120 less the 60-point cell its span covers) x 4 / (12 x 2)
      {u"<[ISROWSPAN a b]>", "<>"},
      {u"[ISEMPTYCELL 'empty\\;' x]", "empty;"},
      {u"[ISTABBORDER yes no]", "no"},
      {u"[ISINTABLE in out]", "in"},
      {u"[ROWINDEX],[COLINDEX],[NUMROWS],[NUMCOLS],[ROWSPAN],[COLSPAN]", "1,1,1,4,1,3"},
      {u"[COLRIGHT]|[COLRIGHT 2]", "2400|240"},
      {u"[SYLKFORMAT]", "SM0"},
  };
  for (const auto& c : cases) EXPECT_EQ(expanded(c.text), c.expected) << utf8(c.text);
  page_->outputTable->table.currentRow->currentCell->colSpan = 1;
  EXPECT_EQ(expanded(u"[CELLWIDTH]"), "20") << "120 x 4 / (12 x 2)";
}

TEST_F(TableMacros, NeedAPageATableARowAndACell) {
  // Each step takes away one link: first there is no table, then a table without a current cell,
  // then no current page. ISINTABLE is the exception that answers "out" where the others fail.
  EXPECT_EQ(expanded(u"[ISINTABLE in out]"), "out");
  EXPECT_EQ(expanded(u"[NUMCOLS]"), "error 25: NUMCOLS macro out of scope, no active table");
  EXPECT_EQ(expanded(u"[COLSPAN]"), "error 25: COLSPAN macro out of Scope, no active table");
  writing()->row->currentCell = nullptr;
  EXPECT_EQ(expanded(u"[COLINDEX]"), "error 25: COLINDEX macro out of Scope, no active cell");
  // The page itself stays, and TearDown reaches it through page_, so its table is still freed.
  doc_->currentPage = -1;
  EXPECT_EQ(expanded(u"[ROWINDEX]"), "error 25: ROWINDEX macro out of scope, no active page");
}

TEST_F(TableMacros, CounterLivesAcrossExpansions) {
  // Sets the counter first, so a value left by other expansions does not matter. Setting and
  // stepping write nothing; only the bare macro writes the value.
  EXPECT_EQ(expanded(u"[COUNTER set 0][COUNTER]|[COUNTER 5]|[COUNTER]"), "0||5");
  EXPECT_EQ(expanded(u"[COUNTER set 10][COUNTER]"), "10");
  EXPECT_EQ(expanded(u"[COUNTER reset 1]"), "error 12: COUNT");
  EXPECT_EQ(expanded(u"[COUNTER x]"), "error 19: COUNT");
  EXPECT_EQ(expanded(u"[COUNTER set 1 2]"), "error 7: Too many arguments for COUNTER macro");
}

TEST_F(TableMacros, ArithmeticRoundsHalfUpTowardZero) {
  // The result gets 0.5 added and is then cut toward zero: 7 / 2 is 3.5, becomes 4.0 and gives 4,
  // while 1 - 3 is -2, becomes -1.5 and gives -1. Division by zero gives 0 and no error, and a
  // double minus counts as plus.
  EXPECT_EQ(expanded(u"[DIV 7 2]|[DIV 1 0]|[SUB 1 3]|[MULT 2.5 2]|[ADD 1 --2]|[PLUS 1 2]"), "4|0|-1|5|3|3");
  EXPECT_EQ(expanded(u"[ADD 1]"), "error 10: MATH OP");
  EXPECT_EQ(expanded(u"[ADD 1 2 3]"), "error 7: MATH OP");
  EXPECT_EQ(expanded(u"[ADD x 2]"), "error 12: Invalid parameter for MATH OP macro");
  // Results no int holds, and arguments that are no number, are refused as
  // bad arguments; the ends of the range are kept.
  for (const char16_t* refused : {u"[MULT 99999999 99999999]", u"[SUB -2147483648 2]", u"[ADD 2147483647 1]",
                                  u"[ADD nan 1]", u"[MULT inf 0]", u"[DIV 1e300 1e-3]"})
    EXPECT_EQ(expanded(refused), "error 12: Invalid parameter for MATH OP macro");
  // The range is checked after rounding: -2147483649 + 0.5 is cut to -2147483648, which an int
  // still holds, whereas subtracting 2 ends at -2147483649 and is refused above.
  EXPECT_EQ(expanded(u"[ADD 2147483646 0.4]|[SUB -2147483648 1]"), "2147483646|-2147483648");
}

TEST_F(TableMacros, SectionSwitchesTheActiveStylesOutput) {
  StylePtr style(trvStyleCreate());
  EXPECT_EQ(expanded(u"[SECTION off]"), "error 24: No active style for SECTION");
  trvSetActiveStyle(style.get());
  EXPECT_EQ(expanded(u"[SECTION off]"), "");
  EXPECT_EQ(style->sectionOutput, 0);
  EXPECT_EQ(expanded(u"[SECTION on]"), "");
  EXPECT_EQ(style->sectionOutput, 1);
  EXPECT_EQ(expanded(u"[SECTION maybe]"), "error 24: SECTION macro requires 'on' or 'off'");
  // Cleared before style goes out of scope, or the record would keep a pointer to a destroyed
  // style.
  trvSetActiveStyle(nullptr);
}

}  // namespace
}  // namespace folvo::test
