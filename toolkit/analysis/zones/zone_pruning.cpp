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

// The page zone (zone 0) stays even under a picture of the whole page: the
// export writes a page through it.
void removeZonesAtPictures(TRVPage* page) {
  for (const DItem* picture = page->pictures; picture; picture = picture->next)
    for (PageZone* zone = zoneMatching(page, &picture->rect); zone && zone->id != 0;
         zone = zoneMatching(page, &picture->rect))
      zoneDelete(page, zone);
}

void removeThinZones(TRVPage* page) {
  for (PageZone* zone = page->zones; zone && zone->next;) {
    PageZone* next = zone->next;
    if (!(zone->flags & kZoneSynthetic) && linesInZone(page, zone) < 2) zoneDelete(page, zone);
    zone = next;
  }
}
