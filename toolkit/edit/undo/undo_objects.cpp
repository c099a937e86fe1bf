// Single objects taken back: an inserted image, a new shape, a node moved
// in or out of a clip group.
#include "core/base/error_status.h"
#include "core/geometry/rect_overlap.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_list.h"
#include "doc/page/page_state.h"
#include "edit/select/select.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/redo_internal.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_page_internal.h"

int undoInsertImage(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  VisObj* inserted = record->items ? record->items->node : nullptr;
  // Without an inserted node there is nothing to take back, and the step succeeds with `info`
  // unchanged.
  if (!inserted) return 0;
  VisObj* replaced = record->items->next ? record->items->next->node : nullptr;
  info->page = record->page;
  const FPRect newBox = selectNodeBox(inserted);
  info->changedRect = newBox;
  if (replaced) {
    // The old node goes in while the new one is still linked, since its prev marks the place. The
    // list P, new becomes P, old, new, and the unlink further down leaves P, old.
    fpPageInsertVisAfter(page, inserted->prev, replaced);
    fpSelectReplaceNode(select->doc, inserted, replaced);
    const FPRect oldBox = selectNodeBox(replaced);
    // Overlapping boxes are reported as one union. Boxes that lie apart stay two rectangles, so
    // the space between them is not reported as changed.
    if (fpRectOverlap(&newBox, &oldBox)) {
      undoInfoJoin(info, oldBox);
    } else {
      info->secondRect = oldBox;
    }
  }
  fpPageUnlinkVis(page, inserted);
  fpPageSetModified(page);
  return 0;
}

int undoAddObject(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  if (!record->node) return trvSetError(kErrDoesNotExist, "No object to delete");
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  info->page = record->page;
  // The box is measured before the node is deleted from the page.
  info->changedRect = selectNodeBox(record->node);
  fpPageDeleteVisObject(page, record->node);
  return 0;
}

int undoNodeBack(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info, bool first) {
  // Called ahead of the page lookup, so it also takes effect when the lookup fails.
  undoInverseLost(select);
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  VisObj* node = record->node;
  // Save levels only bracket other nodes, so they add no rectangle. If the first node is one, the
  // page is not set here either.
  if (!selectIsSaveLevel(node)) {
    if (first) {
      info->page = record->page;
      info->changedRect = selectNodeBox(node);
    } else {
      undoInfoJoin(info, selectNodeBox(node));
    }
  }
  fpPageUnlinkVis(page, node);
  node->clipParent = static_cast<VisObj*>(record->payload);
  // The node is unlinked before it is inserted again, as it cannot sit at two places in the list.
  // nodeBefore must itself be on the page by then, so the order in which several nodes go back
  // matters.
  fpPageInsertVisAfter(page, record->nodeBefore, node);
  fpPageSetModified(page);
  return 0;
}
