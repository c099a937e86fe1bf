// Undo groups: begin and end marks, counting and discarding back to the
// innermost open group, and the name of the step an undo would take back.

#include "core/base/error_status.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_read_state.h"
#include "edit/undo/undo_stack_internal.h"

namespace {

// The index of the innermost open begin mark, or -1: walking down, an end
// mark opens a closed group and a begin mark closes it; the first begin
// mark that leaves none open is the one.
int32_t openMarkIndex(const FPSelect* select) {
  auto** slots = reinterpret_cast<FPUndoRecord**>(select->undo->data);
  int depth = 0;
  for (int32_t i = select->undoTop - 1; i >= 0; --i) {
    if (slots[i]->kind == kUndoEnd) {
      ++depth;
    } else if (slots[i]->kind == kUndoBegin && --depth < 0) {
      return i;
    }
  }
  return -1;
}

// The begin mark of `level` nearest the top, or null.
const FPUndoRecord* beginOfLevel(const FPSelect* select, int32_t level) {
  auto** slots = reinterpret_cast<FPUndoRecord**>(select->undo->data);
  for (int32_t i = select->undoTop - 1; i >= 0; --i)
    if (slots[i]->kind == kUndoBegin && undoMarkOf(slots[i])->level == level) return slots[i];
  return nullptr;
}

}  // namespace

int undoPushMark(FPSelect* select, uint16_t kind, int32_t level, const char* label, int32_t value) {
  FPUndoRecord* record = undoNewRecord(select, kind, nullptr);
  if (!record) return trvGetError();
  auto* mark = static_cast<FPUndoMark*>(undoAlloc(select, sizeof(FPUndoMark)));
  if (mark) *mark = {level, label};
  record->payload = mark;
  record->page = value;
  return undoFinish(select, record, mark ? 0 : trvGetError());
}

int fpSelectUndoBegin(FPSelect* select, const char* label) { return fpSelectUndoBeginLevel(select, label, 0); }

int fpSelectUndoBeginLevel(FPSelect* select, const char* label, int32_t value) {
  if (!select || fpSelectUndoIsSuspended(select)) return 0;
  if (select->markLevel == 0 && !select->replaying) select->stepBase = undoStep(select);
  if (int rc = undoPushMark(select, kUndoBegin, select->markLevel, label, value)) return rc;
  select->markLevel++;
  return 0;
}

namespace {

int closeGroup(FPSelect* select) {
  if (select->markLevel > 0) select->markLevel--;
  if (select->undoTop == 0) return trvSetError(kErrStackUnderflow, "No undos left");
  const FPUndoRecord* begin = beginOfLevel(select, select->markLevel);
  if (begin && begin == fpSelectUndoPeek(select)) {
    fpSelectUndoRelease(select, fpSelectUndoPop(select));
    return 0;
  }
  return undoPushMark(select, kUndoEnd, select->markLevel, begin ? undoMarkOf(begin)->label : nullptr, 0);
}

// An edit closed or dropped whole may have changed pages with nothing
// recorded: no undo brings those back as read.
void noteUnrecordedEdit(FPSelect* select) {
  if (select->markLevel == 0 && !select->replaying) undoMarkUnrecorded(select, select->stepBase);
}

}  // namespace

int fpSelectUndoEnd(FPSelect* select) {
  if (!select || fpSelectUndoIsSuspended(select)) return 0;
  const int rc = closeGroup(select);
  noteUnrecordedEdit(select);
  return rc;
}

int32_t fpSelectUndoCountToMark(const FPSelect* select) {
  if (!select) return 0;
  const int32_t mark = openMarkIndex(select);
  return mark < 0 ? 0 : select->undoTop - 1 - mark;
}

void fpSelectUndoDiscardToMark(FPSelect* select) {
  if (!select || select->undoTop == 0) return;
  for (int32_t n = fpSelectUndoCountToMark(select) + 1; n > 0 && select->undoTop > 0; --n) {
    FPUndoRecord* record = fpSelectUndoPop(select);
    if (record->kind == kUndoBegin) select->markLevel = undoMarkOf(record)->level;
    fpSelectUndoRelease(select, record);
  }
  noteUnrecordedEdit(select);
}

const char* fpSelectUndoGetLabel(const FPSelect* select) {
  const FPUndoRecord* top = fpSelectUndoPeek(select);
  if (!top) return "";
  const char* label = nullptr;
  int32_t level = 0;
  return fpUndoRecordGetMark(top, &label, &level) == 0 ? label : top->label;
}

int fpUndoRecordGetMark(const FPUndoRecord* record, const char** label, int32_t* level) {
  if (!undoIsMark(record)) return trvSetError(kErrTypeCheck, "Not a mark");
  *label = undoMarkOf(record)->label;
  *level = undoMarkOf(record)->level;
  return 0;
}

int fpSelectUndoTopIsBeginEdit(const FPSelect* select) {
  const FPUndoRecord* top = fpSelectUndoPeek(select);
  const char* label = top && top->kind == kUndoEnd ? undoMarkOf(top)->label : nullptr;
  return undoStepLaysOutOnly(label) ? 1 : 0;
}
