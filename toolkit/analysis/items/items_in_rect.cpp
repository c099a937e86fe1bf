// The items of a page that lie inside a rectangle (an article bead).
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/zones/page_zone.h"
#include "core/base/buffer.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"

namespace {

// Percent, tested with a strict greater-than: an item with exactly 98 of 100 area units inside
// does not count.
constexpr float kMostlyInside = 98;

// The share (percent) of a's area inside `r`; 0 for an empty `a`.
float shareInside(const FPRect* a, const FPRect* r) {
  const float area = fpRectArea(a);
  FPRect common;
  // Testing the area first keeps the division below from meeting zero.
  if (area <= 0 || !fpRectIntersect(&common, a, r)) return 0;
  return 100 * fpRectArea(&common) / area;
}

// Galleys passed over even as a fallback: those without a first line, a lone paragraph already
// absorbed elsewhere, captions, table cells and galleys in a table zone. The flags are read from
// the first line of the first paragraph only.
bool skippedGalley(TRVPage* page, const DItem* galley) {
  const LayoutLine* first = galley->galley.paraCount > 0 ? galley->galley.paras[0] : nullptr;
  if (!first) return true;
  if (galley->galley.paraCount == 1 && (first->flags & kLineAbsorbed)) return true;
  if (galley->role == dItemRoleByName("Caption") || (first->flags & kLineTableCell)) return true;
  const PageZone* zone = pageZoneFind(page, galley->zone);
  return zone && (zone->flags & kZoneTable);
}

// Items of a list not yet written that lie mostly inside; -1 on error.
int addInside(TRVBuffer* buffer, DItem* first, DItem* (*next)(DItem*), const FPRect* rect) {
  int added = 0;
  for (DItem* item = first; item; item = next(item)) {
    if (item->written || !itemMostlyInside(&item->rect, rect)) continue;
    // Items added before a failure are not taken out again, so after -1 the buffer may hold part
    // of the list.
    if (trvBufferAddPtr(buffer, item) != 0) return -1;
    ++added;
  }
  return added;
}

DItem* nextTable(DItem* item) { return item->table.nextTable; }
DItem* nextItem(DItem* item) { return item->next; }

}  // namespace

int itemMostlyInside(const FPRect* a, const FPRect* r) { return shareInside(a, r) > kMostlyInside ? 1 : 0; }

// When no galley is mostly inside, the one with the largest share is added instead: shares of 40
// and 60 percent add only the second and return 1.
int trvPageGalleysInRect(TRVBuffer* buffer, TRVPage* page, const FPRect* rect) {
  const GalleyInfo* info = page->galleys;
  int added = 0;
  DItem* best = nullptr;
  float bestShare = 0;
  for (int i = 0; i < info->count; ++i) {
    DItem* galley = info->items[i];
    if (skippedGalley(page, galley)) continue;
    const float share = shareInside(&galley->rect, rect);
    if (share > kMostlyInside) {
      if (trvBufferAddPtr(buffer, galley) != 0) return -1;
      ++added;
    } else if (share > bestShare) {
      // The strict comparison keeps the earlier of two equal shares, and a share of 0 is never
      // chosen.
      best = galley;
      bestShare = share;
    }
  }
  if (added > 0 || !best) return added;
  return trvBufferAddPtr(buffer, best) == 0 ? 1 : -1;
}

// Tables and pictures have no best-share fallback: one that is 90 percent inside is left out.
int trvPageTablesInRect(TRVBuffer* buffer, TRVPage* page, const FPRect* rect) {
  return addInside(buffer, page->tables, nextTable, rect);
}

int trvPagePicturesInRect(TRVBuffer* buffer, TRVPage* page, const FPRect* rect) {
  return addInside(buffer, page->pictures, nextItem, rect);
}
