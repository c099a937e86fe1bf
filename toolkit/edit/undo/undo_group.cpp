// The group undo loop: every record of the newest group, undone in turn.
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/reflow_batch.h"
#include "edit/undo/redo_internal.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_stack_internal.h"

namespace {

void reportUndoing(const FPUndoRecord* record) {
  ProgBar* bar = nullptr;
  fpGetProgress(&bar, nullptr, nullptr);
  if (bar) trvProgressMessage(bar, 0, "Undoing %s", fpTLUndoRecordName(record));
}

int undoTextRecord(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  undoSaveTextInverse(select, record);
  if (record->kind == kUndoTextLayout) reportUndoing(record);
  const int rc = undoTextLayoutRecord(select, record, info);
  fpSelectUndoRelease(select, record);
  return rc;
}

// Hands a graphic record back to the single-record undo, merging its info.
int undoOtherRecord(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  if (int rc = fpSelectUndoPush(select, record)) return rc;
  FPUndoInfo part = {};
  part.page = -1;
  const int rc = undoSingle(select, &part, true);
  const int merged = undoInfoMerge(info, &part);
  return rc ? rc : merged;
}

}  // namespace

namespace {

int undoRecords(FPSelect* select, FPUndoInfo* info, bool closed) {
  for (;;) {
    // A bare group whose records run to the stack's bottom is undone whole.
    if (!fpSelectUndoPeek(select)) return 0;
    FPUndoRecord* record = fpSelectUndoPop(select);
    int rc = 0;
    if (record->kind == kUndoBegin) {
      const bool outermost = undoMarkOf(record)->level == 0 || !closed;
      if (outermost) info->value = record->page;
      fpSelectUndoRelease(select, record);
      if (outermost) return 0;
      continue;
    }
    if (record->kind == kUndoEnd) {
      fpSelectUndoRelease(select, record);
      continue;
    }
    rc = undoIsTextLayout(record->kind) ? undoTextRecord(select, record, info) : undoOtherRecord(select, record, info);
    if (rc) return rc;
  }
}

}  // namespace

int fpTLUndoGroup(FPSelect* select, FPUndoInfo* info) {
  const FPUndoRecord* top = fpSelectUndoPeek(select);
  const bool closed = top && top->kind == kUndoEnd;
  if (closed) fpSelectUndoRelease(select, fpSelectUndoPop(select));
  // Each paragraph the group changes is re-flowed once, after its records.
  TLReflowBatch batch;
  const int rc = undoRecords(select, info, closed);
  const int reflowed = batch.finish();
  return rc ? rc : reflowed;
}
