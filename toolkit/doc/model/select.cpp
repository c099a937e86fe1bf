/*
 * Manages a selection: a buffer of items plus a chain that owns the undo records and their data.
 * Clearing the items leaves the undo history alone, and clearing the history leaves the items.
 */
#include "doc/model/select.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"

FPSelect* fpSelectCreate(FPDoc* doc) {
  auto* select = static_cast<FPSelect*>(trvMalloc(sizeof(FPSelect), "FPSelect"));
  if (!select) return nullptr;
  // Zeroing first lets fpSelectFree take a half-built selection when one of the two allocations
  // below fails.
  std::memset(select, 0, sizeof(FPSelect));
  select->doc = doc;
  select->items = trvBufferCreate();
  select->chain = trvChainCreate(kSelectChainBlockSize);
  if (!select->items || !select->chain) {
    fpSelectFree(select);
    return nullptr;
  }
  return select;
}

void fpSelectFree(FPSelect* select) {
  if (!select) return;
  fpSelectClear(select);
  trvBufferFree(select->items);
  trvChainFree(select->chain);
  std::free(select);
}

void fpSelectClear(FPSelect* select) {
  if (select && select->items) trvBufferReset(select->items);
}

void fpSelectUndoClear(FPSelect* select) {
  if (!select) return;
  // The head is dropped before the reset, which releases every record at once.
  select->undo = nullptr;
  select->undoCount = 0;
  trvChainReset(select->chain);
}

int fpTLUndoSave(FPSelect* select, VisObj* node, const void* data, std::size_t size, int32_t kind,
                 int32_t pageIndex) {
  if (!select) return 0;
  auto* record = static_cast<FPUndoRecord*>(trvChainAllocr(select->chain, sizeof(FPUndoRecord)));
  if (!record) return trvGetError();
  *record = FPUndoRecord{kind, pageIndex, node, nullptr, 0, select->undo};
  if (data && size > 0) {
    record->data = trvChainAllocCopy(select->chain, data, size);
    if (!record->data) return trvGetError();
    record->size = size;
  }
  // The record is linked only after its data is copied, so a failed copy leaves the history
  // unchanged. The newest record comes first.
  select->undo = record;
  select->undoCount++;
  return 0;
}
