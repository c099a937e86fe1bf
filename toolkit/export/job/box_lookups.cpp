/*
 * Answers which box, link or article bead lies at a point or starts on a page. The item searches
 * step through the matches of trvAnnotFind, drop those that start on another page, and take the
 * first or the smallest under the point. The bead search walks thread after thread and stops at
 * the first hit. It clears the errors that looking up a bead's page leaves, so that a null result
 * reads as "none".
 */
#include "export/job/box_lookups.h"

#include <cmath>
#include <set>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/text/page_range.h"
#include "doc/annotitems/annot_item.h"
#include "doc/annots/annot.h"
#include "doc/page/page.h"
#include "doc/threads/thread.h"

namespace {

// Edges count as inside, and the sides may come in either order: left 200 and right 100 still hold
// x 150.
bool holds(const TRVRect& r, float x, float y) {
  return x >= std::fmin(r.left, r.right) && x <= std::fmax(r.left, r.right) && y >= std::fmin(r.top, r.bottom) &&
         y <= std::fmax(r.top, r.bottom);
}

// The sign depends on which way the sides run: 20 wide with top 10 and bottom 40 gives -600, taken
// as 600.
float area(const TRVRect& r) { return std::fabs((r.right - r.left) * (r.top - r.bottom)); }

bool startsOnPage(const AnnotItem* item, int32_t page) { return pageRangePartFirst(&item->pages, 0) == page; }

// The page index of the bead, or -1 (its error cleared).
int32_t beadPage(FPDoc* doc, const FPObj* bead) {
  FPPage* page = fpBeadGetPage(doc, bead);
  if (!page) {
    trvClearError();
    return -1;
  }
  // The index is read before the page is released, as the page may not outlive that call.
  const int32_t index = page->index;
  fpPageRelease(page);
  return index;
}

FPObj* beadOfThreadAt(FPDoc* doc, const FPObj* thread, int32_t page, float x, float y, FPRect* rect) {
  // Beads form a ring, so the walk ends at the first bead met twice; this also stops a damaged
  // ring that never returns to its first bead.
  std::set<const FPObj*> met;
  for (FPObj* bead = fpThreadGetFirstBead(thread); bead && met.insert(bead).second; bead = fpBeadGetNext(bead)) {
    if (beadPage(doc, bead) != page) continue;
    FPRect r = {};
    fpAnnotGetRect(bead, &r);
    // The initialiser goes by position: top, bottom, left, right.
    const TRVRect upright = {r.top, r.bottom, r.left, r.right};
    if (!holds(upright, x, y)) continue;
    if (rect) *rect = r;
    return bead;
  }
  return nullptr;
}

}  // namespace

AnnotItem* findAnnotItemAt(AnnotItem* list, float x, float y, int32_t page, int32_t pageCount, const char* subtype,
                           TRVRect* rect) {
  AnnotItem* best = nullptr;
  TRVRect bestRect = {};
  TRVRect r;
  for (AnnotItem* item = trvAnnotFind(list, subtype, page, pageCount, &r, nullptr); item;
       item = trvAnnotFind(trvAnnotNext(item), subtype, page, pageCount, &r, nullptr)) {
    // On equal areas the earlier item stays, because only a strictly smaller one replaces it.
    if (!startsOnPage(item, page) || !holds(r, x, y) || (best && area(r) >= area(bestRect))) continue;
    best = item;
    bestRect = r;
  }
  // With no match `rect` is left untouched.
  if (best && rect) *rect = bestRect;
  return best;
}

AnnotItem* findBoxItem(AnnotItem* list, const char* subtype, int32_t page, int32_t pageCount) {
  AnnotItem* item = trvAnnotFind(list, subtype, page, pageCount, nullptr, nullptr);
  while (item && !startsOnPage(item, page))
    item = trvAnnotFind(trvAnnotNext(item), subtype, page, pageCount, nullptr, nullptr);
  return item;
}

AnnotItem* findCropBoxItem(AnnotItem* list, int32_t page, int32_t pageCount) {
  return findBoxItem(list, kAnnotCropBox, page, pageCount);
}

FPObj* findBeadAt(TRVDoc* doc, int32_t page, float x, float y, FPRect* rect) {
  if (trvGetError() == kErrMissingKey) trvClearError();
  FPDoc* pdf = trvDocGetFPDoc(doc);
  // A document without a PDF has no threads to search, so the result is null.
  const int32_t threads = pdf ? fpDocGetThreadCount(pdf) : 0;
  FPObj* found = nullptr;
  for (int32_t i = 0; i < threads && !found; ++i)
    if (const FPObj* thread = fpDocGetThread(pdf, i)) found = beadOfThreadAt(pdf, thread, page, x, y, rect);
  // A key a bead lacks is no failure of the search.
  if (trvGetError() == kErrMissingKey) trvClearError();
  return found;
}
