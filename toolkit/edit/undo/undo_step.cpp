// Taking back the newest step: a group of records, or a single record with
// the clip-member records a move leaves after its group.
#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "doc/page/page.h"
#include "edit/select/select_items_internal.h"
#include "edit/undo/redo_internal.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_stack_internal.h"

namespace {

bool opensGroup(const FPUndoRecord* record) {
  return record && (record->kind == kUndoEnd || undoIsTextLayout(record->kind));
}


// Pops the next record, or gives null when the stack is empty.
FPUndoRecord* popNext(FPSelect* select) { return fpSelectUndoPeek(select) ? fpSelectUndoPop(select) : nullptr; }

// Consecutive records of `kind` from `record` on: each undone and released.
FPUndoRecord* undoRun(FPSelect* select, FPUndoRecord* record, uint16_t kind, FPUndoInfo* info, int* rc) {
  bool first = true;
  while (record && record->kind == kind && *rc == 0) {
    undoInverseLost(select);
    if (kind == kUndoClipParent) {
      record->node->clipParent = static_cast<VisObj*>(record->payload);
    } else {
      *rc = undoNodeBack(select, record, info, first);
    }
    first = false;
    fpSelectUndoRelease(select, record);
    record = popNext(select);
  }
  return record;
}

}  // namespace

// One record, or a run of clip-member records with what lies under them.
// Within a group (`inGroup`) a run ends at a mark or a text-layout record,
// which the group's own loop then takes.
int undoSingle(FPSelect* select, FPUndoInfo* info, bool inGroup) {
  int rc = 0;
  FPUndoRecord* top = fpSelectUndoPop(select);
  FPUndoRecord* record = undoRun(select, top, kUndoClipParent, info, &rc);
  record = undoRun(select, record, kUndoClipMemberMove, info, &rc);
  // A run ends at the begin mark of the group it stood in: the mark is that
  // group's, not this step's.
  const bool ranOut = record != top && record && (record->kind == kUndoBegin || (inGroup && opensGroup(record)));
  if (!record || rc || ranOut) {
    if (record) fpSelectUndoPush(select, record);
    return rc;
  }
  if (record->kind == kUndoAddToClip) {
    // Only the records of this add: the next one is looked at before it is taken.
    bool first = true;
    do {
      rc = undoNodeBack(select, record, info, first);
      first = false;
      fpSelectUndoRelease(select, record);
      FPUndoRecord* top = fpSelectUndoPeek(select);
      record = rc == 0 && top && top->kind == kUndoAddToClip ? fpSelectUndoPop(select) : nullptr;
    } while (record);
    return rc;
  }
  // A group under the records just undone goes with them, undone whole.
  if (opensGroup(record)) {
    if ((rc = fpSelectUndoPush(select, record))) return rc;
    return fpTLUndoGroup(select, info);
  }
  selectClearMarks(select);
  info->changedRect = {};
  rc = undoGraphicRecord(select, record, info);
  fpSelectUndoRelease(select, record);
  return rc;
}

namespace {

FPUndoInfo* takeBack(FPSelect* select) {
  const FPUndoRecord* top = fpSelectUndoPeek(select);
  if (!top) {
    trvClearError();
    return nullptr;
  }
  FPUndoInfo* info = undoInfoNew();
  if (!info) return nullptr;
  const int rc = opensGroup(top) ? fpTLUndoGroup(select, info) : undoSingle(select, info, false);
  if (rc == 0) return info;
  fpUndoInfoFree(info);
  return nullptr;
}

}  // namespace

FPUndoInfo* undoTakeBackStep(FPSelect* select) { return undoReplayStep(select, takeBack); }

FPUndoInfo* fpSelectUndo(FPSelect* select) { return undoSettledStep(select, false); }

FPUndoInfo* fpSelectUndoStep(FPSelect* select) { return undoStepUpright(select, fpSelectUndo); }

FPUndoInfo* undoStepUpright(FPSelect* select, FPUndoInfo* (*step)(FPSelect*)) {
  fpSelectUndoSuspend(select, 1);
  FPUndoInfo* info = step(select);
  fpSelectUndoSuspend(select, 0);
  // The page of a change is loaded: it was changed.
  FPPage* page = info && info->page >= 0 ? fpDocPeekPage(select->doc, info->page) : nullptr;
  if (!page || !page->quadSpace) return info;
  quadSpaceRectToUpright(page->quadSpace, &info->changedRect);
  if (!fpRectIsNull(&info->secondRect)) quadSpaceRectToUpright(page->quadSpace, &info->secondRect);
  return info;
}
