// What stands between two galleys of a chain.
#include <cmath>
#include <vector>

#include "analysis/chains/galley_chains.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"

namespace {

FPRect paragraphBox(const LayoutLine* first) {
  FPRect box = lineReadingBox(first);
  for (const LayoutLine* line = first->next; line; line = line->next) {
    const FPRect next = lineReadingBox(line);
    fpRectUnion(&box, &box, &next);
  }
  return box;
}

// The band from A's last paragraph down to B's first, a little wider than both.
FPRect bandBetween(const DItem* a, const DItem* b) {
  const FPRect upper = paragraphBox(a->galley.paras[a->galley.paraCount - 1]);
  const FPRect lower = paragraphBox(b->galley.paras[0]);
  const FPRect ra = readingRect(a), rb = readingRect(b);
  return {upper.bottom, 0.95f * std::fmin(ra.left, rb.left), lower.top, 1.05f * std::fmax(ra.right, rb.right)};
}

}  // namespace

int obstacleBetween(TRVPage* page, DItem* a, DItem* b) {
  if (a->owner != b->owner || a->galley.paraCount == 0 || b->galley.paraCount == 0) return 0;
  FPRect band = bandBetween(a, b);
  fpRectNormalise(&band);
  std::vector<DItem*> candidates;
  try {
    const GalleyInfo* info = page->galleys;
    for (int i = 0; i < info->count; ++i)
      if (!(info->items[i]->flags & kItemInTableCell)) candidates.push_back(info->items[i]);
    for (DItem* picture = page->pictures; picture; picture = picture->next)
      if (!(picture->flags & kItemInTableCell)) candidates.push_back(picture);
    for (DItem* table = page->tables; table; table = table->table.nextTable) candidates.push_back(table);
    // Form fields are items of the page too.
    for (int32_t i = 0; i < page->widgetCount && page->widgets; ++i) candidates.push_back(&page->widgets[i]);
  } catch (const std::bad_alloc&) {
    trvSetError(kErrOutOfMemory, "Failed to allocate obstacle list");
    return 1;
  }
  for (DItem* item : candidates) {
    if (item == a || item == b) continue;
    const FPRect r = readingRect(item);
    if (fpRectOverlap(&r, &band) && r.top <= band.top && r.bottom >= band.bottom) return 1;
  }
  return 0;
}
