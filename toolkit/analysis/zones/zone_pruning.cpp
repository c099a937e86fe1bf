// Zones that the page's content shows to be no zones: crossed by words,
// made by a picture's own frame, or holding fewer than two lines.
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/words/word_rec.h"
#include "analysis/zones/page_zone.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect_overlap.h"

namespace {

constexpr uint16_t kBeadFlags = kZoneBead | kZoneSynthetic;

// Removes the zones (other than zone 0 and table zones) that overlap a table
// zone without holding it.
void removeAroundTables(TRVPage* page) {
  for (PageZone* table = page->zones; table; table = table->next) {
    if (!(table->flags & kZoneTable)) continue;
    for (PageZone* zone = page->zones; zone;) {
      PageZone* next = zone->next;
      if (!(zone->flags & kZoneTable) && zone->id != 0 && fpRectOverlap(&zone->rect, &table->rect) &&
          !fpRectWithin(&table->rect, &zone->rect))
        zoneDelete(page, zone);
      zone = next;
    }
  }
}

int linesInZone(TRVPage* page, const PageZone* zone) {
  int lines = 0;
  for (const DItem* item = page->paraInfos; item; item = item->next)
    if (rectInZone(&item->rect, &zone->rect, 90)) lines += chainLineCount(item->para.first);
  return lines;
}

}  // namespace

void removeCrossedZones(TRVPage* page) {
  for (int32_t i = 0; i < page->wordCount; ++i)
    for (PageZone* zone = zoneCrossedBy(page, &page->words[i].box); zone && zone->id != 0;
         zone = zoneCrossedBy(page, &page->words[i].box)) {
      trvWorkAdd(1);
      if ((zone->flags & kBeadFlags) == kBeadFlags) break;
      zoneDelete(page, zone);
    }
  removeAroundTables(page);
}

// Zone 0 stays however well a page-sized picture matches it: it is the
// page's own zone, which every item falls back on.
void removeZonesAtPictures(TRVPage* page) {
  for (const DItem* picture = page->pictures; picture; picture = picture->next)
    while (PageZone* zone = zoneMatching(page, &picture->rect, 1)) zoneDelete(page, zone);
}

void removeThinZones(TRVPage* page) {
  for (PageZone* zone = page->zones; zone && zone->next;) {
    PageZone* next = zone->next;
    if (!(zone->flags & kZoneSynthetic) && linesInZone(page, zone) < 2) zoneDelete(page, zone);
    zone = next;
  }
}
