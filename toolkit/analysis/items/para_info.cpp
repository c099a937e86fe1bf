// ParaInfo items: a chain of lines that line building closed as one paragraph.
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/zones/page_zone.h"

DItem* trvPageAddParaInfo(TRVPage* page, LayoutLine* first) {
  DItem* item = dItemCreate(kItemParaInfo, page);
  if (!item) return nullptr;
  item->para.first = first;
  for (LayoutLine* line = first; line; line = line->next) line->owner = item;
  // The box has to be known before the zone, which is looked up by it.
  lineChainGetBBox(&item->rect, first);
  item->zone = page->doc->zoneOptions & kZoneOptionBoxes ? zoneForRect(page, &item->rect) : 0;
  // Items go in at the front, so the list runs from the newest paragraph to the oldest.
  item->next = page->paraInfos;
  page->paraInfos = item;
  ++page->paraInfoCount;
  return item;
}

// Refreshes the boxes after lines have changed; the zone found at creation stays as it was.
void paraInfoUpdateRects(TRVPage* page) {
  for (DItem* item = page->paraInfos; item; item = item->next) lineChainGetBBox(&item->rect, item->para.first);
}

void trvPageFreeParaInfos(TRVPage* page) {
  for (DItem* item = page->paraInfos; item;) {
    // Read before the item is freed, since the link lives in the item.
    DItem* next = item->next;
    lineChainFree(item->para.first);
    dItemFree(item);
    item = next;
  }
  page->paraInfos = nullptr;
  page->paraInfoCount = 0;
  page->paraBreaks = 0;
}
