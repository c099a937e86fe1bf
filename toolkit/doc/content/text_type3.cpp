#include "doc/content/text_type3.h"

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "doc/colour/colour_space.h"
#include "doc/content/content_run.h"
#include "doc/content/gstate_ops.h"
#include "doc/content/path_build.h"

namespace {

// What a glyph run replaces on the page and puts back afterwards.
struct SavedPage {
  uint8_t parsed;
  VisObj* first;
  VisObj* tail;
  VisObj* blockMark;
  TRVChain* chain;
  PathOp pathHead;
  PathOp* pathTail;
  uint8_t subpathOpen;
  uint8_t clipNext;
  int32_t formResourcesTop;
  TRVChain* currentChain;
  FPPage* currentPage;
};

SavedPage savePage(FPPage* page) {
  FPDoc* doc = page->doc;
  return {page->parsed,        page->listHead.next, page->tail,    page->blockMark,
          page->chain,         page->pathHead,      page->pathTail, page->subpathOpen,
          page->clipNext,      page->formResourcesTop, doc->currentChain, doc->currentPage};
}

void restorePage(FPPage* page, const SavedPage& saved) {
  page->parsed = saved.parsed;
  page->listHead.next = saved.first;
  page->tail = saved.tail;
  page->blockMark = saved.blockMark;
  page->chain = saved.chain;
  page->pathHead = saved.pathHead;
  page->pathTail = saved.pathTail;
  page->subpathOpen = saved.subpathOpen;
  page->clipNext = saved.clipNext;
  page->formResourcesTop = saved.formResourcesTop;
  page->doc->currentChain = saved.currentChain;
  page->doc->currentPage = saved.currentPage;
}

// An empty list in `chain` and a fresh state from the page's initial matrix,
// whose fill is `colour` and whose CTM starts with `matrix`.
void startGlyphList(FPPage* page, TRVChain* chain, const FPColour* colour, const FPMatrix* matrix) {
  trvChainReset(chain);
  page->chain = chain;
  page->listHead.next = nullptr;
  page->tail = &page->listHead;
  page->blockMark = nullptr;
  fpPageClearPath(page);
  page->subpathOpen = 0;
  page->clipNext = 0;
  fpvGStateInit(&page->gstate, &page->baseMatrix);
  page->gstate.fill = colour ? *colour : *fpColourGetBlack();
  if (matrix) fpMatrixConcat(&page->gstate.ctm, matrix, &page->gstate.ctm);
  page->doc->currentChain = chain;
}

}  // namespace

VisObj* fpFontParseType3Charstring(FPPage* page, const FPObj* glyph, TRVChain* chain, const FPColour* colour,
                                   const FPMatrix* matrix) {
  if (page->formResourcesTop + 1 >= kFormResourcesDepth) return nullptr;
  if (!glyph || glyph->type != kObjFile || !glyph->v.stream || !chain) {
    trvSetError(kErrTypeCheck, "fpFontParseType3Charstring: Stream required");
    return nullptr;
  }
  FPDoc* doc = page->doc;
  SavedPage saved = savePage(page);
  doc->currentPage = page;
  if (fpvGStatePush(doc) != 0) {
    restorePage(page, saved);
    return nullptr;
  }
  // The glyph's Q never reaches the state saved for the page.
  int32_t depth = page->gstateDepth, floor = page->gstateFloor;
  page->gstateFloor = depth;
  page->parsed = 1;
  startGlyphList(page, chain, colour, matrix);
  page->formResources[++page->formResourcesTop] = glyph->v.stream->dict;
  int rc = fpInterpRunStream(page, glyph->v.stream);
  VisObj* first = page->listHead.next;
  restorePage(page, saved);
  doc->currentPage = page;
  page->gstateDepth = depth;
  page->gstateFloor = floor;
  fpvGStatePop(doc);
  doc->currentPage = saved.currentPage;
  return rc == 0 ? first : nullptr;
}
