#include "doc/content/parse_state_internal.h"

#include "core/base/chain.h"
#include "doc/content/gstate_ops.h"
#include "doc/content/path_build.h"

void fpParseStateEnter(FPPage* page, ParseState* state) {
  FPDoc* doc = page->doc;
  *state = {.first = page->listHead.next,
            .tail = page->tail,
            .blockMark = page->blockMark,
            .chain = page->chain,
            .parsed = page->parsed,
            .incomplete = page->incomplete,
            .gstate = page->gstate,
            .gstateDepth = page->gstateDepth,
            .gstateFloor = page->gstateFloor,
            .pathHead = page->pathHead,
            .pathTail = page->pathTail,
            .subpathOpen = page->subpathOpen,
            .clipNext = page->clipNext,
            .formResourcesTop = page->formResourcesTop,
            .changeId = page->changeId,
            .currentPage = doc->currentPage,
            .currentChain = doc->currentChain,
            .opTop = doc->opTop,
            .opFloor = doc->opFloor,
            .procDepth = doc->procDepth,
            .arrayLevel = doc->arrayLevel,
            .dictLevel = doc->dictLevel,
            .compatDepth = doc->compatDepth,
            .tagTop = doc->tagTop,
            .extGList = doc->extGList,
            .extGLast = doc->extGLast};
  page->gstateFloor = page->gstateDepth;
  doc->opFloor = doc->opTop;
}

void fpParseStateLeave(FPPage* page, const ParseState* state, ParseRestore what) {
  if (what == kRestoreAll) {
    page->listHead.next = state->first;
    page->tail = state->tail;
    page->chain = state->chain;
    page->parsed = state->parsed;
    page->incomplete = state->incomplete;
  }
  page->blockMark = state->blockMark;
  page->gstate = state->gstate;
  page->gstateDepth = state->gstateDepth;
  page->gstateFloor = state->gstateFloor;
  page->pathHead = state->pathHead;
  page->pathTail = state->pathTail;
  page->subpathOpen = state->subpathOpen;
  page->clipNext = state->clipNext;
  page->formResourcesTop = state->formResourcesTop;
  page->changeId = state->changeId;
  FPDoc* doc = page->doc;
  doc->currentPage = state->currentPage;
  doc->currentChain = state->currentChain;
  doc->opTop = state->opTop;
  doc->opFloor = state->opFloor;
  doc->procDepth = state->procDepth;
  doc->arrayLevel = state->arrayLevel;
  doc->dictLevel = state->dictLevel;
  doc->compatDepth = state->compatDepth;
  doc->tagTop = state->tagTop;
  doc->extGList = state->extGList;
  doc->extGLast = state->extGLast;
}

void fpParseStateStartList(FPPage* page, TRVChain* chain) {
  trvChainReset(chain);
  page->chain = chain;
  page->parsed = 1;
  page->incomplete = 0;
  page->listHead.next = nullptr;
  page->tail = &page->listHead;
  page->blockMark = nullptr;
  fpPageClearPath(page);
  page->clipNext = 0;
  fpvGStateInit(&page->gstate, &page->baseMatrix);
  page->gstateFloor = page->gstateDepth;
  page->doc->currentChain = chain;
}
