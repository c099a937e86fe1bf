// Discarding a page's analysis results.
#include "analysis/driver/page_analyse.h"
#include "analysis/captions/captions.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stories/stories.h"
#include "analysis/tables/table.h"
#include "analysis/tables/table_detect.h"
#include "analysis/words/word_list.h"
#include "analysis/zones/page_zone.h"
#include "core/geometry/rect.h"

// Empties a page in two depths: the reset frees what the passes built and puts the counters back,
// and the discard also drops the widget list, the line and ParaInfo counts, the analysed mark and,
// on request, the words. The GalleyInfo itself survives, empty, so the next iteration can fill it
// again.
void trvPageResetResults(TRVPage* page) {
  ginfoReset(page->galleys);
  trvPageFreeParaInfos(page);
  freeAllPictures(page);
  trvPageFreeTables(page);
  tableRecordsFree(page);
  zonesFree(page);
  syntheticZonesFree(page);
  deadZonesFree(page);
  // Lines of a chain that was never closed belong to no ParaInfo item.
  lineChainFree(page->lineHead.next);
  // Follows the freeing of the open chain, since the list head would otherwise still point at
  // freed lines.
  lineListReset(page);
  page->currentTable = nullptr;
  // The export's paragraph styles point into the lines.
  trvFreeList(page->paraStats);
  page->paraStats = nullptr;
  page->paraStatCount = 0;
  page->outputPara = nullptr;
  page->outputPicture = nullptr;
  page->initialPending = page->initialPresent = 0;
  page->columnStat = 0;
  storiesClear(page);
  page->confidence = 100;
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
  // Starts the union, so the first galley counts even with a single line: of galleys with 1, 1 and
  // 5 lines only the second is left out.
  page->contentBox = info->items[0]->rect;
  for (int i = 1; i < info->count; ++i)
    if (galleyLineCount(info->items[i]) > 1) fpRectUnion(&page->contentBox, &page->contentBox, &info->items[i]->rect);
}
