#include "export/threads/thread_items.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_flags.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stats/font_stats.h"
#include "analysis/tables/table_detect.h"
#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/geometry/quad_space.h"
#include "core/ravlin/ravlin.h"
#include "doc/annots/annot.h"
#include "doc/page/page.h"
#include "doc/threads/thread.h"

namespace {

using Seen = std::unordered_set<const void*>;

// The page index of a bead; -1 (error status cleared) when it has none.
int32_t beadPageIndex(FPDoc* pdf, const FPObj* bead) {
  FPPage* page = fpBeadGetPage(pdf, bead);
  if (!page) {
    trvClearError();
    return -1;
  }
  const int32_t index = fpPageGetNumber(page);
  fpPageRelease(page);
  return index;
}

// The higher top first; on equal tops the higher bottom.
bool higherFirst(const DItem* a, const DItem* b) {
  if (a->rect.top != b->rect.top) return a->rect.top > b->rect.top;
  return a->rect.bottom > b->rect.bottom;
}

// The galleys, tables and pictures inside the bead's rectangle not taken
// yet, the higher first.
int itemsInBead(TRVPage* page, const FPRect* rect, ThreadItems* found) {
  TRVBuffer* buffer = trvBufferCreate();
  if (!buffer) return trvGetError();
  int rc = 0;
  if (trvPageGalleysInRect(buffer, page, rect) < 0 || trvPageTablesInRect(buffer, page, rect) < 0 ||
      trvPagePicturesInRect(buffer, page, rect) < 0)
    rc = trvGetError() ? trvGetError() : kErrOutOfMemory;
  auto* const* items = reinterpret_cast<DItem* const*>(buffer->data);
  const std::size_t count = rc == 0 ? buffer->length / sizeof(DItem*) : 0;
  for (std::size_t i = 0; i < count; ++i)
    if (!items[i]->written) found->push_back(items[i]);
  trvBufferFree(buffer);
  std::stable_sort(found->begin(), found->end(), higherFirst);
  return rc;
}

// Appends the bead's items: consecutive galleys chained (the first onto
// `*galley`, the galley before them on this page), each taken item marked
// written and kept from being chained again by the analysis. A galley
// continuing another stays out of the list: its chain writes it.
void appendChained(const ThreadItems& found, DItem** galley, ThreadItems* items) {
  for (DItem* item : found) {
    item->written = 1;
    if (item->kind != kItemGalley) {
      items->push_back(item);
      *galley = nullptr;
      continue;
    }
    item->flags |= kItemNeverChained;
    item->galley.chainNext = nullptr;
    item->galley.chainPrev = *galley;
    if (*galley) (*galley)->galley.chainNext = item;
    else items->push_back(item);
    *galley = item;
  }
}

// Clears the written marks of the items and of the galleys their chains
// lead to, for the output to write them.
void clearWritten(const ThreadItems& items) {
  Seen met;
  for (DItem* item : items)
    for (DItem* at = item; at && met.insert(at).second;
         at = at->kind == kItemGalley ? at->galley.chainNext : nullptr)
      at->written = 0;
}

// Analyses the page with its bead zones and makes its tables.
int prepareBeadPage(TRVPage* page) {
  page->articleFlag = 1;
  if (int rc = trvPageAnalyse(page)) return rc;
  if (int rc = trvPageMakeTables(page)) return rc;
  clearGalleyMarks(page);
  return 0;
}

}  // namespace

int analyseThreadPages(const FPObj* firstBead, TRVDoc* doc) {
  Seen met;
  for (const FPObj* bead = firstBead; bead && met.insert(bead).second; bead = fpBeadGetNext(bead)) {
    const int32_t index = beadPageIndex(doc->pdf, bead);
    if (index < 0 || index >= doc->pageCount) continue;
    if (int rc = trvDocGatherPageStats(doc, index)) return rc;
  }
  fontStatsSort(doc);
  return 0;
}

int gatherBeadItems(TRVPage* page, const FPObj** bead, const FPObj* firstBead, ThreadItems* items) {
  const FPObj* at = *bead;
  *bead = nullptr;
  int rc = prepareBeadPage(page);
  DItem* galley = nullptr;
  Seen met;
  while (rc == 0 && at && met.insert(at).second) {
    const int32_t position = fpBeadGetIndex(at);
    if (position < 0) {
      trvClearError();
      break;
    }
    FPRect rect = {};
    fpAnnotGetRect(at, &rect);
    quadSpaceRectToUpright(page->quadSpace, &rect);
    if (trvProgressMessage(trvGetProgress(), 0, "Gathering article beads...%d", position + 1)) {
      rc = kErrUserCancel;
      break;
    }
    ThreadItems found;
    if ((rc = itemsInBead(page, &rect, &found)) != 0) break;
    appendChained(found, &galley, items);
    const FPObj* next = fpBeadGetNext(at);
    if (!next || next == firstBead) break;
    if (beadPageIndex(page->doc->pdf, next) != page->index) {
      *bead = next;
      break;
    }
    at = next;
  }
  page->articleFlag = 0;
  return rc;
}

int gatherThreadItems(const FPObj* firstBead, TRVDoc* doc, ThreadItems* items) {
  if (int rc = analyseThreadPages(firstBead, doc)) return rc;
  Seen met;
  const FPObj* bead = firstBead;
  while (bead && met.insert(bead).second) {
    const int32_t index = beadPageIndex(doc->pdf, bead);
    if (index < 0 || index >= doc->pageCount) {
      bead = fpBeadGetNext(bead);
      if (bead == firstBead) break;
      continue;
    }
    TRVPage* page = trvDocGetPage(doc, index);
    if (!page) return trvGetError();
    if (int rc = gatherBeadItems(page, &bead, firstBead, items)) return rc;
  }
  clearWritten(*items);
  return 0;
}

int trvPageGatherThreads(TRVPage* page) {
  TRVDoc* doc = page->doc;
  if (doc->flags & kDocNoSorting) return 0;
  Ravlin* record = trvGetRavlin();
  const int32_t threads = fpDocGetThreadCount(doc->pdf);
  for (int32_t i = 0; i < threads; ++i) {
    const FPObj* thread = fpDocGetThread(doc->pdf, i);
    const FPObj* first = thread ? fpThreadGetFirstBead(thread) : nullptr;
    Seen met;
    const FPObj* bead = first;
    while (bead && met.insert(bead).second && beadPageIndex(doc->pdf, bead) != page->index) {
      bead = fpBeadGetNext(bead);
      if (bead == first) bead = nullptr;
    }
    if (!bead) continue;
    ThreadItems items;
    if (record) record->writingThread = 1;
    const int rc = gatherBeadItems(page, &bead, first, &items);
    if (record) record->writingThread = 0;
    clearWritten(items);
    if (rc) return rc;
  }
  trvClearError();
  return 0;
}

DItem** trvDocGetThreadImages(TRVDoc* doc, int32_t index, int32_t* count) {
  *count = 0;
  const int32_t threads = trvDocGetThreadCount(doc);
  if (index < 0 || index >= threads) {
    trvSetError(kErrOutOfRange, "Doc has only %d threads", threads);
    return nullptr;
  }
  Ravlin* record = trvGetRavlin();
  if (record) record->writingThread = 1;
  doc->currentThread = index;
  const FPObj* thread = fpDocGetThread(doc->pdf, index);
  ThreadItems items;
  const int rc = thread ? gatherThreadItems(fpThreadGetFirstBead(thread), doc, &items) : 0;
  if (record) record->writingThread = 0;
  if (rc) return nullptr;
  std::vector<DItem*> pictures;
  for (DItem* item : items)
    if (item->kind == kItemPicture) pictures.push_back(item);
  trvClearError();
  if (pictures.empty()) return nullptr;
  auto* array = static_cast<DItem**>(trvMalloc(sizeof(DItem*) * pictures.size(), "Thread Image array"));
  if (!array) {
    trvSetError(kErrOutOfMemory, "No memory for thread image store");
    return nullptr;
  }
  std::memcpy(array, pictures.data(), sizeof(DItem*) * pictures.size());
  *count = static_cast<int32_t>(pictures.size());
  return array;
}
