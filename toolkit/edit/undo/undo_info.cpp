/*
 * Builds the result of an undo step: the page, the changed rectangles and the list of changed
 * pages. Each record's undo can fill a partial info, which undoInfoMerge folds into the info of
 * the whole group. A page below 0 means none yet, and an all-zero changed rectangle means nothing
 * joined yet, so infos should start from undoInfoNew or an equal setup. The info owns its page
 * list, which moves between infos and is freed with the last one.
 */
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_info_internal.h"

namespace {

bool isZero(const FPRect& rect) { return rect.top == 0 && rect.left == 0 && rect.bottom == 0 && rect.right == 0; }

void unite(FPRect* into, const FPRect& add) {
  // A null rectangle must not enter the union, where its coordinates would stretch the result.
  if (fpRectIsNull(&add)) return;
  if (fpRectIsNull(into)) {
    *into = add;
  } else {
    fpRectUnion(into, into, &add);
  }
}

}  // namespace

FPUndoInfo* undoInfoNew() {
  auto* info = static_cast<FPUndoInfo*>(trvMalloc(sizeof(FPUndoInfo), "fpSelectUndo:FPUndoInfo"));
  if (!info) return nullptr;
  std::memset(info, 0, sizeof(FPUndoInfo));
  // Page 0 counts as a real page in undoInfoTakePage, so zero-filling alone would look like a page
  // already set.
  info->page = -1;
  return info;
}

void undoInfoJoin(FPUndoInfo* info, const FPRect& rect) {
  FPRect box = rect;
  // Edges given in reverse order are put right on a copy, leaving the caller's rectangle alone.
  fpRectNormalise(&box);
  if (isZero(info->changedRect)) {
    info->changedRect = box;
  } else {
    fpRectUnion(&info->changedRect, &info->changedRect, &box);
  }
}

void undoInfoTakePage(FPUndoInfo* info, int32_t page) {
  if (info->page < 0) info->page = page;
}

int undoInfoAddPages(FPUndoInfo* info, int32_t* pages, int32_t count) {
  info->pagesChanged = 1;
  info->wholePage = 1;
  if (!info->pageList) {
    // The first list is adopted without copying, so it must come from malloc and the caller must
    // not free it.
    info->pageList = pages;
    info->pageCount = count;
    return 0;
  }
  const std::size_t total = static_cast<std::size_t>(info->pageCount) + static_cast<std::size_t>(count);
  auto* joined = static_cast<int32_t*>(trvMalloc(total * sizeof(int32_t), "fpSelectUndo:FPUndoInfo pages"));
  if (joined) {
    std::memcpy(joined, info->pageList, static_cast<std::size_t>(info->pageCount) * sizeof(int32_t));
    std::memcpy(joined + info->pageCount, pages, static_cast<std::size_t>(count) * sizeof(int32_t));
    // The old list is freed only after both parts are copied. If the allocation fails, the info
    // keeps its old list and count, and only the new pages are lost.
    std::free(info->pageList);
    info->pageList = joined;
    info->pageCount = static_cast<int32_t>(total);
  }
  std::free(pages);
  return joined ? 0 : trvGetError();
}

int undoInfoMerge(FPUndoInfo* into, FPUndoInfo* from) {
  unite(&into->changedRect, from->changedRect);
  unite(&into->secondRect, from->secondRect);
  undoInfoTakePage(into, from->page);
  into->wholePage |= from->wholePage;
  into->pagesChanged |= from->pagesChanged;
  int32_t* pages = from->pageList;
  // Ownership leaves `from` before the call, because undoInfoAddPages either keeps or frees the
  // list. Freeing `from` later would otherwise free it twice.
  from->pageList = nullptr;
  return pages ? undoInfoAddPages(into, pages, from->pageCount) : 0;
}

void fpUndoInfoFree(FPUndoInfo* info) {
  if (!info) return;
  std::free(info->pageList);
  std::free(info);
}
