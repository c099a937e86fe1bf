// Making and freeing a layout page; its boxes and rotation transform.
#include "analysis/layout/layout_page.h"

#include <cstdlib>
#include <cstring>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/zones/page_zone.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "doc/annotitems/annot_item.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_state.h"

namespace {

void* zeroed(std::size_t size, const char* tag) {
  void* block = trvMalloc(size, tag);
  if (block) std::memset(block, 0, size);
  return block;
}

// The boxes and the transform of the page's rotation (or the document's
// forced one); a "Tarvel Crop Box" item on the page replaces the analysis box.
void computeBoxes(TRVPage* page) {
  TRVDoc* doc = page->doc;
  const int rotation = doc->forcedRotation >= 1 ? doc->forcedRotation : fpPageGetRotation(page->pdfPage);
  page->pageBox = *fpPageGetMediaBox(page->pdfPage);
  page->analysisBox = *fpPageGetCropBox(page->pdfPage);
  fpPageMakeQuadSpace(page->quadSpace, &page->pageBox, rotation);
  quadSpaceRectToUpright(page->quadSpace, &page->analysisBox);
  TRVRect crop;
  if (trvAnnotFind(trvDocAnnotItems(doc), kAnnotCropBox, page->index, doc->pageCount, &crop, nullptr))
    fpRectFromTRVRect(&page->analysisBox, &crop);
}

}  // namespace

TRVPage* trvPageCreate(TRVDoc* doc, int32_t index) {
  // Before the page stands in the document: the items' read makes and frees
  // pages of its own.
  if (trvDocLoadAnnotItems(doc) != 0) return nullptr;
  auto* page = static_cast<TRVPage*>(zeroed(sizeof(TRVPage), "TRVPage creation"));
  if (!page) return nullptr;
  page->quadSpace = static_cast<QuadSpace*>(zeroed(sizeof(QuadSpace), "Page quadspace allocation"));
  page->currentLine = &page->lineHead;
  page->index = index;
  page->doc = doc;
  // Full until the story passes find otherwise: a page they never reach (no
  // text) is not a doubtful one.
  page->confidence = 100;
  doc->pages[index] = page;
  if (!page->quadSpace || ginfoCreate(page) != 0 || !(page->pdfPage = fpDocGetPage(doc->pdf, index))) {
    trvPageFree(page);
    return nullptr;
  }
  computeBoxes(page);
  page->frags = static_cast<char*>(zeroed(kPageFragsSize, "Frags"));
  if (!page->frags) {
    trvPageFree(page);
    return nullptr;
  }
  return page;
}

void trvPageFree(TRVPage* page) {
  if (!page) return;
  TRVDoc* doc = page->doc;
  // The Stat Map byte stays: the document's statistics still count the
  // page's words, and a new page of this index must not count them again.
  if (doc->pages[page->index] == page) doc->pages[page->index] = nullptr;
  if (doc->currentPage == page->index) doc->currentPage = -1;
  trvPageDiscardResults(page, 1);
  syntheticZonesFree(page);
  deadZonesFree(page);
  ginfoFree(page->galleys);
  std::free(page->frags);
  fpPageRelease(page->pdfPage);
  std::free(page->quadSpace);
  std::free(page);
}

void trvPageGetBoxes(TRVPage* page, TRVRect* analysisBox, TRVRect* pageBox) {
  if (!page) return;
  if (analysisBox) trvRectFromFPRect(analysisBox, &page->analysisBox);
  if (pageBox) trvRectFromFPRect(pageBox, &page->pageBox);
}

const FPRect* trvPageSetBoxes(TRVPage* page, const FPRect* analysisBox, const FPRect* pageBox) {
  if (!page) return nullptr;
  page->analysisBox = *analysisBox;
  page->pageBox = *pageBox;
  return &page->pageBox;
}

void trvPageSetCropBox(TRVPage* page, const FPRect* rect) {
  if (page) page->analysisBox = *rect;
}

void trvPageUpdateCrop(TRVPage* page) {
  if (page) computeBoxes(page);
}

QuadSpace* trvPageGetQuadSpace(TRVPage* page) { return page ? page->quadSpace : nullptr; }

int trvPageGetRotation(TRVPage* page) { return page ? page->quadSpace->rotation : 0; }

void trvPageMapRect(TRVPage* page, TRVRect* rect) {
  if (!page) return;
  FPRect r;
  fpRectFromTRVRect(&r, rect);
  quadSpaceRectToUpright(page->quadSpace, &r);
  trvRectFromFPRect(rect, &r);
}

int trvPageSetRotation(TRVPage* page, int code) {
  if (!page) return 0;
  if (int rc = fpPageSetRotation(page->pdfPage, (code & 3) * 90)) return rc;
  computeBoxes(page);
  trvPageDiscardResults(page, 1);
  return 0;
}

int trvPageIsStale(TRVPage* page) { return page && fpPageIsModified(page->pdfPage) != page->editCount ? 1 : 0; }

int trvPageRefresh(TRVPage* page) {
  if (!page) return 0;
  if (trvPageIsStale(page)) trvPageDiscardResults(page, 1);
  return trvPageAnalyse(page);
}

void trvPageClearAnalysis(TRVPage* page) {
  if (page) trvPageDiscardResults(page, 1);
}

int trvPageIsAnalysed(TRVPage* page) {
  if (!page) return 0;
  if (!fpPageIsParsed(page->pdfPage)) page->analysed = 0;
  return page->analysed;
}

void trvPageSetProgressSpan(TRVPage* page, float share) {
  if (page) page->progressShare = share;
}

void trvQuadToTRVRect(const VisObj* node, TRVRect* rect) {
  FPRect box;
  fpQuadBBox(&box, &node->quad);
  trvRectFromFPRect(rect, &box);
}

void trvFreeList(void* head) {
  struct Linked {
    Linked* next;
  };
  for (auto* at = static_cast<Linked*>(head); at;) {
    Linked* next = at->next;
    std::free(at);
    at = next;
  }
}
