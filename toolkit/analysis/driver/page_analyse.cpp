// Analysing a layout page: the statistics pass before its first analysis,
// then iterations of the page pass while a pass asks for another one.
#include "analysis/driver/page_analyse.h"

#include <algorithm>

#include "analysis/driver/page_pass_internal.h"
#include "analysis/driver/pass_seams_internal.h"
#include "analysis/rtl/right_to_left.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_list.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_layers.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"

namespace {

// A pass asks for another iteration when its results change the document's
// statistics (a heading font found to be body text, a line spacing); each
// such change is one of finitely many, but file data decide how many, so
// the iterations stop here and the last one's results stand.
constexpr int kMaxIterations = 16;

// The iterations of one analysis: 0 or the error of the last.
int iterate(TRVPage* page) {
  TRVDoc* doc = page->doc;
  ProgBar* progress = trvGetProgress();
  const float start = trvProgressGetDone(progress);
  const bool rightToLeft = doc->flags & kDocHebrew;
  int step = 0;
  for (int iteration = 1;; ++iteration) {
    int rc = 0;
    if (step == 0 || !rightToLeft) rc = wordListBuild(page, 0);
    if (rc == 0) rc = trvPageBuildWidgetList(page);
    if (rc == 0) rc = pagePass(page);
    if (rightToLeft) step = rtlStep(step, page);
    if (iteration >= kMaxIterations) page->repeatFlag = 0;
    if (!page->repeatFlag) {
      if (rc == 0) {
        page->analysed = 1;
        paraInfoUpdateRects(page);
        page->currentTable = nullptr;
      }
      return rc;
    }
    if (rc != 0) return rc;
    trvProgressSetDone(progress, start);
    page->repeatFlag = 0;
    page->pictureCounter = 0;
    trvPageDiscardResults(page, rightToLeft ? 0 : 1);
    fontStatsSort(doc);
  }
}

// A page the statistics pass read stays in the page map, its display list
// and words ready for its analysis, while the pages kept so hold less than
// this many bytes: a short document is read once, a longer one again page
// by page rather than held whole. Reading a page again costs little beside
// its analysis, while holding tens of megabytes of pages doubled and more
// an export's memory (and its page faults cost more than the second read).
constexpr uint64_t kKeptPageBudget = uint64_t{1} << 20;

bool keepForAnalysis(TRVDoc* doc, TRVPage* page) {
  if (!page) return false;
  const uint64_t bytes = trvChainUsed(page->pdfPage->chain) + trvChainUsed(page->wordChain);
  if (doc->keptPageBytes + bytes > kKeptPageBudget) return false;
  doc->keptPageBytes += bytes;
  return true;
}

}  // namespace

int trvPageAnalyse(TRVPage* page) {
  if (!page) return 0;
  if (trvPageIsAnalysed(page)) {
    const int rc = identifyGalleyChains(page);
    clearGalleyMarks(page);
    return rc;
  }
  // Words read from a list that is no longer parsed would name freed nodes.
  if (!fpPageIsParsed(page->pdfPage)) trvPageDiscardResults(page, 1);
  TRVDoc* doc = page->doc;
  trvDocNotePageHeld(doc, page->index);
  if (!doc->statMap[page->index]) {
    const int rc = trvDocGatherPageStats(doc, page->index);
    if (rc == kErrUserCancel || rc == kErrOutOfMemory) return rc;
    if (rc != 0) return 0;
  }
  fontStatsSort(doc);
  page->spacingChecked = 0;
  const int rc = iterate(page);
  page->editCount = fpPageIsModified(page->pdfPage);
  return rc;
}

int trvDocGatherPageStats(TRVDoc* doc, int32_t index) {
  if (doc->statMap[index]) return 0;
  TRVPage* page = doc->flags & kDocHebrew ? trvDocGetPage(doc, index) : doc->pages[index];
  TRVPage* temporary = page ? nullptr : trvPageCreate(doc, index);
  if (!page) page = temporary;
  if (!page) return trvGetError();
  // A page read here whose display list alone is more than the kept pages'
  // budget has left will not be kept for its analysis (keepForAnalysis): it
  // is read for its statistics only, which need no text in its words.
  const uint64_t room = kKeptPageBudget - std::min(doc->keptPageBytes, kKeptPageBudget);
  int rc = page->wordChain ? 0 : wordListBuild(page, 1, temporary ? room : SIZE_MAX);
  if (rc == 0 && !pageFontStats(page)) rc = kErrUserCancel;
  if (rc == 0 && (doc->flags & kDocClassMarkup)) rc = fontUsageCollect(page, page->progressShare);
  if (rc == 0) {
    trvDocMarkPageStats(doc, index);
    doc->statsChanged = 1;
  }
  if (rc != 0 || !keepForAnalysis(doc, temporary)) trvPageFree(temporary);
  return rc;
}

int trvDocAnalysePages(TRVDoc* doc, int32_t first, int32_t last, ProgBar* progress, float share) {
  if (first < 0 || last < first || last >= doc->pageCount)
    return trvSetError(kErrOutOfRange, "Invalid page range - %d, %d", first, last);
  for (int32_t index = first; index <= last; ++index) {
    if (progress && trvProgressMessage(progress, 0, "Analysing page...%d", index + 1)) return kErrUserCancel;
    if (int rc = trvDocGatherPageStats(doc, index)) return rc;
    if (progress && trvProgressAdvance(progress, share)) return kErrUserCancel;
  }
  fontStatsSort(doc);
  // A tagged document's structure roles become export roles, so that its
  // elements can be written between lines that name them.
  const auto structureRoles = trvExportServices()->entitiesFromStructure;
  return structureRoles && doc->pdf ? structureRoles(doc->pdf) : 0;
}
