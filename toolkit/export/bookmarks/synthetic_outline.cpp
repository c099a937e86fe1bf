// Synthetic bookmarks made the PDF document's outline, and the command that
// finds them over a range of pages first.
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/headings/synthetic_bookmarks.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "core/ravlin/ravlin.h"
#include "doc/bookmarks/bookmark.h"
#include "export/bookmarks/scratch_style_internal.h"
#include "export/bookmarks/synthetic_export.h"
#include "export/links/page_targets.h"

namespace {

// The bookmark's place in the space of its PDF page: its target's
// rectangle, or its own line box when the target is gone (error 3 stays
// set).
FPRect destination(TRVDoc* doc, const SyntheticBookmark* mark) {
  if (const FPRect* target = pageTargetRect(doc, mark->page, mark->targetId)) return *target;
  trvSetError(kErrNoSuchObject, "unable to insert auto bookmark, Invalid bbox");
  FPRect rect = mark->rect;
  const bool made = !trvDocHasPage(doc, mark->page);
  if (TRVPage* page = trvDocGetPage(doc, mark->page)) {
    quadSpaceRectToPage(trvPageGetQuadSpace(page), &rect);
    if (made) trvPageFree(page);
  }
  return rect;
}

struct OutlineBuilder {
  TRVDoc* doc;
  FPObj* root;
  FPObj* current;
  std::vector<int32_t> depths{0};
};

// The item for a bookmark: a child of the current item when it is deeper,
// else a sibling after the item of its depth.
FPObj* placeItem(OutlineBuilder* b, int32_t depth) {
  FPDoc* pdf = b->doc->pdf;
  while (depth < b->depths.back() && b->current != b->root) {
    b->depths.pop_back();
    b->current = fpBookmarkGetParent(b->current);
    if (!b->current) return nullptr;
  }
  if (depth > b->depths.back() || b->current == b->root) {
    if (depth > b->depths.back()) b->depths.push_back(depth);
    return fpBookmarkAddChild(pdf, b->current);
  }
  return fpBookmarkInsertAfter(pdf, b->current);
}

int addItem(OutlineBuilder* b, const SyntheticBookmark* mark) {
  FPObj* item = placeItem(b, mark->depth);
  if (!item) return trvGetError();
  const FPRect rect = destination(b->doc, mark);
  if (!fpBookmarkSetTitleAndDest(b->doc->pdf, item, mark->title, &rect, mark->page, 0)) return trvGetError();
  b->current = item;
  return 0;
}

// The document's outline root, made when it has none. The headings are
// added after the bookmarks the document has: none of them is lost.
FPObj* outlineRoot(FPDoc* pdf) {
  FPObj* root = fpDocGetOutlines(pdf);
  return root->type == kObjDict ? root : fpOutlinesCreate(pdf);
}

int analyseForHeadings(TRVDoc* doc, int firstPage) {
  const int32_t last = doc->pageCount - 1;
  if (int rc = trvDocAnalysePages(doc, firstPage, last, trvGetProgress(), 0)) return rc;
  for (int32_t index = firstPage; index <= last; ++index) {
    const bool made = !trvDocHasPage(doc, index);
    TRVPage* page = trvDocGetPage(doc, index);
    if (!page) return trvGetError();
    // A page the application holds analysed keeps its results (its items
    // may be in use): its headings are taken from them.
    const bool current = !made && trvPageIsAnalysed(page) && !trvPageIsStale(page);
    const int rc = current ? buildSyntheticBookmarks(page) : trvPageRefresh(page);
    if (made) trvPageFree(page);
    if (rc) return rc;
  }
  return 0;
}

}  // namespace

int insertSyntheticBookmarks(TRVDoc* doc) {
  if (!doc->bookmarks) return 0;
  sortBookmarkDepths(doc);
  markDuplicateBookmarks(doc);
  FPObj* root = outlineRoot(doc->pdf);
  if (!root) return trvGetError();
  OutlineBuilder builder{doc, root, root};
  for (const SyntheticBookmark* mark = doc->bookmarks; mark; mark = mark->next)
    if (!mark->duplicate)
      if (int rc = addItem(&builder, mark)) return rc;
  if (fpBookmarkUpdateCount(doc->pdf, root)) return trvGetError();
  return fpDocSetOutlines(doc->pdf, root);
}

int trvDocCreateBookmarks(TRVDoc* doc, InputMap* inputMap, int firstPage) {
  ScratchStyle style;
  if (style.code()) return style.code();
  InputMap* previousMap = trvGetInputMap();
  trvSetInputMap(inputMap);
  doc->flags |= kDocSyntheticBookmarks;
  freeSyntheticBookmarks(doc);
  int rc = analyseForHeadings(doc, firstPage);
  if (rc == 0) rc = insertSyntheticBookmarks(doc);
  trvSetInputMap(previousMap);
  return rc;
}
