#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "edit/select/select.h"
#include "edit/select/select_items_internal.h"

namespace {

// The slot of the selected item standing for `node`: its known group, or
// its plain item; -1 when it is not selected.
int32_t slotOf(const FPSelect* select, const SelectItem* top) {
  return top ? selectFindSlot(select, top) : -1;
}

}  // namespace

int fpSelectToggleNode(FPSelect* select, VisObj* node, FPPage* page, int* removed, VisObj* nodeBefore) {
  *removed = 0;
  if (!select || !node || fpVisIsLocked(node)) return 0;
  SelectItem* top = selectTopItemOf(select, node);
  SelectItem* group = top && selectIsGroup(top) ? top : nullptr;
  // A group answers once per operation, whichever way it went, so that a
  // rectangle meeting two of its members neither takes it twice nor gives
  // back what it took.
  if (group && group->selectedMark) return 0;
  if (int32_t slot = slotOf(select, top); slot >= 0) {
    if (group) group->selectedMark = 1;
    selectRemoveItem(select, slot, 0);
    *removed = 1;
    return 0;
  }
  if (!group) return addSingleVis(select, page, node, nodeBefore);
  if (int rc = selectAppend(select, group)) return rc;
  group->selectedMark = 1;
  return 0;
}

int fpSelectToggleObject(FPSelect* select, VisObj* node, FPPage* page) {
  int removed = 0;
  return fpSelectToggleNode(select, node, page, &removed, nullptr);
}

int fpSelectToggleNodes(FPSelect* select, int32_t pageIndex, VisObj* const* nodes, int32_t count) {
  if (!select) return 0;
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  for (int32_t i = 0; i < count; ++i)
    if (int rc = fpSelectToggleObject(select, nodes[i], page)) return rc;
  return 0;
}
