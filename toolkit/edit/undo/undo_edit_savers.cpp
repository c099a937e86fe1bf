// The records of the paint, lock and clipping-path edits.
#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo_copies_internal.h"
#include "edit/undo/undo_savers_internal.h"
#include "edit/undo/undo_stack_internal.h"

namespace {

// Kinds not listed, such as kUndoLineWidth, get a null label, which newRecord passes on unchanged.
const char* editLabel(int kind) {
  switch (kind) {
    case kUndoFillColour: return "fill colour";
    case kUndoStrokeColour: return "stroke colour";
    case kUndoRemoveFill: return "remove fill colour";
    case kUndoRemoveStroke: return "remove stroke colour";
    case kUndoLock: return "lock selection";
    case kUndoUnlock: return "unlock selection";
    case kUndoToClipMask: return "convert to clipping mask";
    case kUndoFromClipMask: return "convert from clipping mask";
    default: return nullptr;
  }
}

// The gradient run after `mask`, each member with where it stood.
int saveGradientRun(FPSelect* select, FPPage* page, VisObj* mask, SelectItem** head) {
  // No end means the mask has no gradient run, which is a success with nothing saved.
  VisObj* end = selectGradientRunEnd(mask);
  if (!end) return 0;
  UndoCopies runs(select, head);
  // The end member belongs to the run, so the loop stops one node past it. With mask, A, B and B
  // as the end, both A and B are copied.
  for (VisObj* member = mask->next; member != end->next; member = member->next)
    if (int rc = runs.addNode(page, member, undoKeepPlace)) return rc;
  return 0;
}

FPUndoRecord* newRecord(FPSelect* select, FPPage* page, int kind) {
  FPUndoRecord* record = undoNewRecord(select, static_cast<uint16_t>(kind), editLabel(kind));
  // The record keeps the page's index rather than its pointer, and the undo handlers copy that
  // index into their info.
  if (record) record->page = page->index;
  return record;
}

}  // namespace

// Saves the paint of each visual node before the edit. Copies of the nodes go to the record's
// items, while gradient runs go to a second chain headed in the payload.
int undoSavePaint(FPSelect* select, FPPage* page, VisObj* const* nodes, int32_t count, int kind) {
  FPUndoRecord* record = newRecord(select, page, kind);
  if (!record) return trvGetError();
  const bool fill = kind == kUndoFillColour || kind == kUndoRemoveFill;
  UndoCopies copies(select, record);
  // The payload field itself serves as the chain's head. It must be null or a valid chain at this
  // point, because UndoCopies walks it to find the end.
  auto** runs = reinterpret_cast<SelectItem**>(&record->payload);
  int rc = 0;
  for (int32_t i = 0; i < count && rc == 0; ++i) {
    if (!fpVisIsVisual(nodes[i])) continue;
    rc = copies.addNode(page, nodes[i], undoKeepPaint);
    // Gradient members are saved only for fill kinds. A stroke or line width edit on a clipping
    // mask leaves the payload chain empty.
    if (rc == 0 && fill && selectIsClippingMask(nodes[i])) rc = saveGradientRun(select, page, nodes[i], runs);
  }
  // undoFinish receives the error as well, so a half-filled record also ends there instead of
  // being returned from the loop.
  return undoFinish(select, record, rc);
}

int undoSaveLocks(FPSelect* select, FPPage* page, int kind) {
  FPUndoRecord* record = newRecord(select, page, kind);
  if (!record) return trvGetError();
  UndoCopies copies(select, record);
  int rc = 0;
  selectForEachSelected(select, page, [&](SelectItem* item) {
    // The callback cannot stop the iteration, so after a failure the rc test skips the remaining
    // items and keeps the first error. Lock records pass no extras, so neither place nor paint is
    // noted.
    if (rc == 0 && !copies.add(item, nullptr)) rc = trvGetError();
  });
  return undoFinish(select, record, rc);
}

int undoSaveClipConversion(FPSelect* select, FPPage* page, VisObj* const* nodes, int32_t count, int kind) {
  FPUndoRecord* record = newRecord(select, page, kind);
  if (!record) return trvGetError();
  UndoCopies copies(select, record);
  int rc = 0;
  // Unlike undoSavePaint, this copies each node handed in, visual or not, until one fails.
  for (int32_t i = 0; i < count && rc == 0; ++i) rc = copies.addNode(page, nodes[i], undoKeepPaint);
  return undoFinish(select, record, rc);
}
