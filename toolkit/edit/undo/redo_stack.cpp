// The redo stack: the undo stack's primitives serve it while the two are
// exchanged, and each step records its inverse on the other.
#include <optional>
#include <utility>

#include "core/base/error_status.h"
#include "edit/undo/redo.h"
#include "edit/undo/redo_internal.h"
#include "edit/undo/undo_read_state.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_stack_internal.h"

namespace {

void exchange(FPSelect* select) {
  std::swap(select->undoFloor, select->redoFloor);
  std::swap(select->undo, select->redo);
  std::swap(select->undoChain, select->redoChain);
  std::swap(select->undoTop, select->redoTop);
  std::swap(select->undoCapacity, select->redoCapacity);
}

// Opens the inverse group on the other stack; its begin mark, or null
// (the inverse is then lost).
FPUndoRecord* openInverse(FPSelect* select, const char* label) {
  UndoStackSwap other(select);
  if (undoPushMark(select, kUndoBegin, 0, label, 0) == 0) return fpSelectUndoPeek(select);
  trvClearError();
  return nullptr;
}

// Closes the inverse group with the step's caller value, or, when the step
// failed or a record had no inverse, drops the other stack whole.
void closeInverse(FPSelect* select, FPUndoRecord* begin, const FPUndoInfo* info, const char* label) {
  UndoStackSwap other(select);
  const int errorBefore = trvGetError();
  if (begin && info && !select->inverseLost) {
    undoTrimTextInverses(select);
    begin->page = info->value;
    if (undoPushMark(select, kUndoEnd, 0, label, 0) == 0) return;
  }
  undoStackDrop(select);
  if (errorBefore == 0) trvClearError();
}

}  // namespace

UndoStackSwap::UndoStackSwap(FPSelect* select) : select_(select) { exchange(select_); }

UndoStackSwap::~UndoStackSwap() { exchange(select_); }

FPUndoInfo* undoReplayStep(FPSelect* select, FPUndoInfo* (*takeBack)(FPSelect*)) {
  if (!fpSelectUndoPeek(select)) {
    trvClearError();
    return nullptr;
  }
  const char* label = fpSelectUndoGetLabel(select);
  trvClearError();
  const uint8_t outerReplaying = select->replaying;
  select->replaying = 1;
  select->inverseLost = 0;
  FPUndoRecord* begin = openInverse(select, label);
  FPUndoInfo* info = takeBack(select);
  closeInverse(select, begin, info, label);
  select->replaying = outerReplaying;
  return info;
}

FPUndoInfo* undoSettledStep(FPSelect* select, bool redo) {
  if (!select) return nullptr;
  // A change the step makes began from the undo stack's state before it.
  const uint32_t outerBase = select->stepBase;
  if (!select->replaying) select->stepBase = undoStep(select);
  const char* label = redo ? fpSelectRedoGetLabel(select) : fpSelectUndoGetLabel(select);
  trvClearError();
  FPUndoInfo* info = nullptr;
  {
    std::optional<UndoSameDrawing> sameDrawing;
    if (undoStepLaysOutOnly(label)) sameDrawing.emplace(select);
    if (redo) {
      UndoStackSwap swap(select);
      info = undoTakeBackStep(select);
    } else {
      info = undoTakeBackStep(select);
    }
  }
  select->stepBase = outerBase;
  if (!info && trvGetError() != 0) undoStepFailed(select);
  return info;
}

FPUndoInfo* fpSelectRedo(FPSelect* select) {
  if (!fpSelectCanRedo(select)) {
    trvClearError();
    return nullptr;
  }
  return undoSettledStep(select, true);
}

FPUndoInfo* fpSelectRedoStep(FPSelect* select) { return select ? undoStepUpright(select, fpSelectRedo) : nullptr; }

int fpSelectCanRedo(const FPSelect* select) { return select && select->redoTop > 0 ? 1 : 0; }

int32_t fpSelectRedoCount(const FPSelect* select) { return select ? select->redoTop : 0; }

const char* fpSelectRedoGetLabel(const FPSelect* select) {
  if (!fpSelectCanRedo(select)) return "";
  auto* slots = reinterpret_cast<FPUndoRecord**>(select->redo->data);
  const char* label = nullptr;
  int32_t level = 0;
  return fpUndoRecordGetMark(slots[select->redoTop - 1], &label, &level) == 0 ? label : "";
}

void fpSelectRedoClear(FPSelect* select) {
  if (!select || !select->redo || select->redoTop == 0) return;
  UndoStackSwap redo(select);
  undoStackDrop(select);
}
