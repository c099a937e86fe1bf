// The rectangles of a table's cells, rows and the table itself.
#include <algorithm>
#include <vector>

#include "analysis/items/ditem.h"
#include "analysis/tables/table.h"
#include "analysis/zones/page_zone.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"

namespace {

// Works out rectangles from the inside out: cells from their items, rows from their cells, and the
// table from its rows unless it already has a rectangle. A rectangle with no width and no height
// means "not set" throughout. A table that came with its own rectangle instead has its short rows
// padded and its cells' left and right edges fitted to shared column widths. tableComputeRects
// runs these steps in order and ends by setting the table's zone.
bool isPoint(const FPRect& r) { return r.top == r.bottom && r.left == r.right; }

// Reads the first item without a test, so the cell must hold at least one.
void itemsRect(const TableCell* cell, FPRect* out) {
  *out = cell->items->rect;
  for (const DItem* item = cell->items->next; item; item = item->next) fpRectUnion(out, out, &item->rect);
}

void cellAndRowRects(DItem* table) {
  for (TableRow* row = table->table.rows; row; row = row->next) {
    bool any = false;
    FPRect rect{};
    for (TableCell* cell = row->cells; cell; cell = cell->next) {
      if (!cell->items) continue;
      // A cell that was given a rectangle, such as one from a grid, keeps it.
      if (isPoint(cell->rect)) itemsRect(cell, &cell->rect);
      // The first rectangle is copied, not merged, so the zeroed start value plays no part in the
      // result.
      if (any) fpRectUnion(&rect, &rect, &cell->rect);
      else rect = cell->rect;
      any = true;
    }
    if (any) row->rect = rect;
  }
}

void unionOfRows(DItem* table) {
  bool any = false;
  for (const TableRow* row = table->table.rows; row; row = row->next) {
    if (isPoint(row->rect)) continue;
    if (any) fpRectUnion(&table->rect, &table->rect, &row->rect);
    else table->rect = row->rect;
    any = true;
  }
}

TableCell* lastCell(TableRow* row) {
  TableCell* cell = row->cells;
  while (cell && cell->next) cell = cell->next;
  return cell;
}

}  // namespace

int tablePadRows(DItem* table) {
  const int columns = tableColumnCount(table);
  for (TableRow* row = table->table.rows; row; row = row->next) {
    int spans = 0;
    for (const TableCell* cell = row->cells; cell; cell = cell->next) spans += cell->colSpan;
    // Fillers have span 1, so a row whose spans add up to 2 in a table of 4 columns gets two of
    // them.
    for (; spans < columns; ++spans)
      if (!rowAddCell(row, 1, 1, nullptr, 0, 1)) return kErrOutOfMemory;
  }
  return 0;
}

void standardiseColWidths(DItem* table) {
  const int columns = tableColumnCount(table);
  if (columns <= 0) return;
  std::vector<long> widths(static_cast<std::size_t>(columns), 0);
  for (const TableRow* row = table->table.rows; row; row = row->next) {
    int column = 0;
    for (const TableCell* cell = row->cells; cell; column += cell->colSpan, cell = cell->next) {
      if (cell->covered || cell->filler || cell->colSpan <= 0) continue;
      // A wide cell shares its width evenly: 100 units over colSpan 2 asks for 50 in both columns.
      // A column keeps the largest share asked of it.
      const long share = static_cast<long>(cell->rect.right - cell->rect.left) / cell->colSpan;
      for (int i = column; i < column + cell->colSpan && i < columns; ++i)
        widths[static_cast<std::size_t>(i)] = std::max(widths[static_cast<std::size_t>(i)], share);
    }
  }
  // What the columns leave of the table's width is spread evenly, and is negative when they are
  // too wide. Widths 60 and 90 in a table 300 wide leave 150, so both gain 75 and become 135 and
  // 165.
  long slack = static_cast<long>(table->rect.right - table->rect.left);
  for (long w : widths) slack -= w;
  slack /= columns;
  for (long& w : widths) w += slack;
  for (TableRow* row = table->table.rows; row; row = row->next) {
    if (!row->cells) continue;
    row->cells->rect.left = table->rect.left;
    // The last cell ends at the table's edge whatever the sum of the widths, which absorbs the
    // remainder lost in the whole-number division.
    lastCell(row)->rect.right = table->rect.right;
    if (row->cellCount < 2) continue;
    int column = 0;
    for (TableCell* cell = row->cells; cell->next; column += cell->colSpan, cell = cell->next) {
      long sum = 0;
      for (int i = column; i < column + cell->colSpan && i < columns; ++i) sum += widths[static_cast<std::size_t>(i)];
      cell->rect.right = cell->rect.left + static_cast<float>(sum);
      // Neighbours share an edge, and the next turn of the loop measures from this new left side.
      cell->next->rect.left = cell->rect.right;
    }
  }
}

// Call it once the cells hold their items, since cells without items add nothing to the row
// rectangles.
void tableComputeRects(DItem* table) {
  cellAndRowRects(table);
  if (isPoint(table->rect)) unionOfRows(table);
  else if (tablePadRows(table) == 0) standardiseColWidths(table);
  table->zone = zoneForRect(table->owner, &table->rect);
}
