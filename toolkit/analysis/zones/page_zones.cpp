// The zone lists of a layout page: making, finding and removing zones.
#include <cstdlib>
#include <cstring>

#include "analysis/layout/layout_page.h"
#include "analysis/zones/page_zone.h"
#include "analysis/zones/zone_index.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/rect_overlap.h"

namespace {

PageZone* newZone(const FPRect* rect, int id, uint16_t flags, const char* tag) {
  auto* zone = static_cast<PageZone*>(trvMalloc(sizeof(PageZone), tag));
  if (!zone) return nullptr;
  std::memset(zone, 0, sizeof *zone);
  zone->id = static_cast<int16_t>(id);
  zone->flags = flags;
  zone->rect = *rect;
  return zone;
}

void freeZones(PageZone* zone) {
  while (zone) {
    PageZone* next = zone->next;
    std::free(zone);
    zone = next;
  }
}

}  // namespace

int zoneCreate(TRVPage* page, const FPRect* rect, int id, uint16_t flags) {
  const float width = rect->right - rect->left, height = rect->top - rect->bottom;
  // The number is used up before the size test and even when `id` is given. With the counter at 3,
  // a call with id 7 makes zone 7 and leaves the counter at 4.
  const int counter = page->zoneCounter++;
  // The size is that of the rectangle before it is cut to the analysis box: 3 by 3 and 0.5 by 200
  // are refused, 3 by 20 is kept. Refusal returns 0 like success, so callers can't tell the two
  // apart.
  if (width < 1 || height < 1 || (width < 4 && height < 4)) return 0;
  FPRect inside = *rect;
  fpRectIntersect(&inside, rect, &page->analysisBox);
  // Id 0 can't be asked for, as it means "use the counter". It goes to a zone made without an id
  // while the counter is still 0.
  PageZone* zone = newZone(&inside, id > 0 ? id : counter, flags, "New zone");
  if (!zone) return trvSetError(kErrOutOfMemory, "New zone");
  zone->next = page->zones;
  page->zones = zone;
  // pageZoneFind asks the index before the list, so each change of the list must be reported to
  // it.
  zoneIndexChanged(page);
  return 0;
}

int syntheticZoneAdd(TRVPage* page, const FPRect* rect, uint16_t flags) {
  const int id = page->syntheticZones ? page->syntheticZones->id + 1 : 1;
  PageZone* zone = newZone(rect, id, flags, "Synthetic zone");
  if (!zone) {
    trvSetError(kErrOutOfMemory, "Synthetic zone");
    return 0;
  }
  zone->next = page->syntheticZones;
  page->syntheticZones = zone;
  return id;
}

int realiseSyntheticZones(TRVPage* page) {
  // Both lists take new zones at the front, so this walk reverses the order: synthetic zones 3, 2,
  // 1 end up as 1, 2, 3 ahead of the zones already there. An error stops the walk and leaves the
  // zones made so far in the list.
  for (const PageZone* zone = page->syntheticZones; zone; zone = zone->next)
    if (int rc = zoneCreate(page, &zone->rect, zone->id, zone->flags | kZoneSynthetic)) return rc;
  return 0;
}

PageZone* pageZoneFind(TRVPage* page, int id) {
  PageZone* indexed = nullptr;
  // When the index answers, its result is final, even a null one. The list is walked only when the
  // index gives no answer.
  if (zoneIndexFind(page, id, &indexed)) return indexed;
  for (PageZone* zone = page->zones; zone; zone = zone->next)
    if (zone->id == id) return zone;
  return nullptr;
}

void zoneRemove(TRVPage* page, int id) {
  if (PageZone* zone = pageZoneFind(page, id)) zoneDelete(page, zone);
}

void zoneDelete(TRVPage* page, PageZone* zone) {
  // `at` points to the link that leads to the zone, so the front zone needs no special case. A
  // zone that is not in this list is neither unlinked nor freed.
  for (PageZone** at = &page->zones; *at; at = &(*at)->next)
    if (*at == zone) {
      *at = zone->next;
      std::free(zone);
      zoneIndexChanged(page);
      return;
    }
}

void zonesFree(TRVPage* page) {
  freeZones(page->zones);
  page->zones = nullptr;
  zoneIndexForget(page);
  // With the counter at 0 again, the next zone made without an id becomes zone 0.
  page->zoneCounter = 0;
}

void syntheticZonesFree(TRVPage* page) {
  freeZones(page->syntheticZones);
  page->syntheticZones = nullptr;
}
