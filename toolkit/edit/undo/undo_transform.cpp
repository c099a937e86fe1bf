// Transforms taken back: the saved items are selected again and each is
// transformed by the inverse of its recorded matrix.
#include <cmath>

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "doc/page/page_state.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_move_internal.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_page_internal.h"

namespace {

// Selects the copy's nodes again and gives the live item standing for them
// the recorded transform.
void reselect(FPSelect* select, FPPage* page, SelectItem* copy) {
  SelectItem* first = selectFirstLeaf(copy);
  if (!first) return;
  selectForEachLeaf(copy, [&](SelectItem* leaf) {
    if (leaf->node) selectEnsure(select, page, leaf->node, nullptr);
  });
  SelectItem* live = selectTopItemOf(select, first->node);
  if (!live) return;
  // The copies only say what was transformed; inverseTransform works on the live items, so the
  // recorded matrix and line scale must be moved onto them first.
  live->transform = copy->transform;
  live->lineScale = copy->lineScale;
}

int inverseTransform(SelectItem* item) {
  FPMatrix inverse;
  // A matrix that flattens an item, such as {0, 0, 0, 1, 0, 0}, has no inverse. The identity
  // stands in, which leaves the item as it is, and the error is cleared so that the undo goes on.
  if (calcInverseMatrix(&inverse, &item->transform) != 0) {
    trvClearError();
    inverse = {1, 0, 0, 1, 0, 0};
  }
  // A recorded scale of 2 gives 0.5; zero, negative or non-finite scales give 1.
  const float scale = std::isfinite(item->lineScale) && item->lineScale > 0 ? 1.0f / item->lineScale : 1.0f;
  return selectTransformItem(item, &inverse, scale);
}

}  // namespace

int undoTransform(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  info->page = record->page;
  for (SelectItem* copy = record->items; copy; copy = copy->next) reselect(select, page, copy);
  const FPRect before = *fpSelectGetBBox(select, record->page);
  info->changedRect = before;
  int rc = 0;
  selectForEachSelected(select, page, [&](SelectItem* item) {
    // After the first failure the remaining items are left alone, but the rectangles and the page
    // mark below are still set.
    if (rc == 0) rc = inverseTransform(item);
  });
  const FPRect after = *fpSelectGetBBox(select, record->page);
  if (fpRectOverlap(&before, &after)) {
    fpRectUnion(&info->changedRect, &before, &after);
  } else {
    // Boxes that do not overlap are reported separately, so the gap between them is not counted as
    // changed.
    info->secondRect = after;
  }
  fpPageSetModified(page);
  if (record->kind == kUndoResizeContent) fpSelectClear(select);
  return rc;
}
