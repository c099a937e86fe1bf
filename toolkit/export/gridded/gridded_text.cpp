// The gridded text of a page: its lines laid out in a character grid, in
// five stages of equal progress.
#include "export/gridded/gridded_text.h"

#include "analysis/driver/page_analyse.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "export/emitter/emitter.h"
#include "export/gridded/gridded_internal.h"
#include "export/links/link_rects.h"
#include "export/sinks/mem_nozzle.h"
#include "export/sinks/nozzle_write.h"
#include "export/style/trv_style.h"

namespace {

constexpr float kStageShare = 0.2f;

// The page section around the area, written into the sink on top.
int writePageGrid(TRVPage* page, TRVStyle* style, const FPRect* area) {
  TRVDoc* doc = page->doc;
  doc->currentPage = page->index;
  TRVStyle* previous = trvSetActiveStyle(style);
  int rc = emitSection(doc, style, kSectionPage, 1);
  if (rc == 0) rc = writeGriddedArea(area, page, style, page->progressShare);
  if (rc == 0) rc = emitSection(doc, style, kSectionPage, 0);
  trvSetActiveStyle(previous);
  return rc;
}

}  // namespace

int writeGriddedArea(const FPRect* area, TRVPage* page, TRVStyle* style, float share) {
  Grid grid{};
  grid.area = *area;
  grid.stageShare = kStageShare * share;
  if (int rc = getElements(page, &grid)) return rc;
  if (int rc = getItemElements(page, style, &grid)) return rc;
  // An area without lines still holds the anchors that links lead to.
  if (grid.elements.empty()) return writeRemainingPageTargets(page, style);
  if (grid.minLineHeight <= 0) grid.minLineHeight = grid.lineHeight;
  if (int rc = findGridLines(&grid)) return rc;
  if (int rc = setLeftEdges(&grid)) return rc;
  if (int rc = assignElementsToLines(&grid)) return rc;
  return writeGrid(&grid, page, style);
}

char16_t* trvPageGriddedText(TRVPage* page, TRVStyle* style, const FPRect* area, int* length) {
  *length = 0;
  gridStateFollow(page->doc);
  trvClearError();
  if (trvPageAnalyse(page) != 0) return nullptr;
  Nozzle* sink = trvMemNozzleCreate(1);
  if (!sink) return nullptr;
  if (trvNozzlePush(sink) != 0) {
    trvNozzleClose(sink);
    return nullptr;
  }
  const int rc = writePageGrid(page, style, area ? area : &page->analysisBox);
  char16_t* text = rc == 0 ? trvMemNozzleGetText(sink, length) : nullptr;
  trvNozzlePop();
  if (!text) *length = 0;
  return text;
}

void trvGriddedTextForget() { gridStateFollow(nullptr); }
