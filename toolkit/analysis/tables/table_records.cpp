// Table items, their rows and cells: making, finding and freeing them.
#include <cstdlib>
#include <cstring>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/tables/table.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

// Builds, searches and frees the nested lists behind a page's tables: the page links its tables, a
// table its rows, a row its cells and a cell its items. Rows and cells start as zeroed blocks and
// go to the tail, so list order is the order of adding, while a new table goes to the head of the
// page's list. The row and cell counts grow with these appends, and the handling of row spans
// depends on them. Freeing goes from cells to row to table item.
template <typename T>
T* zeroed(const char* tag) {
  void* block = trvMalloc(sizeof(T), tag);
  if (!block) return nullptr;
  std::memset(block, 0, sizeof(T));
  return static_cast<T*>(block);
}

TableRow* lastRow(DItem* table) {
  TableRow* row = table->table.rows;
  while (row && row->next) row = row->next;
  return row;
}

void freeRow(TableRow* row) {
  for (TableCell* cell = row->cells; cell;) {
    TableCell* next = cell->next;
    std::free(cell);
    cell = next;
  }
  std::free(row);
}

}  // namespace

DItem* tableCreate(TRVPage* page) {
  DItem* table = dItemCreate(kItemTable, page);
  if (!table) {
    trvSetError(kErrOutOfMemory, "Table creation");
    return nullptr;
  }
  table->table.nextTable = page->tables;
  page->tables = table;
  return table;
}

TableRow* tableAddRow(DItem* table) {
  auto* row = zeroed<TableRow>("Table row");
  if (!row) return nullptr;
  row->table = table;
  if (TableRow* last = lastRow(table)) last->next = row;
  else table->table.rows = row;
  ++table->table.rowCount;
  return row;
}

// A null rect leaves the cell's rectangle zero, which cellAndRowRects later takes as the sign to
// measure the cell's items instead.
TableCell* rowAddCell(TableRow* row, int colSpan, int rowSpan, const FPRect* rect, int covered, int filler) {
  auto* cell = zeroed<TableCell>("Table cell");
  if (!cell) return nullptr;
  cell->colSpan = colSpan;
  cell->rowSpan = rowSpan;
  cell->covered = covered ? 1 : 0;
  cell->filler = filler ? 1 : 0;
  if (rect) cell->rect = *rect;
  cell->row = row;
  // Walking the links rather than the cells lets one assignment serve both an empty row and the
  // tail of a longer one.
  TableCell** link = &row->cells;
  while (*link) link = &(*link)->next;
  *link = cell;
  ++row->cellCount;
  return cell;
}

// Expects row to be the table's last, because n - 2 is taken as the row above it.
TableCell* rowAddCellSpanning(DItem* table, TableRow* row, int colSpan, int rowSpan) {
  const int n = table->table.rowCount;
  for (int d = n - 2; d >= 0; --d) {
    // The row's cellCount is the position the next cell would take. A shorter row above gives null
    // and ends the search.
    const TableCell* above = cellAt(rowAt(table, d), row->cellCount);
    if (!above) break;
    // A filler carries no span of its own, so the search climbs to the cell that reaches down over
    // it.
    if (above->filler) continue;
    // With n = 3, a cell in row 0 with rowSpan 3 gives 0 + 3 > 2, so a filler takes its place in
    // row 2 and the new cell moves one position right. With rowSpan 2 it stops short and no filler
    // is added.
    if (d + above->rowSpan > n - 1 && !rowAddCell(row, 1, 1, nullptr, 0, 1)) return nullptr;
    break;
  }
  return rowAddCell(row, colSpan, rowSpan, nullptr, 0, 0);
}

void cellAddItem(TableCell* cell, DItem* item) {
  DItem** link = &cell->items;
  while (*link && *link != item) link = &(*link)->next;
  *link = item;
  item->next = nullptr;
  item->flags |= kItemInTableCell;
}

void cellRemoveItem(TableCell* cell, DItem* item) {
  for (DItem** link = &cell->items; *link; link = &(*link)->next)
    if (*link == item) {
      *link = item->next;
      item->next = nullptr;
      return;
    }
}

TableRow* rowAt(DItem* table, int n) {
  TableRow* row = table && n >= 0 ? table->table.rows : nullptr;
  for (; row && n > 0; --n) row = row->next;
  return row;
}

TableCell* cellAt(TableRow* row, int n) {
  TableCell* cell = row && n >= 0 ? row->cells : nullptr;
  for (; cell && n > 0; --n) cell = cell->next;
  return cell;
}

int tableRowCount(const DItem* table) { return table ? table->table.rowCount : 0; }

int tableColumnCount(const DItem* table) {
  int widest = 0;
  for (const TableRow* row = table ? table->table.rows : nullptr; row; row = row->next) {
    int columns = 0;
    // Covered cells are left out because the colSpan of the cell over them already counts their
    // columns: a cell of span 2, its covered cell and a plain cell make 3.
    for (const TableCell* cell = row->cells; cell; cell = cell->next)
      if (!cell->covered && !cell->filler) columns += cell->colSpan;
    if (columns > widest) widest = columns;
  }
  return widest;
}

int tableCount(const TRVPage* page) {
  int count = 0;
  for (const DItem* table = page->tables; table; table = table->table.nextTable) ++count;
  return count;
}

DItem* tableFirstGalley(DItem* table) {
  for (TableRow* row = table->table.rows; row; row = row->next)
    for (TableCell* cell = row->cells; cell; cell = cell->next)
      for (DItem* item = cell->items; item; item = item->next)
        if (item->kind == kItemGalley) return item;
  // Without a galley the caller gets the table itself, not null.
  return table;
}

void tableFree(DItem* table) {
  if (!table) return;
  for (TableRow* row = table->table.rows; row;) {
    TableRow* next = row->next;
    freeRow(row);
    row = next;
  }
  dItemFree(table);
}

void trvPageFreeTables(TRVPage* page) {
  for (DItem* table = page->tables; table;) {
    // The link lies inside the item about to be freed, so it is read first.
    DItem* next = table->table.nextTable;
    tableFree(table);
    table = next;
  }
  page->tables = nullptr;
}
