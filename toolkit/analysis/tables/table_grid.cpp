// The grid of a table box: cells from the row bands and column lines, each
// with its spans, made a synthetic table zone or recorded.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "analysis/layout/layout_page.h"
#include "analysis/tables/table_detect.h"
#include "analysis/tables/table_info_internal.h"
#include "analysis/zones/page_zone.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/geometry/rect.h"
#include "core/ravlin/ravlin.h"

namespace {

float centreY(const RowBand& band) { return (band.upper + band.lower) / 2; }

// Both ends count as reached. A merged line has several extents, and a place between them is open,
// which lets a cell span across the line there.
bool reaches(const TabLine& line, float at) {
  for (const TabExtent& e : line.extents)
    if (e.from <= at && at <= e.to) return true;
  return false;
}

PageTable* pageTableCreate(int columns, int rows) {
  auto* table = static_cast<PageTable*>(trvMalloc(sizeof(PageTable), "Page Table Structure"));
  if (!table) return nullptr;
  std::memset(table, 0, sizeof *table);
  const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  table->cells = static_cast<PageTableCell*>(trvMalloc(count * sizeof(PageTableCell), "Page Table Cells"));
  if (!table->cells) {
    std::free(table);
    return nullptr;
  }
  // The zeros matter: placeBand reads covered before a cell has been filled.
  std::memset(table->cells, 0, count * sizeof(PageTableCell));
  table->columns = columns;
  table->rows = rows;
  return table;
}

void pageTableFree(PageTable* table) {
  std::free(table->cells);
  std::free(table);
}

// Cells lie row by row: in a table of 3 columns, column 2 of row 1 is index 5. The caller keeps
// both numbers in range.
PageTableCell& cellOf(PageTable* table, int column, int row) {
  return table->cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(table->columns) +
                      static_cast<std::size_t>(column)];
}

// The state of one build. Until any is set, the table's rectangle holds no cell and must be
// assigned instead of united.
struct GridWalk {
  TableInfo* info;
  PageTable* table;
  bool makeZones;
  bool any;
};

// Line j is the right edge of column j, so the lines must be sorted. With lines at 100 and 200, of
// which the first does not reach y, a cell from column 0 spans 2 and ends at 200. The last column
// has no line and ends with the text.
int columnSpan(const TableInfo* info, int column, float y, float* right) {
  int span = 1;
  std::size_t j = static_cast<std::size_t>(column);
  while (j < info->columnLines.size() && !reaches(info->columnLines[j], y)) {
    ++span;
    ++j;
  }
  *right = j < info->columnLines.size() ? info->columnLines[j].at : info->wordUnion.right;
  return span;
}

int rowSpan(const GridWalk& walk, int band, float x) {
  const TableInfo* info = walk.info;
  const int rows = static_cast<int>(info->bands.size());
  // Without row lines a zone cell keeps to its own band, while a recorded cell takes the rest of
  // the box, so that the gap search sees all the rows of its column.
  if (info->rowLines.empty()) return walk.makeZones ? 1 : rows - band;
  const float centre = centreY(info->bands[static_cast<std::size_t>(band)]);
  // Row lines run top down, so the first one under the band's centre that reaches x is the
  // nearest. With band centres at 100, 90 and 80 and a line at 85, the cell from band 0 spans 2.
  const TabLine* below = nullptr;
  for (const TabLine& line : info->rowLines)
    if (line.at < centre && reaches(line, x)) {
      below = &line;
      break;
    }
  if (!below) return rows - band;
  int span = 0;
  for (int k = band; k < rows && centreY(info->bands[static_cast<std::size_t>(k)]) > below->at; ++k) ++span;
  return std::max(span, 1);
}

// The extent of the words of the cell's bands starting between its edges.
FPRect cellExtent(const TableInfo* info, int band, int span, float left, float right, float* grownRight) {
  // The zeros are the heights; they are replaced by those of the words, or of the bands when no
  // word is found.
  FPRect extent = {0, left, 0, right};
  bool any = false;
  *grownRight = right;
  // The words are in band order: only the cell's bands are read.
  const auto first = std::lower_bound(info->words.begin(), info->words.end(), band,
                                      [](const TabWord& word, int b) { return word.band < b; });
  // The search that gives the start depends on the words being sorted by band, and the loop stops
  // at the first word below the cell.
  for (auto at = first; at != info->words.end() && at->band < band + span; ++at) {
    const TabWord& word = *at;
    // A word belongs to the cell by its left edge. One that runs over the right edge still counts
    // and pushes grownRight outwards.
    if (word.box.left < left || word.box.left > right) continue;
    extent.top = any ? std::max(extent.top, word.box.top) : word.box.top;
    extent.bottom = any ? std::min(extent.bottom, word.box.bottom) : word.box.bottom;
    *grownRight = std::max(*grownRight, word.box.right);
    any = true;
  }
  if (!any) {
    extent.top = info->bands[static_cast<std::size_t>(band)].upper;
    extent.bottom = info->bands[static_cast<std::size_t>(band + span - 1)].lower;
  }
  return extent;
}

// Marks the rows below the cell; in its own row placeBand steps over the spanned columns. The
// first marked column carries the whole column span and the others 0, and all carry the rectangle,
// from which placeBand takes the next left edge.
void cover(PageTable* table, int column, int band, int colSpan, int rowSpan, const FPRect& rect) {
  for (int r = band + 1; r < band + rowSpan && r < table->rows; ++r)
    for (int c = column; c < column + colSpan && c < table->columns; ++c) {
      PageTableCell& cell = cellOf(table, c, r);
      cell.covered = 1;
      cell.colSpan = c == column ? colSpan : 0;
      cell.rowSpan = rowSpan;
      cell.rect = rect;
    }
}

// One cell from column `column` of band `band`: its right edge (the next
// cell's left), or a negative value with the error code in `*rc`.
float placeCell(GridWalk* walk, int column, int band, float left, int* rc) {
  TableInfo* info = walk->info;
  PageTableCell& cell = cellOf(walk->table, column, band);
  float right = 0;
  cell.colSpan = columnSpan(info, column, centreY(info->bands[static_cast<std::size_t>(band)]), &right);
  // The row span is tested at the middle of the cell's width, so the column span must have set
  // right first.
  cell.rowSpan = rowSpan(*walk, band, (left + right) / 2);
  cell.rowSpan = std::min(cell.rowSpan, walk->table->rows - band);
  FPRect extent = cellExtent(info, band, cell.rowSpan, left, right, &cell.grownRight);
  cell.rect = extent;
  cover(walk->table, column, band, cell.colSpan, cell.rowSpan, extent);
  FPRect zoneRect = extent;
  // cell.rect keeps the column's edge for the neighbours, while the zone and the table's rectangle
  // reach to the end of the widest word.
  zoneRect.right = cell.grownRight;
  if (walk->makeZones) {
    cell.zone = syntheticZoneAdd(info->page, &zoneRect, kZoneTable);
    // Zone number 0 stands for failure here.
    if (cell.zone == 0) *rc = trvGetError();
  } else {
    *rc = addRecordedCell(&zoneRect, info);
  }
  if (walk->any) fpRectUnion(&walk->table->rect, &walk->table->rect, &zoneRect);
  else walk->table->rect = zoneRect;
  walk->any = true;
  return right;
}

int placeBand(GridWalk* walk, int band) {
  float left = walk->info->wordUnion.left;
  for (int column = 0; column < walk->table->columns;) {
    const PageTableCell& cell = cellOf(walk->table, column, band);
    if (cell.covered) {
      left = cell.rect.right;
      // At least one column is stepped, since a covered cell may hold the span 0 and the loop
      // would not end.
      column += std::max(cell.colSpan, 1);
      continue;
    }
    int rc = 0;
    left = placeCell(walk, column, band, left, &rc);
    if (rc) return rc;
    column += cellOf(walk->table, column, band).colSpan;
  }
  return 0;
}

}  // namespace

int addRecordedCell(const FPRect* rect, TableInfo* info) {
  try {
    info->recorded.push_back(*rect);
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "Could not allocate memory for recorded table cell");
  }
  return 0;
}

// Walks the bands top down, which lets a cell mark the rows below it before they are visited. The
// bands, the sorted words and the sorted lines must be ready.
int buildTableGrid(TableInfo* info, int makeZones, float share) {
  const int rows = static_cast<int>(info->bands.size());
  // Leaves before the share is divided by the number of rows.
  if (rows == 0) return 0;
  // n lines part n + 1 columns; without any line the grid is one column.
  PageTable* table = pageTableCreate(static_cast<int>(info->columnLines.size()) + 1, rows);
  if (!table) return trvGetError();
  table->box = info->box;
  table->ruled = info->ruled ? 1 : 0;
  GridWalk walk = {info, table, makeZones != 0, false};
  const float step = share / static_cast<float>(rows);
  int rc = 0;
  for (int band = 0; band < rows && rc == 0; ++band) {
    rc = placeBand(&walk, band);
    if (rc == 0 && trvProgressAdvance(trvGetProgress(), step)) rc = kErrUserCancel;
  }
  // A recording pass ends here too: its result is info->recorded, and the grid itself is not
  // needed.
  if (rc || !makeZones) {
    pageTableFree(table);
    return rc;
  }
  // From here the page owns the grid, newest first, until tableRecordsFree.
  table->next = info->page->tableRecords;
  info->page->tableRecords = table;
  return 0;
}

void tableRecordsFree(TRVPage* page) {
  for (PageTable* table = page->tableRecords; table;) {
    PageTable* next = table->next;
    pageTableFree(table);
    table = next;
  }
  // The emptied list makes a second call harmless and lets new grids be added.
  page->tableRecords = nullptr;
}
