// The stack of undo records and its primitives.
#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"
#include "edit/undo/redo.h"
#include "edit/undo/redo_internal.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_pages_internal.h"
#include "edit/undo/undo_stack_internal.h"

namespace {

// Only the first `undoTop` slots hold live records; those above are left over from pops.
FPUndoRecord** slots(const FPSelect* select) { return reinterpret_cast<FPUndoRecord**>(select->undo->data); }

bool ownsPages(const FPUndoRecord* record) {
  return (record->kind == kUndoRotatePage || record->kind == kUndoResizePage) && record->payload;
}

// What a record holds outside the undo chain, freed.
void releaseHeld(FPUndoRecord* record) {
  // The `pages` array comes from malloc, not from the undo chain, so rolling the chain back would
  // leak it. It is nulled after the free, which makes a second release harmless.
  undoReleaseTextState(record);
  undoReleaseAppState(record);
  if (!ownsPages(record)) return;
  auto* pages = static_cast<UndoPages*>(record->payload);
  std::free(pages->pages);
  pages->pages = nullptr;
}

}  // namespace

FPUndoRecord* undoNewRecord(FPSelect* select, uint16_t kind, const char* label) {
  auto* record = static_cast<FPUndoRecord*>(undoAlloc(select, sizeof(FPUndoRecord)));
  if (!record) return nullptr;
  record->kind = kind;
  record->label = label;
  // The zero fill would otherwise name page 0.
  record->page = -1;
  return record;
}

void* undoAlloc(FPSelect* select, std::size_t size) {
  void* bytes = trvChainAllocr(select->undoChain, size);
  if (bytes) std::memset(bytes, 0, size);
  return bytes;
}

int undoFinish(FPSelect* select, FPUndoRecord* record, int rc) {
  if (rc == 0) rc = fpSelectUndoPush(select, record);
  if (rc == 0) return 0;
  fpSelectUndoRelease(select, record);
  return rc;
}

int fpSelectUndoPush(FPSelect* select, FPUndoRecord* record) {
  if (!select || !record) return 0;
  if (!select->replaying) fpSelectRedoClear(select);
  // `undoCapacity` counts the slots ever appended, and a popped slot is overwritten before the
  // buffer grows again. After three pushes and one pop, top is 2 and capacity 3: the next push
  // reuses slot 2, and the one after it, with top at 3, appends.
  if (select->undoTop == select->undoCapacity) {
    if (int rc = trvBufferAddPtr(select->undo, record)) return rc;
    select->undoCapacity++;
  }
  // A record popped and pushed back keeps the step number it has; only a new one, still 0, draws
  // the next number.
  if (!record->step) record->step = ++select->stepCounter;
  slots(select)[select->undoTop++] = record;
  select->changeCount++;
  return 0;
}

// Popping frees nothing: the caller must release the record or push it back.
FPUndoRecord* fpSelectUndoPop(FPSelect* select) {
  if (!select || select->undoTop == 0) {
    trvSetError(kErrStackUnderflow, "No undos left");
    return nullptr;
  }
  select->changeCount++;
  return slots(select)[--select->undoTop];
}

FPUndoRecord* fpSelectUndoPeek(const FPSelect* select) {
  return select && select->undoTop > 0 ? slots(select)[select->undoTop - 1] : nullptr;
}

void fpSelectUndoRelease(FPSelect* select, FPUndoRecord* record) {
  if (!select || !record) return;
  releaseHeld(record);
  // This rolls the chain back to the record's place, so whatever was allocated after it, its
  // payload included, goes too. Records therefore have to be released newest first.
  trvChainMark(select->undoChain, record);
}

void undoStackDrop(FPSelect* select) {
  if (!select->undo) return;
  // The chain is emptied whole below: marking each record's place to roll
  // back to would walk the chain's blocks once a record.
  while (select->undoTop > 0) releaseHeld(fpSelectUndoPop(select));
  trvChainReset(select->undoChain);
  // No step taken back reaches the states the dropped records made.
  select->undoFloor = ++select->stepCounter;
}

void fpSelectUndoClear(FPSelect* select) {
  if (!select) return;
  undoStackDrop(select);
  fpSelectRedoClear(select);
}

int fpSelectCanUndo(const FPSelect* select) { return select && select->undoTop > 0 ? 1 : 0; }

int32_t fpSelectUndoCount(const FPSelect* select) { return select ? select->undoTop : 0; }

// Suspensions nest: each raise needs its own lowering before recording resumes, and a lowering at
// zero is ignored.
void fpSelectUndoSuspend(FPSelect* select, int raise) {
  if (!select) return;
  if (raise) {
    select->suspended++;
  } else if (select->suspended > 0) {
    select->suspended--;
  }
}

int fpSelectUndoIsSuspended(const FPSelect* select) { return select && select->suspended > 0 ? 1 : 0; }
