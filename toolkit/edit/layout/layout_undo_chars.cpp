// Undoing a character typed or deleted: the node is found again through
// its neighbours and taken out or put back, then the story re-flowed (a
// run of deletions once, after the last of them is undone).
#include "edit/layout/galleys.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/lines.h"
#include "edit/layout/reflow_batch.h"
#include "edit/layout/story_reflow.h"
#include "edit/undo/undo.h"

namespace {

// Where a deleted node goes back: before the node that followed it, else
// after the one before it, else at the start of its line.
TLine* homeOf(const TLUndoLayout& r, int32_t* index) {
  if (TLine* line = r.nextNode ? fpTLFindCharPos(r.line, r.nextNode, index) : nullptr) return line;
  if (TLine* line = r.prevNode ? fpTLFindCharPos(r.line, r.prevNode, index) : nullptr) {
    ++*index;
    return line;
  }
  *index = 0;
  return r.line;
}

bool nextIsDeletion(const FPSelect* select) {
  const FPUndoRecord* top = fpSelectUndoPeek(select);
  return top && top->kind == kUndoTextLayout && top->payload &&
         static_cast<const TLUndoLayout*>(top->payload)->subtype == kTLUndoDelete;
}

// Within a group undo the paragraph owes its re-flow to the group's end;
// a record undone alone re-flows the story, a run of deletions once after
// its last record.
int reflowAfterUndo(bool deletionFollows, TLine* line) {
  if (tlReflowBatched()) {
    tlReflowOwed(line);
    return 0;
  }
  return deletionFollows ? 0 : fpTLReflow(line, nullptr, nullptr);
}

}  // namespace

int fpTLUndoDeletion(FPSelect* select, const TLUndoLayout& r, FPUndoInfo* info) {
  int32_t index = 0;
  TLine* line = homeOf(r, &index);
  if (!line) return 0;
  if (index > line->count) index = line->count;
  info->textSelection = {line, r.node, r.node};
  info->galleyChanged = 1;
  VisText* t = fpVisText(r.node);
  t->textMatrix.f = line->originY;
  if (index == 0) t->textMatrix.e = line->originX;
  if (int rc = fpTLInsertNodeAt(line, index, r.node)) return rc;
  return reflowAfterUndo(nextIsDeletion(select), line);
}

int fpTLUndoInsertion(const TLUndoLayout& r, FPUndoInfo* info) {
  int32_t index = 0;
  TLine* line = fpTLFindNode(r.line, r.node, &index);
  if (!line) return 0;
  info->galleyChanged = 1;
  if (int rc = fpTLRemoveCharAt(line, index)) return rc;
  info->textSelection = {r.line, fpTLGetTextAtPos(r.line, index), nullptr};
  return reflowAfterUndo(false, line);
}
