// Discarding a page's analysis results.
#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/tables/table.h"
#include "analysis/tables/table_detect.h"
#include "analysis/words/word_list.h"
#include "analysis/zones/page_zone.h"
#include "core/geometry/rect.h"

namespace {

void freeItems(DItem** list, DItem* (*next)(DItem*)) {
  for (DItem* item = *list; item;) {
    DItem* following = next(item);
    dItemFree(item);
    item = following;
  }
  *list = nullptr;
}

DItem* nextPicture(DItem* item) { return item->next; }

}  // namespace

void trvPageResetResults(TRVPage* page) {
  ginfoReset(page->galleys);
  trvPageFreeParaInfos(page);
  freeItems(&page->pictures, nextPicture);
  trvPageFreeTables(page);
  tableRecordsFree(page);
  zonesFree(page);
  syntheticZonesFree(page);
  deadZonesFree(page);
  // Lines of a chain that was never closed belong to no ParaInfo item.
  lineChainFree(page->lineHead.next);
  lineListReset(page);
  page->currentTable = nullptr;
  // The export's paragraph styles point into the lines.
  trvFreeList(page->paraStats);
  page->paraStats = nullptr;
  page->paraStatCount = 0;
  page->outputPara = nullptr;
  page->outputPicture = nullptr;
  page->initialPending = page->initialPresent = 0;
}

void trvPageDiscardResults(TRVPage* page, int withWords) {
  trvPageFreeWidgetList(page);
  page->dividers = nullptr;
  trvPageResetResults(page);
  if (withWords) wordListFree(page);
  page->paraInfoCount = 0;
  page->lineCount = 0;
  page->analysed = 0;
}

void pageContentBox(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  if (info->count == 0) {
    page->contentBox = page->analysisBox;
    return;
  }
  page->contentBox = info->items[0]->rect;
  for (int i = 1; i < info->count; ++i)
    if (galleyLineCount(info->items[i]) > 1) fpRectUnion(&page->contentBox, &page->contentBox, &info->items[i]->rect);
}
