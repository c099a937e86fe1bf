// Text-state records. The inverse of a text edit undone: the page's text
// layer as the edit left it, kept once a page and step before the step's
// first record on that page is undone, and cut down at the step's end to
// what the step changed; its record sits among the step's other inverses
// where it was taken, so that a redo puts it back between the records
// undone before and after it. And the undo of a change of the text layer
// too wide for the fine-grained records, or of a step whose fine-grained
// undo lays the text out again otherwise: the layers as they stood before.
#include <utility>
#include <vector>

#include "core/base/error_status.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/text_state_internal.h"
#include "edit/undo/redo_internal.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_page_internal.h"
#include "edit/undo/undo_stack_internal.h"

namespace {

TLUndoTextState* textStateOf(const FPUndoRecord* record) {
  if (!record || record->kind != kUndoTextLayout || !record->payload) return nullptr;
  auto* payload = static_cast<TLUndoTextState*>(record->payload);
  return payload->subtype == kTLUndoTextState ? payload : nullptr;
}

// The records of the inverse group being built, newest first, down to its
// begin mark; the stack on top is the inverse stack.
template <typename Visit>
void forEachInverse(FPSelect* select, Visit visit) {
  auto* slots = reinterpret_cast<FPUndoRecord**>(select->undo->data);
  for (int32_t i = select->undoTop - 1; i >= 0 && slots[i]->kind != kUndoBegin; --i) visit(slots[i]);
}

bool pageKept(FPSelect* select, int32_t page) {
  bool kept = false;
  forEachInverse(select, [&](const FPUndoRecord* r) { kept = kept || (textStateOf(r) && r->page == page); });
  return kept;
}

// Pushes a text-state record of `state`, which it owns from now on.
int pushState(FPSelect* select, TLTextState* state, int32_t index, bool wholeStep = false) {
  FPUndoRecord* record = undoNewRecord(select, kUndoTextLayout, nullptr);
  auto* payload = record ? static_cast<TLUndoTextState*>(undoAlloc(select, sizeof(TLUndoTextState))) : nullptr;
  if (!payload) {
    tlTextStateFree(state);
    return undoFinish(select, record, trvGetError());
  }
  *payload = {kTLUndoTextState, static_cast<uint8_t>(wholeStep), state};
  record->payload = payload;
  record->page = index;
  return undoFinish(select, record, 0);
}

int keepPage(FPSelect* select, FPPage* page, int32_t index) {
  TLTextState* state = tlTextStateTake(page);
  return state ? pushState(select, state, index) : trvGetError();
}

void freeStates(std::vector<TLTextState*>& states) {
  for (TLTextState*& state : states) tlTextStateFree(std::exchange(state, nullptr));
}

}  // namespace

void undoSaveTextInverse(FPSelect* select, const FPUndoRecord* record) {
  if (!select->replaying || select->inverseLost) return;
  // A font's program taken out or put back is no part of the text layer.
  if (record->kind == kUndoFontUnEmbed) return undoInverseLost(select);
  FPPage* page = undoPageOf(select, record);
  if (!page) return undoInverseLost(select);
  const int errorBefore = trvGetError();
  UndoStackSwap other(select);
  if (pageKept(select, record->page) || keepPage(select, page, record->page) == 0) return;
  select->inverseLost = 1;
  if (errorBefore == 0) trvClearError();
}

void undoTrimTextInverses(FPSelect* select) {
  forEachInverse(select, [](const FPUndoRecord* r) {
    if (const TLUndoTextState* payload = textStateOf(r)) tlTextStateKeepChanged(payload->state);
  });
}

bool undoPutsWholeStepBack(const FPUndoRecord* record) {
  const TLUndoTextState* payload = textStateOf(record);
  return payload && payload->wholeStep && payload->state;
}

void undoReleaseTextState(FPUndoRecord* record) {
  if (TLUndoTextState* payload = textStateOf(record)) {
    tlTextStateFree(payload->state);
    payload->state = nullptr;
  }
}

int fpTLUndoTextState(FPUndoRecord* record, FPUndoInfo* info) {
  const TLUndoTextState* payload = textStateOf(record);
  if (!payload || !payload->state) return 0;
  FPRect area = {};
  if (int rc = tlTextStatePut(payload->state, &area)) return rc;
  undoInfoJoin(info, area);
  info->galleyChanged = 1;
  info->textSelectionCleared = 1;
  info->textEdit = 1;
  return 0;
}

namespace {

// The text layers of the pages taken, `change` run (with recording
// suspended unless it is a whole step of its own records) and the layers
// recorded as they stood before it, cut down to what it changed.
int aroundChange(FPSelect* select, FPPage* const* pages, int32_t count, int (*change)(void*), void* data,
                 bool wholeStep) {
  if (!select || fpSelectUndoIsSuspended(select)) return change(data);
  std::vector<TLTextState*> states;
  for (int32_t i = 0; i < count; ++i) {
    states.push_back(tlTextStateTakeForStep(pages[i]));
    if (!states.back()) {
      freeStates(states);
      return trvGetError();
    }
  }
  if (!wholeStep) fpSelectUndoSuspend(select, 1);
  const int rc = change(data);
  if (!wholeStep) fpSelectUndoSuspend(select, 0);
  // A step that failed half-way has records too: its undo is put back whole.
  for (std::size_t i = 0; i < states.size() && (rc == 0 || wholeStep); ++i) {
    tlTextStateKeepChanged(states[i]);
    if (int pushed = pushState(select, std::exchange(states[i], nullptr), pages[i]->index, wholeStep)) {
      freeStates(states);
      return rc ? rc : pushed;
    }
  }
  freeStates(states);
  return rc;
}

}  // namespace

int fpTLUndoAroundTextChange(FPSelect* select, FPPage* const* pages, int32_t count, int (*change)(void*), void* data) {
  return aroundChange(select, pages, count, change, data, false);
}

int fpTLUndoAroundTextStep(FPSelect* select, FPPage* const* pages, int32_t count, int (*change)(void*), void* data) {
  return aroundChange(select, pages, count, change, data, true);
}
