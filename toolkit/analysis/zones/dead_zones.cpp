// Dead zones: regions whose text the export renders as a picture.
#include <cstdlib>
#include <cstring>

#include "analysis/layout/layout_page.h"
#include "analysis/zones/page_zone.h"
#include "core/base/alloc.h"
#include "core/geometry/quad.h"

int deadZoneAdd(TRVPage* page, const FPRect* rect) {
  // Both sides must be under 4 for the rectangle to be refused: 3 by 3 makes no zone, while a
  // strip 2 by 50 does.
  if (rect->right - rect->left < 4 && rect->top - rect->bottom < 4) return 0;
  auto* zone = static_cast<DeadZone*>(trvMalloc(sizeof(DeadZone), "DeadZone"));
  if (!zone) return 0;
  std::memset(zone, 0, sizeof *zone);
  // The front zone is the newest and has the highest id, so one more than it is unused in the
  // list.
  zone->id = page->deadZones ? page->deadZones->id + 1 : 1;
  zone->rect = *rect;
  zone->next = page->deadZones;
  page->deadZones = zone;
  return zone->id;
}

int quadInDeadZone(TRVPage* page, const FPQuad* quad) {
  FPRect box;
  fpQuadBBox(&box, quad);
  // The 90 percent applies only to a box that sticks out of the zone sideways. For one within its
  // width, rectInZone asks for just over half the height.
  for (const DeadZone* zone = page->deadZones; zone; zone = zone->next)
    if (rectInZone(&box, &zone->rect, 90)) return 1;
  return 0;
}

void deadZonesFree(TRVPage* page) {
  while (DeadZone* zone = page->deadZones) {
    // The list head moves on before the zone is freed, because `next` cannot be read afterwards.
    page->deadZones = zone->next;
    std::free(zone);
  }
}
