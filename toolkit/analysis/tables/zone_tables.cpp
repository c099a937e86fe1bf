// Table items made from the grids of a page's table boxes: each real cell
// holds the galleys of its zone.
#include <new>
#include <unordered_map>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/tables/table.h"
#include "analysis/tables/table_detect.h"
#include "analysis/zones/page_zone.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"

namespace {

// Turns a page's detected grids into table items and moves the page's galleys into the matching
// cells. makeZoneTables picks the grids, sorts the galleys by zone once, and hands both to
// makeGridTables, which builds the rows and computes the rectangles after a table's cells are
// filled. Two marks carry state between calls: a grid's made field stops it from being used twice,
// and a galley's in-cell flag stops it from being placed twice. Results are 0 or an error code.
const PageTableCell& cellOf(const PageTable* grid, int column, int row) {
  return grid->cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid->columns) +
                     static_cast<std::size_t>(column)];
}

// A null zone accepts all grids.
bool gridInZone(const PageTable* grid, const PageZone* zone) {
  return !zone || fpRectWithin(&grid->box, &zone->rect) || fpRectEqual(&grid->box, &zone->rect);
}

// The page's galleys by their zones, in the page's order: a cell takes
// those of its zone without a walk over the page's galleys (a box of
// thousands of cells has as many zones and galleys).
using ZoneGalleys = std::unordered_map<int, std::vector<DItem*>>;

ZoneGalleys galleysByZone(const TRVPage* page) {
  ZoneGalleys byZone;
  const GalleyInfo* info = page->galleys;
  // A page without galley information gives an empty map, and its tables are then built with empty
  // cells.
  for (int i = 0; info && i < info->count; ++i) byZone[info->items[i]->zone].push_back(info->items[i]);
  return byZone;
}

void fillCell(const ZoneGalleys& byZone, TableCell* cell, int zone) {
  const auto found = byZone.find(zone);
  if (found == byZone.end()) return;
  const uint8_t text = dItemRoleByName("Text");
  for (DItem* galley : found->second) {
    // When two cells name the same zone, the first one filled takes its galleys.
    if (galley->flags & kItemInTableCell) continue;
    galley->role = text;
    cellAddItem(cell, galley);
  }
}

// The cells of one grid row: 0 or error 4.
int addRowCells(const ZoneGalleys& byZone, const PageTable* grid, int r, TableRow* row) {
  for (int c = 0; c < grid->columns;) {
    const PageTableCell& source = cellOf(grid, c, r);
    const int span = source.colSpan > 0 ? source.colSpan : 1;
    // A position covered in the grid becomes a filler with no rectangle and no galleys.
    TableCell* cell = source.covered ? rowAddCell(row, span, 1, nullptr, 0, 1)
                                     : rowAddCell(row, span, source.rowSpan, &source.rect, 0, 0);
    if (!cell) return kErrOutOfMemory;
    if (!source.covered) fillCell(byZone, cell, source.zone);
    // A span is followed by placeholder cells so that positions in the row keep step with grid
    // columns: a span of 3 at column 1 gives one cell plus two placeholders, and c moves on to 4.
    for (int extra = 1; extra < span; ++extra)
      if (!rowAddCell(row, 1, 1, nullptr, 1, source.covered)) return kErrOutOfMemory;
    c += span;
  }
  return 0;
}

int makeGridTables(TRVPage* page, const ZoneGalleys& byZone, PageTable* grid, int perRow) {
  // Marked before the rows are built, so a grid that fails halfway is not tried again by a later
  // call.
  grid->made = 1;
  DItem* table = nullptr;
  for (int r = 0; r < grid->rows; ++r) {
    if (!table || perRow) {
      // With perRow set, a finished one-row table gets its rectangles before the next replaces it.
      // The last table is handled after the loop.
      if (table) tableComputeRects(table);
      table = tableCreate(page);
      // Tables already made stay on the page's list after an error, and trvPageFreeTables releases
      // them.
      if (!table) return kErrOutOfMemory;
      table->table.border = grid->ruled;
    }
    TableRow* row = tableAddRow(table);
    if (!row) return kErrOutOfMemory;
    if (int rc = addRowCells(byZone, grid, r, row)) return rc;
  }
  if (table) tableComputeRects(table);
  return 0;
}

}  // namespace

int makeZoneTables(TRVPage* page, int perRow, int zoneId) {
  // A negative zoneId means the whole page, while an unknown zone is an error.
  const PageZone* zone = zoneId >= 0 ? pageZoneFind(page, zoneId) : nullptr;
  if (zoneId >= 0 && !zone) return trvSetError(kErrNoSuchObject, "Zone to make tables in does not exist");
  try {
    ZoneGalleys byZone;
    bool sorted = false;
    for (PageTable* grid = page->tableRecords; grid; grid = grid->next) {
      if (grid->made || !gridInZone(grid, zone)) continue;
      // The map is built at the first grid that needs it, so a page with no grid to convert skips
      // the sorting.
      if (!sorted) byZone = galleysByZone(page);
      sorted = true;
      if (int rc = makeGridTables(page, byZone, grid, perRow)) return rc;
    }
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "Table cells");
  }
  return 0;
}

int trvPageMakeTables(TRVPage* page) {
  // The analysis has to succeed first; its error is returned before a table is made. The arguments
  // below ask for one table per grid over the whole page.
  if (int rc = trvPageAnalyse(page)) return rc;
  return makeZoneTables(page, 0, -1);
}
