// The group undo loop: every record of the newest group, undone in turn.
#include <algorithm>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "edit/decor/decorations.h"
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

// A page whose text was put back as it stood before the step that holds
// it, and how deep in the undone groups that step's records lie.
struct PutBackPage {
  int32_t page;
  int depth;
};

// Whether the record changed nothing but the text layer of a page already
// put back as it stood before the record's step: undoing it would lay the
// text out again. A font's program, decorations and the text selection
// still come back through their records.
bool coveredByPutBack(const FPUndoRecord* record, const std::vector<PutBackPage>& pages) {
  if (record->kind == kUndoFontUnEmbed || record->kind == kUndoDecoration) return false;
  if (record->kind == kUndoTextLayout && record->payload &&
      static_cast<const TLUndoLayout*>(record->payload)->subtype == kTLUndoSelection)
    return false;
  return std::ranges::any_of(pages, [&](const PutBackPage& p) { return p.page == record->page; });
}

int undoRecords(FPSelect* select, FPUndoInfo* info, bool closed) {
  std::vector<PutBackPage> putBack;
  int depth = 0;  // groups nested inside the one being undone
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
      // Out of a nested step: the pages it put back hold for it alone.
      --depth;
      std::erase_if(putBack, [&](const PutBackPage& p) { return p.depth > depth; });
      continue;
    }
    if (record->kind == kUndoEnd) {
      ++depth;
      fpSelectUndoRelease(select, record);
      continue;
    }
    if (!undoIsTextLayout(record->kind)) {
      rc = undoOtherRecord(select, record, info);
    } else if (coveredByPutBack(record, putBack)) {
      fpSelectUndoRelease(select, record);
    } else {
      const PutBackPage whole = {record->page, depth};
      const bool wholeStep = undoPutsWholeStepBack(record);
      rc = undoTextRecord(select, record, info);
      if (rc == 0 && wholeStep) putBack.push_back(whole);
    }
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
