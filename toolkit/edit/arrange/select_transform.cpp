// Moving, rotating and aligning the selected objects.
#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "edit/arrange/select_arrange.h"
#include "edit/arrange/select_transform_internal.h"
#include "edit/graphic/edit_group_internal.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_move_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo.h"

namespace {

// The letter meaning the same side on the page turned by `rotation`
// quarter turns.
char turnedLetter(char letter, int rotation) {
  // Each row is a cycle, and a quarter turn is one step along it: T turned once becomes L, and R
  // turned three times lands on 3 + 3, which wraps to 2, B. M and C repeat so that the same step
  // works for them. An unknown letter gives 0, which fpSelectAlign refuses.
  static const char kOrder[2][4] = {{'T', 'L', 'B', 'R'}, {'M', 'C', 'M', 'C'}};
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 4; ++i)
      if (kOrder[row][i] == letter) return kOrder[row][(i + rotation) % 4];
  return 0;
}

FPRect itemBox(const SelectItem* item) {
  // A group has no single node to measure, so its stored bounds are used, normalised in a copy
  // that leaves the item alone.
  if (selectIsGroup(item) || !item->node) {
    FPRect box = item->bounds;
    fpRectNormalise(&box);
    return box;
  }
  return selectNodeBox(item->node);
}

// The translation that aligns `box` with `target` by `letter`.
FPMatrix alignment(const FPRect& box, const FPRect& target, char letter) {
  // Only one of the two shifts is set, so the other axis stays put. For M, a target from 100 to
  // 300 and a box from 0 to 100 give 200 - 50, a shift of 150; C falls to the default.
  FPMatrix move = {1, 0, 0, 1, 0, 0};
  switch (letter) {
    case 'T': move.f = target.top - box.top; break;
    case 'B': move.f = target.bottom - box.bottom; break;
    case 'M': move.f = (target.top + target.bottom) / 2 - (box.top + box.bottom) / 2; break;
    case 'L': move.e = target.left - box.left; break;
    case 'R': move.e = target.right - box.right; break;
    default: move.e = (target.left + target.right) / 2 - (box.left + box.right) / 2; break;
  }
  return move;
}

}  // namespace

int selectTransformRecorded(FPSelect* select, int32_t pageIndex, const FPMatrix* matrix, float lineScale, int kind,
                            const char* label, const char* groupLabel, int record, int32_t firstSlot) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  // A null group label switches off both of the group's flags; the scale passes null when it is
  // not to be recorded.
  EditGroup group(select, groupLabel, groupLabel != nullptr, groupLabel != nullptr);
  if (int rc = group.begin()) return rc;
  if (record) {
    if (int rc = fpSelectUndoSaveSelection(select, matrix, kind, pageIndex, label, lineScale)) return group.fail(rc);
  }
  int rc = 0;
  SelectItem** slots = selectSlots(select);
  // The first item that fails stops the loop, and its code goes to the group's finish. A negative
  // first slot counts as 0.
  for (int32_t i = firstSlot < 0 ? 0 : firstSlot; i < selectSlotCount(select) && rc == 0; ++i)
    if (slots[i] && slots[i]->page == page) rc = selectTransformItem(slots[i], matrix, lineScale);
  return group.finish(rc);
}

int fpSelectMove(FPSelect* select, const FPRect* oldRect, const FPRect* newRect, int32_t pageIndex, int record) {
  if (!oldRect || !newRect) return trvSetError(kErrInvalidArgument, "No rectangle to move by");
  // Only the left and bottom edges count, so a difference in size is ignored: from (10, 20) to
  // (15, 50) moves by 5 and 30.
  const FPMatrix move = {1, 0, 0, 1, newRect->left - oldRect->left, newRect->bottom - oldRect->bottom};
  return selectTransformRecorded(select, pageIndex, &move, 1.0f, kUndoMove, "move", "Move", record, 0);
}

int fpSelectRotate(FPSelect* select, double radians, const FPPoint* centre, int32_t pageIndex) {
  if (!centre) return trvSetError(kErrInvalidArgument, "No centre to rotate about");
  FPMatrix rotation;
  fpMatrixRotateAbout(&rotation, radians, centre);
  return selectTransformRecorded(select, pageIndex, &rotation, 1.0f, kUndoRotate, "rotate", "Rotate", 1, 0);
}

int fpSelectAlign(FPSelect* select, const FPRect* target, int32_t pageIndex, char letter) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  // The mask keeps the quarter turns in 0 to 3, so 5 acts as 1 and the table index cannot go
  // negative.
  const char side = turnedLetter(letter, page->rotation & 3);
  if (!target || !side) return trvSetError(kErrInvalidArgument, "No side to align");
  FPRect goal = *target;
  fpRectNormalise(&goal);
  // Each item's own translation is kept in it first, so that the record
  // holds them all before anything moves.
  selectForEachSelected(select, page, [&](SelectItem* item) { item->transform = alignment(itemBox(item), goal, side); });
  if (int rc = fpSelectUndoSaveSelection(select, nullptr, kUndoMove, pageIndex, "align", 1.0f)) return rc;
  int rc = 0;
  selectForEachSelected(select, page, [&](SelectItem* item) {
    // The callback does not end the walk, so after a failure the remaining items are passed over.
    if (rc == 0) rc = selectTransformItem(item, &item->transform, 1.0f);
  });
  return rc;
}
