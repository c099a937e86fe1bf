/*
 * Builds, empties and tears down the selection object. The slot array points at items that the
 * item list owns, so clearing resets the array before it frees plain items, and groups stay listed
 * until all items are freed. Teardown starts with the items, because clearing them still uses the
 * slot buffer.
 */
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "edit/arrange/select_clipboard_internal.h"
#include "edit/select/select.h"
#include "edit/select/select_index_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/undo/undo.h"

FPSelect* fpSelectCreate(FPDoc* doc) {
  auto* select = static_cast<FPSelect*>(trvMalloc(sizeof(FPSelect), "fpSelectCreate"));
  if (select) {
    // Zeroed fields let a failed creation go through fpSelectFree: the count is 0 and the item
    // list is empty, so no item is touched.
    std::memset(select, 0, sizeof(FPSelect));
    select->doc = doc;
    select->selected = trvBufferCreate();
    select->undo = trvBufferCreate();
    select->undoChain = trvChainCreate(kSelectUndoChainBlockSize);
    select->redo = trvBufferCreate();
    select->redoChain = trvChainCreate(kSelectUndoChainBlockSize);
    if (select->selected && select->undo && select->undoChain && select->redo && select->redoChain) return select;
    fpSelectFree(select);
  }
  trvSetError(kErrOutOfMemory, "FPSelect creation");
  return nullptr;
}

void fpSelectFree(FPSelect* select) {
  if (!select) return;
  selectFreeAllItems(select);
  selectFreeClipboard(select);
  fpSelectUndoClear(select);
  selectIndexFree(select);
  trvBufferFree(select->selected);
  trvBufferFree(select->undo);
  trvChainFree(select->undoChain);
  trvBufferFree(select->redo);
  trvChainFree(select->redoChain);
  std::free(select);
}

void fpSelectClear(FPSelect* select) {
  if (!select || select->count == 0) return;
  selectIndexForget(select);
  trvBufferReset(select->selected);
  select->count = 0;
  for (SelectItem** link = &select->items; *link;) {
    SelectItem* item = *link;
    if (selectIsGroup(item)) {
      // Only a kept group moves the link on; after a removal it already leads to the next item.
      link = &item->next;
    } else {
      *link = item->next;
      selectFreeItem(item);
    }
  }
}

void selectFreeAllItems(FPSelect* select) {
  fpSelectClear(select);
  selectIndexForget(select);
  while (SelectItem* item = select->items) {
    select->items = item->next;
    selectFreeItem(item);
  }
}
