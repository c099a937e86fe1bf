/*
 * Searches annotation items and thread beads by page and point. The item searches walk the list
 * through trvAnnotNext and share two filters, for subtype and for starting page; the bead search
 * goes thread by thread and stops at its first hit. Returned pointers refer to existing items and
 * beads, not to copies.
 */
#include "shell/box_items.h"

#include <cstring>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/annotitems/annot_item.h"
#include "doc/annots/annot.h"
#include "doc/page/page.h"
#include "doc/threads/thread.h"

namespace {

// Where the search starts: larger than any page's area.
constexpr float kLargestArea = 1e8f;

// An item covering several pages matches on the first of them alone.
bool startsOnPage(const AnnotItem* item, int32_t page, int32_t pageCount) {
  return trvAnnotOnPage(page, pageCount, item) && pageRangePartFirst(&item->pages, 0) == page;
}

// Even when any subtype will do, an item without one is skipped.
bool ofSubtype(const AnnotItem* item, const char* subtype) {
  return item->subtype && (!subtype || std::strcmp(item->subtype->text, subtype) == 0);
}

}  // namespace

AnnotItem* findAnnotItemAt(AnnotItem* list, FPPoint point, int32_t page, int32_t pageCount, const char* subtype,
                           FPRect* rect) {
  AnnotItem* found = nullptr;
  // Also an upper bound: an item of this area or more is never found.
  float smallest = kLargestArea;
  for (AnnotItem* item = list; item; item = trvAnnotNext(item)) {
    if (!ofSubtype(item, subtype) || !startsOnPage(item, page, pageCount)) continue;
    // Corners may be stored in either order, so the test uses a normalised copy, while `rect`
    // receives the rectangle as stored.
    FPRect r = item->rect;
    fpRectNormalise(&r);
    const float area = fpRectArea(&r);
    // Of two items with equal area, the earlier in the list wins.
    if (!fpRectContainsPoint(&r, &point) || area >= smallest) continue;
    smallest = area;
    found = item;
    if (rect) *rect = item->rect;
  }
  return found;
}

AnnotItem* findCropBoxItem(AnnotItem* list, int32_t page, int32_t pageCount) {
  for (AnnotItem* item = list; item; item = trvAnnotNext(item)) {
    if (ofSubtype(item, kAnnotCropBox) && startsOnPage(item, page, pageCount)) return item;
  }
  return nullptr;
}

int32_t beadPageIndex(FPDoc* doc, const FPObj* bead) {
  FPPage* page = fpBeadGetPage(doc, bead);
  // The index has to be read before the page is released.
  const int32_t index = page ? page->index : -1;
  fpPageRelease(page);
  return index;
}

FPObj* findBeadAt(FPDoc* doc, int32_t page, FPPoint point, FPRect* rect) {
  if (trvGetError() == kErrMissingKey) trvClearError();
  const int32_t threads = fpDocGetThreadCount(doc);
  for (int32_t t = 0; t < threads; ++t) {
    const FPObj* thread = fpDocGetThread(doc, t);
    // The ring is walked once: as many steps as it holds beads.
    const int32_t beads = fpThreadCountBeads(thread);
    FPObj* bead = fpThreadGetFirstBead(thread);
    for (int32_t b = 0; b < beads && bead; ++b, bead = fpBeadGetNext(bead)) {
      FPRect r{};
      fpAnnotGetRect(bead, &r);
      fpRectNormalise(&r);
      // The page is fetched only for beads whose rectangle holds the point.
      if (!fpRectContainsPoint(&r, &point) || beadPageIndex(doc, bead) != page) continue;
      // Unlike findAnnotItemAt, this hands out the normalised rectangle.
      if (rect) *rect = r;
      return bead;
    }
  }
  return nullptr;
}
