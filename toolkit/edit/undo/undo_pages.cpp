// Page rotations and resizes: saved before the page operation, taken back
// page by page.
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_state.h"
#include "doc/page/rect_array.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_pages_internal.h"
#include "edit/undo/undo_stack_internal.h"

namespace {

// A record of `kind` whose payload lists the pages (a heap copy), with
// room for what is saved of each; null with the error set.
FPUndoRecord* pagesRecord(FPSelect* select, uint16_t kind, const char* label, const int32_t* pages, int32_t count,
                          const char* listTag) {
  FPUndoRecord* record = undoNewRecord(select, kind, label);
  if (!record) return nullptr;
  auto* payload = static_cast<UndoPages*>(undoAlloc(select, sizeof(UndoPages)));
  const std::size_t n = static_cast<std::size_t>(count);
  // The extra byte keeps the request above zero when count is 0, so null can only mean failure.
  // Three pages ask for 13 bytes.
  int32_t* list = payload ? static_cast<int32_t*>(trvMalloc(n * sizeof(int32_t) + 1, listTag)) : nullptr;
  if (!list) {
    // Closes the begun record with the error before null is returned, so callers only have to pass
    // the error on.
    undoFinish(select, record, kErrOutOfMemory);
    return nullptr;
  }
  std::memcpy(list, pages, n * sizeof(int32_t));
  *payload = {list, count, nullptr, nullptr, nullptr, nullptr};
  record->payload = payload;
  // The first listed page stands for the whole record; an empty list has none, hence -1.
  record->page = count > 0 ? pages[0] : -1;
  return record;
}

// Calls `take(page, i)` for each listed page that can be loaded.
template <typename Take>
void forEachPage(FPDoc* doc, const UndoPages* pages, Take&& take) {
  for (int32_t i = 0; i < pages->count; ++i) {
    FPPage* page = fpDocGetPage(doc, pages->pages[i]);
    if (!page) {
      // A page that can't be loaded is passed over and its error cleared, so it doesn't fail the
      // whole step. The index still moves on, which keeps the saved arrays in line with the page
      // list: if the second of three pages is missing, the third still uses slot 2.
      trvClearError();
      continue;
    }
    take(page, i);
    fpPageRelease(page);
  }
}

// A box written back where the page dictionary keeps its own array.
int putBackBox(FPPage* page, const char* key, const FPRect& box) {
  // Where the dictionary stores no array under the key, nothing is written or added and the result
  // is 0.
  FPObj* own = fpDictFindStored(page->dict, key);
  return own && own->type == kObjArray ? fpRectToArray(&box, own->v.array) : 0;
}

// The info takes over the record's page list.
int handOver(FPUndoRecord* record, FPUndoInfo* info) {
  auto* pages = static_cast<UndoPages*>(record->payload);
  int32_t* list = pages->pages;
  // The record lets go of the array before the info gets it, so it has one owner. The count stays
  // while the list is gone, so forEachPage must not run on this payload afterwards; both undo
  // handlers hand over last.
  pages->pages = nullptr;
  undoInfoTakePage(info, pages->count > 0 ? list[0] : -1);
  return undoInfoAddPages(info, list, pages->count);
}

}  // namespace

int fpSelectUndoSaveResizePage(FPSelect* select, const int32_t* pages, int32_t count) {
  if (!select || count < 0 || (count > 0 && !pages)) return 0;
  FPUndoRecord* record =
      pagesRecord(select, kUndoResizePage, "Resize Page/s", pages, count, "fpSelectUndoSaveResizePage pages");
  if (!record) return trvGetError();
  auto* payload = static_cast<UndoPages*>(record->payload);
  const std::size_t n = static_cast<std::size_t>(count);
  // The three arrays run parallel to the page list, one slot per page, again with a spare byte so
  // that an empty list is not taken for a failed allocation.
  payload->saved = static_cast<uint8_t*>(undoAlloc(select, n + 1));
  payload->cropBoxes = static_cast<FPRect*>(undoAlloc(select, n * sizeof(FPRect) + 1));
  payload->mediaBoxes = static_cast<FPRect*>(undoAlloc(select, n * sizeof(FPRect) + 1));
  if (!payload->saved || !payload->cropBoxes || !payload->mediaBoxes) return undoFinish(select, record, trvGetError());
  forEachPage(select->doc, payload, [&](FPPage* page, int32_t i) {
    payload->cropBoxes[i] = page->cropBox;
    payload->mediaBoxes[i] = page->mediaBox;
    // Set after both boxes are stored; undoResizePages restores a page only where this flag is
    // set.
    payload->saved[i] = 1;
  });
  return undoFinish(select, record, 0);
}

int fpSelectUndoSaveRotatePage(FPSelect* select, const int32_t* pages, int32_t count) {
  if (!select || count < 0 || (count > 0 && !pages)) return 0;
  FPUndoRecord* record = pagesRecord(select, kUndoRotatePage, "Rotate Page", pages, count, "fpSelectUndoSaveRotatePage");
  if (!record) return trvGetError();
  auto* payload = static_cast<UndoPages*>(record->payload);
  // One byte per page is enough, since the page's rotation code is stored and not its angle.
  payload->rotations = static_cast<uint8_t*>(undoAlloc(select, static_cast<std::size_t>(count) + 1));
  if (!payload->rotations) return undoFinish(select, record, trvGetError());
  forEachPage(select->doc, payload, [&](FPPage* page, int32_t i) { payload->rotations[i] = page->rotation; });
  return undoFinish(select, record, 0);
}

int undoRotatePages(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  auto* pages = static_cast<UndoPages*>(record->payload);
  int rc = 0;
  forEachPage(select->doc, pages, [&](FPPage* page, int32_t i) {
    // The code counts quarter turns, so a saved 3 is set as 270 degrees. After a first failure the
    // remaining pages are left as they are.
    if (rc == 0) rc = fpPageSetRotation(page, pages->rotations[i] * 90);
  });
  // The list is handed over even when a rotation failed, so the info still names the pages that
  // were changed. The earlier error wins over one from the hand-over.
  if (int handed = handOver(record, info); rc == 0) rc = handed;
  return rc;
}

int undoResizePages(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  auto* pages = static_cast<UndoPages*>(record->payload);
  int rc = 0;
  forEachPage(select->doc, pages, [&](FPPage* page, int32_t i) {
    if (!pages->saved[i] || rc) return;
    // Each box lives twice, in the page dictionary's array and in the page's own field. Both are
    // put back so that code reading either one sees the same size.
    rc = putBackBox(page, "MediaBox", pages->mediaBoxes[i]);
    if (rc == 0) rc = putBackBox(page, "CropBox", pages->cropBoxes[i]);
    page->mediaBox = pages->mediaBoxes[i];
    page->cropBox = pages->cropBoxes[i];
    fpPageSetModified(page);
  });
  // Comes after the loop because the loop reads the list that handOver takes away.
  if (int handed = handOver(record, info); rc == 0) rc = handed;
  return rc;
}
