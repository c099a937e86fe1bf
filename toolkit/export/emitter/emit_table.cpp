// Writing a table: the TABLE, ROW and CELL sections around the items of
// each cell, with the page's output state naming the table, row and cell
// being written (the table macros read it).
#include <vector>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/tables/table.h"
#include "core/base/error_status.h"
#include "core/base/sort.h"
#include "core/ravlin/ravlin_layers.h"
#include "export/emitter/emit_state_internal.h"
#include "export/style/trv_style.h"

namespace {

// Writes a table as nested levels, each opening its section, writing what it holds and closing
// again: the table, its rows, their cells, then each cell's sorted items and placed pictures.
// Before raising an opening section, each level stores its rectangle, element and number in the
// page, table or row, because the section's macros read them from there. A nested table comes back
// in through tableWrite. The first error stops all levels, and the table is marked written only
// after full success.
bool overlapAcross(const FPRect& a, const FPRect& b) { return a.left < b.right && b.left < a.right; }

// Items side by side from the left; overlapping ones from the higher top.
int cellOrderCompare(const void* pa, const void* pb) {
  const DItem* a = *static_cast<DItem* const*>(pa);
  const DItem* b = *static_cast<DItem* const*>(pb);
  // Edges that only touch do not overlap: items spanning 0 to 50 and 50 to 100 are side by side,
  // so the first is read first.
  if (!overlapAcross(a->rect, b->rect)) return a->rect.left < b->rect.left ? -1 : 1;
  if (a->rect.top == b->rect.top) return 0;
  // Tops grow upwards: of two overlapping items with tops 700 and 650, the one at 700 comes first.
  return a->rect.top > b->rect.top ? -1 : 1;
}

// Sorts an array of pointers, so the cell's own linked list keeps its order.
std::vector<DItem*> sortedItems(const TableCell* cell) {
  std::vector<DItem*> items;
  for (DItem* item = cell->items; item; item = item->next) items.push_back(item);
  if (items.size() > 1) shellSort(items.data(), static_cast<int>(items.size()), sizeof(DItem*), cellOrderCompare);
  return items;
}

// A galley of a cell, written on its own (its chain link cleared meanwhile).
int writeCellGalley(EmitState* state, DItem* galley, bool first) {
  // With the link in place, emitGalley would go on through the chain and write its other galleys
  // in this cell too. The link is put back on an error as well.
  DItem* next = galley->galley.chainNext;
  galley->galley.chainNext = nullptr;
  // Only a galley that is the cell's first item marks the cell start; behind a picture or a nested
  // table no line gets the flag. The count test keeps paras[0] valid.
  if (first && galley->galley.paraCount > 0) galley->galley.paras[0]->flags |= kLineCellStart;
  const int rc = emitGalley(state, galley);
  galley->galley.chainNext = next;
  return rc;
}

int writeCellItems(EmitState* state, const std::vector<DItem*>& items, int inGroup) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    DItem* item = items[i];
    int rc = 0;
    switch (item->kind) {
      case kItemGalley: rc = writeCellGalley(state, item, i == 0); break;
      // The group flag is handed down, so a table nested in a grouped one leaves out its role
      // texts too.
      case kItemTable: rc = tableWrite(item, state->style, inGroup); break;
      case kItemPicture: rc = emitPicture(state, item); break;
      default: rc = trvSetError(kErrUnexpectedFormat, "Unknown display item");
    }
    if (rc) return rc;
  }
  return 0;
}

// The pictures a layout table placed in the cell (they stay in the page's
// list of pictures).
int writeCellPictures(EmitState* state, const TableCell* cell) {
  // Searches the page's whole list for each cell. A picture already written among the cell's items
  // is not repeated, as emitPicture returns at once for it.
  for (DItem* picture = state->page->pictures; picture; picture = picture->next)
    if (picture->pictureCell == cell)
      if (int rc = emitPicture(state, picture)) return rc;
  return 0;
}

bool skipped(const TRVStyle* style, const TableCell* cell) {
  return (style->skipCoveredCells && cell->covered) || (style->skipFillerCells && cell->filler);
}

int writeCell(EmitState* state, TableRow* row, TableCell* cell, int number, int inGroup) {
  TRVPage* page = state->page;
  TRVDoc* doc = page->doc;
  const std::vector<DItem*> items = sortedItems(cell);
  if (!items.empty() && items[0]->kind == kItemGalley) page->outputGalley = items[0];
  row->currentCell = cell;
  row->currentCellNumber = number;
  // Despite its name, this holds the cell's rectangle while a cell is written; writeRow sets it to
  // the row's own when the next row starts.
  page->outputRowRect = cell->rect;
  page->outputRect = cell->rect;
  page->outputElement = cell->element;
  if (int rc = emitSection(doc, state->style, kSectionCell, 1)) return rc;
  if (int rc = writeCellItems(state, items, inGroup)) return rc;
  if (int rc = writeCellPictures(state, cell)) return rc;
  // Writing the items moved this rectangle, to a picture's for instance, so it is set again for
  // the closing section.
  page->outputRect = cell->rect;
  return emitSection(doc, state->style, kSectionCell, 0);
}

std::vector<TableCell*> rowCells(TableRow* row, bool reversed) {
  std::vector<TableCell*> cells;
  for (TableCell* cell = row->cells; cell; cell = cell->next) cells.push_back(cell);
  // Numbering follows the reversed order: of cells A, B, C, C is written first as number 1.
  if (reversed) std::vector<TableCell*>(cells.rbegin(), cells.rend()).swap(cells);
  return cells;
}

int writeRow(EmitState* state, DItem* table, TableRow* row, int number, int inGroup) {
  TRVPage* page = state->page;
  table->table.currentRow = row;
  table->table.currentRowNumber = number;
  page->outputRowRect = row->rect;
  page->outputRect = row->rect;
  page->outputElement = row->element;
  if (int rc = emitSection(page->doc, state->style, kSectionRow, 1)) return rc;
  const bool reversed = page->doc->flags & kDocHebrew;
  int cellNumber = 0;
  for (TableCell* cell : rowCells(row, reversed)) {
    // Counted before the skip test, so numbers keep their column: with the second of three cells
    // skipped, the others are 1 and 3.
    ++cellNumber;
    if (skipped(state->style, cell)) continue;
    if (int rc = writeCell(state, row, cell, cellNumber, inGroup)) return rc;
  }
  return emitSection(page->doc, state->style, kSectionRow, 0);
}

int writeRows(EmitState* state, DItem* table, int inGroup) {
  int number = 0;
  for (TableRow* row = table->table.rows; row; row = row->next)
    if (int rc = writeRow(state, table, row, ++number, inGroup)) return rc;
  return 0;
}

int emitTable(EmitState* state, DItem* table, int inGroup) {
  if (table->written) return 0;
  TRVPage* page = state->page;
  // A nested table overwrites this field; the outer table is put back at the end, on errors too,
  // so that its remaining cells and closing text see their own table.
  DItem* const outer = page->outputTable;
  page->outputTable = table;
  page->outputRowRect = table->rect;
  page->outputRect = table->rect;
  page->outputElement = table->table.element;
  page->outputGalley = nullptr;
  int rc = inGroup ? 0 : writeEntityText(state, table->role, true);
  if (rc == 0) rc = emitSection(page->doc, state->style, kSectionTable, 1);
  if (rc == 0) rc = writeRows(state, table, inGroup);
  if (rc == 0) rc = emitSection(page->doc, state->style, kSectionTable, 0);
  if (rc == 0 && !inGroup) rc = writeEntityText(state, table->role, false);
  if (rc == 0) table->written = 1;
  page->outputTable = outer;
  return rc;
}

}  // namespace

int tableWrite(DItem* table, TRVStyle* style, int inGroup) {
  // Takes up the zone walk's state when page and style match, so that blank-line gaps carry on
  // through the table; it has to live until emitTable returns.
  ItemEmitState writing(table->owner, style);
  return emitTable(writing.state, table, inGroup);
}
