// The parse driver: a page's /Contents runs into its display list, which is
// then put into the shape the editor, the renderer and the writer expect.
#include "doc/page/page_parse.h"

#include <string>

#include "core/base/memory_guard.h"
#include "doc/colour/colour_cache_internal.h"

#include "core/objects/array.h"
#include "core/base/chain.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/parser/run_budget.h"
#include "doc/content/content_run.h"
#include "core/objects/dict_find.h"
#include "doc/content/gstate_ops.h"
#include "doc/content/image_strips.h"
#include "doc/page/page_tidy.h"
#include "doc/content/parse_seams_internal.h"
#include "doc/content/parse_state_internal.h"
#include "doc/content/path_build.h"
#include "doc/content/vis_flags.h"
#include "doc/page/widget_place.h"

namespace {

// A part of /Contents that is no stream or does not load (a lost object, a
// damaged one) holds nothing to draw: other readers show the rest of the
// page, and so does this one, marking it incomplete (a save keeps its
// /Contents as it stands) and noting the repair. A failure that ends all
// reading (memory, the budget) still ends the parse: that rc, else 0.
int passOverContent(FPPage* page, int rc, const char* why) {
  if (rc && fpContentReadingEnded(page->doc, rc)) return rc;
  fpDocNoteRepairOnce(page->doc, "Page %d: /Contents %s: passed over", page->index + 1, why);
  trvClearError();
  page->incomplete = 1;
  return 0;
}

// The stream `value` is or names; null when there is none, with `*rc` the
// loader's error when a reference does not load.
FPStream* resolveStream(FPDoc* doc, const FPObj* value, int* rc) {
  *rc = 0;
  if (value && value->type == kObjRef) {
    value = fpDocGetObj(doc, value->v.key);
    if (!value) {
      *rc = trvGetError() ? trvGetError() : kErrDoesNotExist;
      return nullptr;
    }
  }
  return value && value->type == kObjFile ? value->v.stream : nullptr;
}

// One content stream, run with its faults passed over; a stream that
// cannot be read at all (a filter unknown or refusing its data) is passed
// over as a part that does not load.
int runStream(FPPage* page, FPStream* stream) {
  const int rc = fpInterpRunStreamRecovering(page, stream);
  if (rc == 0 || fpContentReadingEnded(page->doc, rc)) return rc;
  const std::string why = std::string("holds a stream that cannot be read (") + trvGetErrorMsg() + ")";
  return passOverContent(page, rc, why.c_str());
}

// Each stream of the array in order. A stream whose content ends all
// reading (memory, steps) stops the rest; other failures inside a stream
// were passed over by the run.
int runContentsArray(FPPage* page, FPArray* array) {
  for (int32_t i = 0; i < fpArrayCount(array); ++i) {
    int rc = 0;
    FPStream* stream = resolveStream(page->doc, fpArrayGetObj(array, i), &rc);
    if (!stream) {
      // The array's access reads a lost or damaged object as null.
      if ((rc = passOverContent(page, rc, "holds what is no stream"))) return rc;
      continue;
    }
    if ((rc = runStream(page, stream))) return rc;
  }
  return 0;
}

// Runs /Contents: 0, or a failure that ended the reading of its content
// (fpContentReadingEnded).
int runContents(FPPage* page, const FPObj* contents) {
  if (contents->type == kObjRef) {
    contents = fpDocGetObj(page->doc, contents->v.key);
    if (!contents) {
      const int rc = trvGetError() ? trvGetError() : kErrDoesNotExist;
      return passOverContent(page, rc, "does not load");
    }
  }
  if (contents->type == kObjNull) return 0;  // no content: an empty page
  if (contents->type == kObjFile) return runStream(page, contents->v.stream);
  if (contents->type != kObjArray) return passOverContent(page, 0, "is no stream or array");
  return runContentsArray(page, contents->v.array);
}

// What a parse changes in the document's interpreter state, put back when
// it ends: the current chain (a corrupt stream can leave it changed) and the
// marked-content tags (an unbalanced BDC must not reach another page). The
// parse runs under a budget of kPageRunLimits, forms, fonts and objects it
// loads included.
class ParseScope {
 public:
  ParseScope(FPDoc* doc, TRVChain* chain) : doc_(doc), chain_(doc->currentChain), tagTop_(doc->tagTop) {
    doc->currentChain = chain;
    fpRunBudgetBegin(doc, &budget_, kPageRunLimits, chain);
  }
  ~ParseScope() {
    fpRunBudgetEnd(doc_, &budget_);
    doc_->currentChain = chain_;
    doc_->tagTop = tagTop_;
  }
  ParseScope(const ParseScope&) = delete;
  ParseScope& operator=(const ParseScope&) = delete;

 private:
  FPDoc* doc_;
  TRVChain* chain_;
  int32_t tagTop_;
  FPRunBudget budget_;
};

// The steps after the run: the editing engine's text pieces, strips and
// widgets. Returns the parse's result so far; `*stop` is set when a step
// failed that ends the parse at once.
int finishList(FPPage* page, int rc, bool* stop) {
  *stop = false;
  // The ids first: a run joins only letters of one change, so letters typed
  // into a word keep their own id and the word's old letters none.
  if (int ids = fpPageSetChangeIds(page); rc == 0) rc = ids;
  if (rc == 0) rc = parseSeamSplitTextRuns(page);
  if (rc == 0) rc = parseSeamJoinTextRuns(page);
  page->parsed = 1;
  fpContentDropLeftovers(page->doc);
  if (fpGetMergeImageStrips()) {
    if (int merged = fpPageMergeImageStrips(page)) {
      *stop = true;
      return merged;
    }
  }
  if (rc == 0) rc = fpPageAddWidgets(page);
  return rc;
}

}  // namespace

int fpPageReset(FPPage* page) {
  if (!page) return 0;
  fpVisListFreeImageData(page->listHead.next);
  fpColourCacheDrop(page);
  trvChainReset(page->chain);
  page->listHead.next = nullptr;
  page->tail = &page->listHead;
  fpvGStateInit(&page->gstate, &page->baseMatrix);
  page->gstateDepth = 0;
  page->gstateFloor = 0;
  page->inlineBytesUsed = 0;
  page->clipNext = 0;
  page->incomplete = 0;
  page->formsRun = 0;
  fpPageClearPath(page);
  return 0;
}

namespace {
int parsePage(FPPage* page);
}  // namespace

int fpPageParse(FPPage* page) {
  return trvGuardMemory("fpPageParse", [&] { return parsePage(page); });
}

namespace {

int parsePage(FPPage* page) {
  if (!page) return trvSetError(kErrInvalidArgument, "fpPageParse: no page");
  if (page->parsed) return 0;
  FPDoc* doc = page->doc;
  doc->extGList = nullptr;
  doc->extGLast = -1;
  doc->currentPage = page;
  fpPageReset(page);
  // A page without /Contents (or with null) is an empty page, parsed as any
  // other: it can be drawn on, selected and written.
  FPObj* contents = fpDictFindStored(page->dict, "Contents");
  int rc = 0;
  bool stop = false;
  {
    ParseScope scope(doc, page->chain);
    fpColourCacheStart(page);
    rc = contents ? runContents(page, contents) : 0;
    if (rc && !fpContentReadingEnded(doc, rc)) return rc;
    if (rc) page->incomplete = 1;
    rc = finishList(page, rc, &stop);
  }
  // What shows the page (a render, an export) is then partial: said once.
  if (page->incomplete) fpDocNoteRepairOnce(doc, "Page %d was read only in part", page->index + 1);
  if (stop) return rc;
  fpPageTidy(page);
  if (fpGetRemoveRedundantClips()) fpPageRemoveRedundantClips(page);
  page->modified = 0;
  return rc;
}

}  // namespace

int fpPageIsComplete(const FPPage* page) { return page && page->parsed && !page->incomplete ? 1 : 0; }

VisObj* fpPageParseStreamToList(FPPage* page, FPStream* stream, TRVChain* chain, const FPMatrix* matrix,
                                const FPColour* colour) {
  if (!page || !page->parsed) {
    trvSetError(kErrParsing, "Page has not yet been parsed");
    return nullptr;
  }
  ParseState outer;
  fpParseStateEnter(page, &outer);
  fpParseStateStartList(page, chain);
  if (matrix) fpMatrixConcat(&page->gstate.ctm, matrix, &page->gstate.ctm);
  if (colour) page->gstate.fill = *colour;
  int rc;
  {
    ParseScope scope(page->doc, chain);
    rc = fpInterpRunStream(page, stream);
  }
  VisObj* list = rc == 0 ? page->listHead.next : nullptr;
  fpParseStateLeave(page, &outer, kRestoreAll);
  return list;
}
