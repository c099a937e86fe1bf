// SYLK holds nothing but cells: a galley outside the page's tables is
// written as a table of one cell, so its text is kept and the file stays
// a spreadsheet (its rows stack below the tables before it).
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/tables/table.h"
#include "core/base/error_status.h"
#include "export/job/sylk_cells_internal.h"

int sylkWrapLooseGalleys(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; info && i < info->count; ++i) {
    DItem* galley = info->items[i];
    if (galley->flags & kItemInTableCell) continue;
    DItem* table = tableCreate(page);
    TableRow* row = table ? tableAddRow(table) : nullptr;
    TableCell* cell = row ? rowAddCell(row, 1, 1, &galley->rect, 0, 0) : nullptr;
    if (!cell) return kErrOutOfMemory;
    cellAddItem(cell, galley);
    tableComputeRects(table);
  }
  return 0;
}
