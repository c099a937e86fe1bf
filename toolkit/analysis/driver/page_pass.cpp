// One iteration of a page's analysis: zones, dividers and lines, then the
// story pass over the paragraphs and galleys.
#include "analysis/captions/captions.h"
#include "analysis/dividers/dividers.h"
#include "analysis/driver/page_analyse.h"
#include "analysis/driver/page_pass_internal.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/headings/synthetic_bookmarks.h"
#include "analysis/items/ditem.h"
#include "analysis/joining/word_join.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/pictures/pictures.h"
#include "analysis/rtl/right_to_left.h"
#include "analysis/tables/table.h"
#include "analysis/tables/table_detect.h"
#include "analysis/zones/page_zone.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/base/work_counter.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_layers.h"
#include "doc/page/page_display.h"

namespace {

// Runs the passes in a fixed order, each working on what the earlier ones left on the page: table
// boxes and zones, then dividers and pictures, which thin out the zones, then lines, and last the
// paragraphs and galleys. The first nonzero code ends the iteration and goes back to the caller.
// Partial results then stay on the page, except after a failed picture collection, which discards
// them together with the words. Progress is spent in quarters of the page's share.
int pathDividers(TRVPage* page) {
  int rc = 0;
  VisObj* first = fpPageGetVisList(page->pdfPage, &rc);
  for (VisObj* node = first; node && rc == 0; node = node->next) {
    trvWorkAdd(1);
    if (node->kind == kVisPath) rc = dividersFromPath(page, node);
  }
  // Runs even when the walk stopped on an error, so the dividers gathered so far are pruned before
  // the code is returned.
  dividersPrune(page);
  return rc;
}

// Zones of the ParaInfo items, galleys and tables (their rectangles first).
void assignZones(TRVPage* page) {
  for (DItem* table = page->tables; table; table = table->table.nextTable) tableComputeRects(table);
  for (DItem* item = page->paraInfos; item; item = item->next) item->zone = zoneForRect(page, &item->rect);
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) info->items[i]->zone = zoneForRect(page, &info->items[i]->rect);
  for (DItem* table = page->tables; table; table = table->table.nextTable) table->zone = zoneForRect(page, &table->rect);
}

int storyPass(TRVPage* page) {
  // Must come before the flush: it cuts the chain that is still open, and the flush then closes
  // what is left into the last ParaInfo item and galley.
  if (int rc = fontMapBreaks(page)) return rc;
  if (int rc = flushLineChain(page)) return rc;
  // Weighs the words of the galleys, so it needs the last one flushed; readingRect and
  // lineReadingBox turn by this angle.
  page->readingAngle = pageReadingAngle(page);
  // Without paragraphs storyPasses is never reached, so this iteration sets no content box and no
  // chain heads.
  if (!page->paraInfos) return 0;
  if (!(page->doc->flags & kDocHebrew))
    if (int rc = readRightToLeftLines(page)) return rc;
  // Goes before assignZones, so that items are matched against the zones that remain.
  removeThinZones(page);
  assignZones(page);
  assignOrderBoxes(page);
  if (!(page->doc->flags & kDocShatter)) mergeLargeInitials(page);
  // The run tails of the paragraph-break pass: nothing fills them, so the
  // pass only leaves the page without a current chain.
  lineListReset(page);
  return storyPasses(page);
}

}  // namespace

int pagePass(TRVPage* page) {
  ProgBar* progress = trvGetProgress();
  const float share = page->progressShare;
  page->progressShare = share / 2;
  // The four steps given a quarter add up to this iteration's share, and half of it is stored for
  // a further one: a share of 0.5 gives quarters of 0.125 and leaves 0.25.
  const float quarter = share / 4;
  if (int rc = userTableBoxes(page, quarter)) return rc;
  if (int rc = zoneCreate(page, &page->analysisBox, 0, 0)) return rc;
  if (int rc = imageBoxes(page)) return rc;
  if (int rc = pathDividers(page)) return rc;
  if (trvProgressAdvance(progress, quarter)) return kErrUserCancel;
  if (page->articleFlag)
    if (int rc = bookBeadZones(page)) return rc;
  if (int rc = realiseSyntheticZones(page)) return rc;
  page->pictureCounter = 0;
  if (int rc = collectPictures(page)) {
    trvPageDiscardResults(page, 1);
    return rc;
  }
  removeCrossedZones(page);
  prunePictures(page);
  if (int rc = sortPictures(page)) return rc;
  removeZonesAtPictures(page);
  if (int rc = buildLines(page, quarter)) return rc;
  if (int rc = storyPass(page)) return rc;
  return trvProgressAdvance(progress, quarter) ? kErrUserCancel : 0;
}
