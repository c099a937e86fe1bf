/*
 * Brackets an edit's undo records in a group, with separate flags for opening and closing; when
 * both are set, failing discards rather than ends.
 */
#include "edit/graphic/edit_group_internal.h"

#include "edit/undo/undo.h"

int EditGroup::begin() { return open_ ? fpSelectUndoBegin(select_, label_) : 0; }

int EditGroup::fail(int rc) {
  if (open_) {
    fpSelectUndoDiscardToMark(select_);
  } else if (close_) {
    fpSelectUndoEnd(select_);
  }
  return rc;
}

int EditGroup::finish(int rc) {
  if (!close_) return rc;
  const int ended = fpSelectUndoEnd(select_);
  return rc ? rc : ended;
}
