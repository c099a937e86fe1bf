// Grouping and ungrouping taken back.
#include "core/base/error_status.h"
#include "edit/query/select_query.h"
#include "edit/select/select_items_internal.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_page_internal.h"

namespace {

// The live top-level item standing for the first node of `copy` leaves the
// selection and the item list.
void dropLive(FPSelect* select, SelectItem* copy) {
  // The first leaf is enough to find the live item, since the lookup climbs from a node to its
  // top-level item.
  SelectItem* first = selectFirstLeaf(copy);
  SelectItem* live = first ? selectTopItemOf(select, first->node) : nullptr;
  if (!live) return;
  // The selection slot is emptied and the item unlinked before it is freed; otherwise both would
  // keep a pointer to freed memory.
  if (int32_t slot = selectFindSlot(select, live); slot >= 0) selectEmptySlot(select, slot);
  selectListUnlink(select, live);
  selectFreeItem(live);
}

// A live copy of a recorded group, known again and selected.
int restoreGroup(FPSelect* select, SelectItem* copy) {
  // The live group is a separate copy, so the record keeps its own. The saved predecessor is
  // cleared because it describes the moment of the edit, not the live item.
  SelectItem* group = selectCopyTree(copy, nullptr, [](SelectItem* made) { made->nodeBefore = nullptr; });
  if (!group) return trvGetError();
  selectListPush(select, group);
  return selectAppend(select, group);
}

}  // namespace

int undoGroup(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  // The group is found through the node of the record's first item, so no pointer to the live
  // group has to be kept. A record without items ends in the error below, before `info` is
  // touched.
  SelectItem* group = record->items ? selectTopItemOf(select, record->items->node) : nullptr;
  if (!group || !selectIsGroup(group) || group->kind != kSelectItemPlain)
    return trvSetError(kErrNoSuchObject, "No group containing visual object");
  info->page = record->page;
  if (int32_t slot = selectFindSlot(select, group); slot >= 0) selectEmptySlot(select, slot);
  if (int rc = selectDissolve(select, group)) return rc;
  if (const FPRect* box = fpSelectGetBBox(select, record->page)) info->changedRect = *box;
  return 0;
}

int undoUngroup(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  info->page = record->page;
  for (SelectItem* copy = record->items; copy; copy = copy->next) {
    // The live items of the members go before the group is restored. Otherwise a node would be
    // represented both by its own item and by the group.
    for (SelectItem* member = copy->firstChild; member; member = member->next) dropLive(select, member);
    if (int rc = restoreGroup(select, copy)) return rc;
  }
  const FPRect* box = fpSelectGetBBox(select, record->page);
  if (box && fpSelectCount(select) > 0) {
    info->changedRect = *box;
    return 0;
  }
  // With nothing selected or no selection box, the recorded bounds of the groups are joined
  // instead, so the caller still gets an area.
  for (SelectItem* copy = record->items; copy; copy = copy->next) undoInfoJoin(info, copy->bounds);
  return 0;
}
