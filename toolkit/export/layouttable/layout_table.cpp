/*
 * Builds one table out of a page's galleys, and its pictures if asked, and reads text and pictures
 * back out of the table under a box. The build gathers cells, resolves their overlaps, sorts them,
 * collects their edges as grid lines and fills the grid row by row. RowBuilder carries the state
 * from row to row: a cursor into the sorted cells and, for each column, how many rows a cell above
 * still covers. Both readers pick their table with findLargestTable.
 */
#include "export/layouttable/layout_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_flags.h"
#include "analysis/layout/layout_page.h"
#include "analysis/pictures/pictures.h"
#include "analysis/tables/table.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/rect_overlap.h"
#include "core/ravlin/ravlin.h"
#include "export/emitter/emitter.h"
#include "export/layouttable/layout_cells.h"
#include "export/sinks/mem_nozzle.h"

namespace {

// Distinct edge positions in cell space, sorted; n lines make n - 1 columns or rows.
struct Grid {
  std::vector<float> x, y;
};

std::vector<LayoutCell> buildLayoutCells(TRVPage* page, int pictures) {
  std::vector<LayoutCell> cells;
  int count = 0;
  DItem** galleys = trvPageGetGalleys(page, nullptr, &count);
  for (int i = 0; i < count; ++i) cells.push_back(toCellSpace(page, galleys[i]));
  // Only the array is freed; the cells go on pointing at the items.
  std::free(galleys);
  if (!pictures) return cells;
  int32_t pictureCount = 0;
  DItem** images = trvPageGetImages(page, kAnyZone, &pictureCount, 0, 0);
  for (int32_t i = 0; i < pictureCount; ++i) {
    const FPRect& r = images[i]->rect;
    // A picture without width or height is left out here, because toCellSpace would make it one
    // unit large.
    if (r.right - r.left != 0 && r.top - r.bottom != 0) cells.push_back(toCellSpace(page, images[i]));
  }
  std::free(images);
  return cells;
}

// Exact comparison is enough, since edges that were made to meet hold the same float.
void addUnique(std::vector<float>* list, float value) {
  if (std::find(list->begin(), list->end(), value) == list->end()) list->push_back(value);
}

Grid collectCellCoords(const std::vector<LayoutCell>& cells) {
  Grid grid{{0}, {0}};
  for (const LayoutCell& cell : cells) {
    addUnique(&grid.x, cell.left);
    addUnique(&grid.x, cell.right);
    addUnique(&grid.y, cell.top);
    addUnique(&grid.y, cell.bottom);
  }
  std::sort(grid.x.begin(), grid.x.end());
  std::sort(grid.y.begin(), grid.y.end());
  return grid;
}

// The value must be one of the list's own lines; the result is then its index. In 0, 10, 30, 50
// the value 30 gives 2.
int indexOf(const std::vector<float>& list, float value) {
  return static_cast<int>(std::lower_bound(list.begin(), list.end(), value) - list.begin());
}

// Back to page space, where y grows upwards; FPRect is filled in the order top, left, bottom,
// right.
FPRect pageRect(const TRVPage* page, float left, float top, float right, float bottom) {
  const FPRect& box = page->analysisBox;
  return FPRect{box.top - top, box.left + left, box.top - bottom, box.left + right};
}

// A picture's cell: the table writer writes it there (its own list link
// stays the page's).
void placeItem(TableCell* cell, DItem* item) {
  if (item->kind == kItemPicture) {
    item->pictureCell = cell;
    item->flags |= kItemInTableCell;
  } else {
    cellAddItem(cell, item);
  }
}

// The first row: one empty cell per grid column, fixing the columns' widths.
int addWidthRow(DItem* table, const TRVPage* page, const Grid& grid) {
  TableRow* row = tableAddRow(table);
  if (!row) return trvGetError();
  for (std::size_t c = 0; c + 1 < grid.x.size(); ++c) {
    // Top and bottom are both 0, so these cells have a width but no height.
    const FPRect rect = pageRect(page, grid.x[c], 0, grid.x[c + 1], 0);
    if (!rowAddCell(row, 1, 1, &rect, 0, 0)) return trvGetError();
  }
  return 0;
}

// grid and cells are references and must outlive the builder. The cells must be sorted by
// compareCells, as next only moves forward.
struct RowBuilder {
  const TRVPage* page;
  const Grid& grid;
  const std::vector<LayoutCell>& cells;
  std::size_t next = 0;             // the next cell not placed
  std::vector<int> spans;           // rows each column is still covered for
};

// Looks at the cursor's cell alone. One that never matched a grid position would hold back all
// cells after it, which is why the grid must come from the edges as they are after the overlaps
// are resolved.
bool startsHere(const RowBuilder& b, std::size_t row, std::size_t column) {
  if (b.next >= b.cells.size()) return false;
  const LayoutCell& cell = b.cells[b.next];
  return cell.top == b.grid.y[row] && cell.left == b.grid.x[column];
}

// One cell, one row high, for the whole run of free columns; an empty run adds nothing.
int addEmpty(RowBuilder* b, TableRow* row, std::size_t r, std::size_t from, std::size_t to) {
  if (to <= from) return 0;
  const FPRect rect = pageRect(b->page, b->grid.x[from], b->grid.y[r], b->grid.x[to], b->grid.y[r + 1]);
  return rowAddCell(row, static_cast<int>(to - from), 1, &rect, 0, 0) ? 0 : trvGetError();
}

int addStarting(RowBuilder* b, TableRow* row, std::size_t r, std::size_t* column) {
  const LayoutCell& cell = b->cells[b->next++];
  // Spans count grid lines: with lines at 0, 10, 30, 50 a cell from 10 to 50 runs from index 1 to
  // 3 and spans 2 columns.
  const std::size_t right = static_cast<std::size_t>(indexOf(b->grid.x, cell.right));
  const std::size_t bottom = static_cast<std::size_t>(indexOf(b->grid.y, cell.bottom));
  const int colSpan = std::max(1, static_cast<int>(right - *column));
  const int rowSpan = std::max(1, static_cast<int>(bottom - r));
  const FPRect rect = pageRect(b->page, cell.left, cell.top, cell.right, cell.bottom);
  TableCell* tableCell = rowAddCell(row, colSpan, rowSpan, &rect, 0, 0);
  if (!tableCell) return trvGetError();
  placeItem(tableCell, cell.item);
  // The current row is being filled now, so only the rows below stay covered: a rowSpan of 3
  // leaves 2.
  for (int c = 0; c < colSpan && *column + c < b->spans.size(); ++c)
    b->spans[*column + c] = rowSpan - 1;
  *column += static_cast<std::size_t>(colSpan);
  return 0;
}

// Goes through the columns from left to right. A free run becomes one empty cell, columns covered
// from above get no cell, and the position of the cursor's cell gets that cell with its item.
int fillRow(RowBuilder* b, TableRow* row, std::size_t r) {
  const std::size_t columns = b->spans.size();
  std::size_t column = 0;
  while (column < columns) {
    std::size_t k = column;
    while (k < columns && b->spans[k] == 0 && !startsHere(*b, r, k)) ++k;
    if (int rc = addEmpty(b, row, r, column, k)) return rc;
    column = k;
    if (column >= columns) break;
    // Each covered column uses up one row of its span here. The count must drop once per row, or
    // the cell above would cover too many or too few rows.
    if (b->spans[column] > 0) {
      while (column < columns && b->spans[column] > 0) --b->spans[column++];
      continue;
    }
    if (int rc = addStarting(b, row, r, &column)) return rc;
  }
  return 0;
}

int buildLayoutRows(TRVPage* page, const Grid& grid, const std::vector<LayoutCell>& cells) {
  DItem* table = tableCreate(page);
  if (!table) return trvGetError();
  if (int rc = addWidthRow(table, page, grid)) return rc;
  RowBuilder builder{page, grid, cells, 0, std::vector<int>(grid.x.size() - 1, 0)};
  for (std::size_t r = 0; r + 1 < grid.y.size(); ++r) {
    TableRow* row = tableAddRow(table);
    if (!row) return trvGetError();
    if (int rc = fillRow(&builder, row, r)) return rc;
  }
  tableComputeRects(table);
  return 0;
}

// The page's table whose common part with the box is largest (whole
// units; the first wins a tie; no common part never wins).
DItem* findLargestTable(TRVPage* page, const FPRect* box) {
  DItem* best = nullptr;
  float bestArea = 0;
  for (DItem* table = page->tables; table; table = table->table.nextTable) {
    FPRect common;
    if (!fpRectIntersect(&common, &table->rect, box)) continue;
    // A common part 0.9 units wide counts as 0 and cannot win.
    const float area = std::trunc(common.right - common.left) * std::trunc(common.top - common.bottom);
    if (area > bestArea) {
      best = table;
      bestArea = area;
    }
  }
  return best;
}

}  // namespace

// The two builders take page and pictures in opposite order.
int trvPageLayoutTable(TRVPage* page, int pictures) {
  if (page->doc->flags & kDocTabTable) return tabTableBuild(page, pictures);
  return trvPageBuildLayoutTable(pictures, page);
}

int trvPageBuildLayoutTable(int pictures, TRVPage* page) {
  std::vector<LayoutCell> cells = buildLayoutCells(page, pictures);
  // No cells is a failure only if memory ran out while gathering; otherwise the page simply gets
  // no table.
  if (cells.empty()) return trvGetError() == kErrOutOfMemory ? kErrOutOfMemory : 0;
  // The steps below report failure through trvGetError(), so an error left from before must not be
  // picked up.
  trvClearError();
  // The order matters: moves change the tops and lefts that the sort compares, and the grid needs
  // the final edges.
  resolveAllOverlaps(&cells);
  std::sort(cells.begin(), cells.end(), compareCells);
  return buildLayoutRows(page, collectCellCoords(cells), cells);
}

char16_t* trvPageTableText(TRVPage* page, const FPRect* box, TRVStyle* style, int32_t* length) {
  *length = 0;
  DItem* table = findLargestTable(page, box);
  if (!table) return nullptr;
  if (trvPageAnalyse(page) != 0) return nullptr;
  CollectedOutput output;
  if (output.code()) return nullptr;
  const int32_t current = page->doc->currentPage;
  // The table is written with its own page as the current one. The old page is put back before the
  // result is looked at, so a failed write restores it too.
  page->doc->currentPage = page->index;
  const int rc = outputDItem(table, style, 0);
  page->doc->currentPage = current;
  int units = 0;
  char16_t* text = rc == 0 ? output.take(&units) : nullptr;
  *length = units;
  return text;
}

DItem** trvPageTableImages(TRVPage* page, const FPRect* box, int32_t* count) {
  *count = 0;
  if (!box) return nullptr;
  if (trvPageAnalyse(page) != 0) {
    *count = -1;
    return nullptr;
  }
  // Without pictures on the page there is nothing to find, so the table search is skipped.
  DItem* table = page->pictures ? findLargestTable(page, box) : nullptr;
  if (!table) return nullptr;
  std::vector<DItem*> found;
  for (TableRow* row = table->table.rows; row; row = row->next)
    for (TableCell* cell = row->cells; cell; cell = cell->next) {
      // A picture can belong to a cell in two ways: as one of its items, or through pictureCell,
      // which placeItem sets while the picture stays in the page's list. Both are looked up for
      // each cell.
      for (DItem* item = cell->items; item; item = item->next)
        if (item->kind == kItemPicture) found.push_back(item);
      for (DItem* picture = page->pictures; picture; picture = picture->next)
        if (picture->pictureCell == cell) found.push_back(picture);
    }
  if (found.empty()) return nullptr;
  // A plain array and not the vector's storage, because the caller frees it; the pictures it
  // points to stay the page's.
  auto* array = static_cast<DItem**>(trvMalloc(found.size() * sizeof(DItem*), "trvPageGetImages"));
  if (!array) {
    trvSetError(kErrOutOfMemory, "Not enough memory for image array");
    *count = -1;
    return nullptr;
  }
  std::copy(found.begin(), found.end(), array);
  *count = static_cast<int32_t>(found.size());
  return array;
}
