/*
 * Swaps one node for another throughout a document's selection, giving each matching item the new
 * node's box and then recomputing the bounds of the top-level groups that held it.
 */
#include "edit/select/select.h"
#include "edit/select/select_index_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"

int fpSelectReplaceNode(FPDoc* doc, VisObj* oldNode, VisObj* newNode) {
  FPSelect* select = doc ? doc->select : nullptr;
  if (!select || !oldNode || !newNode) return 0;
  selectIndexForget(select);
  for (SelectItem* top = select->items; top; top = top->next) {
    bool changed = false;
    selectWalk(top, [&](SelectItem* item) {
      if (item->node != oldNode) return;
      item->node = newNode;
      item->bounds = selectNodeBox(newNode);
      changed = true;
    });
    // A plain item already got its box in the walk.
    if (changed && selectIsGroup(top)) selectGroupBounds(top, 0);
  }
  return 0;
}
