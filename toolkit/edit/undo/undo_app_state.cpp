// Undo records of the application's own states.
#include "core/base/error_status.h"
#include "edit/undo/app_state_undo.h"
#include "edit/undo/redo_internal.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_stack_internal.h"

namespace {

// Payload of an application-state record. The record owns the state and gives it up through the
// table's release; the table itself is never freed here.
struct UndoAppState {
  const FPUndoAppOps* ops;
  void* state;
};

UndoAppState* appStateOf(const FPUndoRecord* record) {
  return record && record->kind == kUndoAppState ? static_cast<UndoAppState*>(record->payload) : nullptr;
}

}  // namespace

// Takes over the state whatever the outcome: with no selection or no memory it is released here,
// so the caller must not release it again.
int fpSelectUndoSaveAppState(FPSelect* select, const char* label, int32_t page, const FPUndoAppOps* ops, void* state) {
  if (!select || !ops || !state) {
    if (ops && state) ops->release(state);
    return 0;
  }
  FPUndoRecord* record = undoNewRecord(select, kUndoAppState, label);
  auto* held = record ? static_cast<UndoAppState*>(undoAlloc(select, sizeof(UndoAppState))) : nullptr;
  if (!held) {
    ops->release(state);
    if (record) fpSelectUndoRelease(select, record);
    return trvGetError();
  }
  *held = {ops, state};
  record->payload = held;
  record->page = page;
  return undoFinish(select, record, 0);
}

// Matching the table's address keeps a caller from getting a state saved under another table. The
// state stays the record's.
void* fpSelectUndoTopAppState(const FPSelect* select, const FPUndoAppOps* ops) {
  const UndoAppState* held = appStateOf(fpSelectUndoPeek(select));
  return held && held->ops == ops ? held->state : nullptr;
}

int undoAppState(FPUndoRecord* record, FPUndoInfo* info) {
  const UndoAppState* held = appStateOf(record);
  if (!held || !held->state) return trvSetError(kErrDoesNotExist, "No state to put back");
  info->page = record->page;
  return held->ops->restore(held->state, info);
}

// Captures the state as it stands now under the same table, label and page, so undoing the new
// record returns to it.
int inverseAppState(FPSelect* select, const FPUndoRecord* record) {
  const UndoAppState* held = appStateOf(record);
  void* now = held && held->state ? held->ops->capture(held->state) : nullptr;
  // An error left by the capture is passed on; otherwise one is set, so that a missing state is
  // reported.
  if (!now) return trvGetError() ? trvGetError() : trvSetError(kErrDoesNotExist, "No state to keep");
  return fpSelectUndoSaveAppState(select, record->label, record->page, held->ops, now);
}

void undoReleaseAppState(FPUndoRecord* record) {
  UndoAppState* held = appStateOf(record);
  if (!held || !held->state) return;
  held->ops->release(held->state);
  // Cleared so that a second release does nothing and a later undo reports an error instead of
  // restoring a released state.
  held->state = nullptr;
}
