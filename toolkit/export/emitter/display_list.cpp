// The display list of a zone and its reading order.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/tables/table.h"
#include "analysis/zones/page_zone.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/sort.h"
#include "core/geometry/rect_overlap.h"
#include "export/emitter/emitter.h"

namespace {

constexpr float kBandShare = 0.4f;
constexpr float kOtherBand = 10.0f;

// The item's own zone exists and is not written, and lies in the zone
// being written.
bool belongsToZone(TRVPage* page, const DItem* item, const PageZone* zone) {
  if (item->written) return false;
  const PageZone* own = pageZoneFind(page, item->zone);
  if (!own) return false;
  return own->id == zone->id || fpRectWithin(&own->rect, &zone->rect);
}

// The analysis' reading order of the galleys the walk places (those
// outside table cells, a table by its first galley), from 1.
std::unordered_map<const DItem*, int32_t> galleyRanks(TRVPage* page) {
  std::unordered_map<const DItem*, int32_t> ranks;
  int count = 0;
  DItem** galleys = trvPageGetPlacedGalleys(page, &count);
  for (int i = 0; i < count; ++i) ranks[galleys[i]] = i + 1;
  std::free(galleys);
  return ranks;
}

float centre(const FPRect& r) { return (r.top + r.bottom) / 2; }

bool centreInside(const FPRect& a, const FPRect& b) { return centre(a) < b.top && centre(a) > b.bottom; }

int byLeft(const FPRect& a, const FPRect& b) { return a.left < b.left ? -1 : a.left > b.left ? 1 : 0; }

float firstLineHeight(const DItem* galley) {
  if (galley->galley.paraCount == 0) return 0;
  FPRect box;
  lineLevelBox(galley->galley.paras[0], &box);
  return box.top - box.bottom;
}

float band(const DItem* a, const DItem* b) {
  if (a->kind != kItemGalley || b->kind != kItemGalley) return kOtherBand;
  return kBandShare * std::fmin(firstLineHeight(a), firstLineHeight(b));
}

const DisplayEntry& entryAt(const void* p) { return *static_cast<const DisplayEntry*>(p); }

// A table stands for the first galley of its cells.
const DItem* orderItem(DItem* item) { return item->kind == kItemTable ? tableFirstGalley(item) : item; }

int32_t orderNumber(DItem* item) {
  const DItem* key = orderItem(item);
  return key->kind == kItemGalley ? key->galley.order : 0;
}

}  // namespace

void cutChainsAgainstReadingOrder(TRVPage* page) {
  const auto ranks = galleyRanks(page);
  const GalleyInfo* info = page->galleys;
  bool cut = false;
  for (int i = 0; i < info->count; ++i) {
    DItem* galley = info->items[i];
    DItem* next = galley->galley.chainNext;
    // Chains inside tables are the tables' own: their cells are not ranked.
    if (!next || ((galley->flags | next->flags) & kItemInTableCell)) continue;
    const auto from = ranks.find(galley), to = ranks.find(next);
    if (from != ranks.end() && to != ranks.end() && to->second == from->second + 1) continue;
    galley->galley.chainNext = nullptr;
    next->galley.chainPrev = nullptr;
    cut = true;
  }
  if (cut) identifyGalleyChains(page);
}

DisplayEntry* buildDisplayList(TRVPage* page, int zoneId, int* count) {
  *count = 0;
  const PageZone* zone = pageZoneFind(page, zoneId);
  const GalleyInfo* info = page->galleys;
  int capacity = info ? info->sortedCount : 0;
  for (const DItem* item = page->pictures; item; item = item->next) ++capacity;
  for (const DItem* item = page->tables; item; item = item->table.nextTable) ++capacity;
  capacity += page->widgetCount;
  if (!zone || capacity == 0) {
    trvClearError();
    return nullptr;
  }
  auto* list = static_cast<DisplayEntry*>(trvMalloc(sizeof(DisplayEntry) * static_cast<std::size_t>(capacity), "Display List"));
  if (!list) {
    trvSetError(kErrOutOfMemory, "Failed to allocate display list");
    return nullptr;
  }
  const auto ranks = galleyRanks(page);
  auto add = [&](DItem* item) {
    if (!(item->flags & kItemInTableCell) && belongsToZone(page, item, zone)) {
      const auto rank = ranks.find(orderItem(item));
      list[(*count)++] = DisplayEntry{item, rank == ranks.end() ? 0 : rank->second};
    }
  };
  for (int i = 0; i < info->sortedCount; ++i) add(info->sorted[i]);
  for (DItem* item = page->pictures; item; item = item->next) add(item);
  for (DItem* item = page->tables; item; item = item->table.nextTable) add(item);
  for (int32_t i = 0; i < page->widgetCount && page->widgets; ++i) add(&page->widgets[i]);
  if (*count == 0) {
    std::free(list);
    trvClearError();
    return nullptr;
  }
  return list;
}

int readingOrderCompare(const void* pa, const void* pb) {
  const DItem* a = entryAt(pa).item;
  const DItem* b = entryAt(pb).item;
  if (a->owner->doc->flags & kDocFullPageRenderZone) {
    if (a->kind == kItemPicture) return -1;
    if (b->kind == kItemPicture) return 1;
  }
  // Compared as the page's text direction sees them (a page of text turned
  // round is read in its own direction).
  const FPRect ra = readingRect(a), rb = readingRect(b);
  if (a->kind == b->kind && centreInside(ra, rb) && centreInside(rb, ra)) return byLeft(ra, rb);
  const float d = ra.top - rb.top;
  const float width = band(a, b);
  if (d > width) return -1;
  if (d < -width) return 1;
  return byLeft(ra, rb);
}

int storyOrderCompare(const void* pa, const void* pb) {
  const DisplayEntry& a = entryAt(pa);
  const DisplayEntry& b = entryAt(pb);
  const int32_t orderA = orderNumber(a.item), orderB = orderNumber(b.item);
  if (orderA > 0 && orderB > 0 && orderA != orderB) return orderA < orderB ? -1 : 1;
  if (orderA == 0 && orderB == 0 && a.rank > 0 && b.rank > 0 && a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  return readingOrderCompare(pa, pb);
}

void sortDisplayList(TRVPage* page, DisplayEntry* items, int count) {
  const uint32_t flags = page->doc->flags;
  if ((flags & kDocNoSorting) && !(flags & kDocXYSorting)) return;
  // The column pass does not run yet: every page is read as columns are,
  // down a column and then column by column, in the analysis' order.
  shellSort(items, count, sizeof(DisplayEntry), storyOrderCompare);
}
