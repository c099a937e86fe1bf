// Groups: the Group and Ungroup commands, and the groups the page set-up
// forms from marked form runs.
#include <vector>

#include "core/base/error_status.h"
#include "edit/select/select.h"
#include "edit/select/select_items_internal.h"
#include "edit/undo/undo_savers_internal.h"

namespace {

// The selected items of `page` become the members of `group`, in array
// order; each leaves the array and the item list.
void takeMembers(FPSelect* select, const FPPage* page, SelectItem* group) {
  // The link is the place the next member goes: first the group's firstChild, then the next field
  // of the member just added, which keeps array order.
  SelectItem** link = &group->firstChild;
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; select->count > 0 && i < selectSlotCount(select); ++i) {
    SelectItem* item = slots[i];
    if (!item || item->page != page) continue;
    selectEmptySlot(select, i);
    // The item list and the member chain share the item's next field, so the item has to leave the
    // list before it is chained into the group.
    selectListUnlink(select, item);
    *link = item;
    link = &item->next;
  }
}

bool selectedOn(const FPSelect* select, const FPPage* page) {
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; i < selectSlotCount(select); ++i)
    if (slots[i] && slots[i]->page == page) return true;
  return false;
}

}  // namespace

int selectDissolve(FPSelect* select, SelectItem* group) {
  // Pushing a member onto the item list rewrites its next field, which would cut the chain being
  // walked, so the members are gathered first. For A, B, C the pushes run C, B, A and the list
  // then starts A, B, C.
  std::vector<SelectItem*> members;
  for (SelectItem* member = group->firstChild; member; member = member->next) {
    if (int rc = selectAppend(select, member)) return rc;
    members.push_back(member);
  }
  selectListUnlink(select, group);
  // The members head the list in their order.
  for (auto member = members.rbegin(); member != members.rend(); ++member) selectListPush(select, *member);
  // The members live on in the item list and the selection, so only the group's own record may go.
  selectFreeShell(group);
  return 0;
}

int fpSelectGroup(FPSelect* select, int32_t pageIndex, int withUndo) {
  if (!select || select->count == 0) return 0;
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  // Items may be selected on other pages only; stopping here avoids an undo record and a group
  // without members.
  if (!selectedOn(select, page)) return 0;
  if (withUndo)
    if (int rc = undoSaveGroup(select, page)) return rc;
  SelectItem* group = selectNewGroup(page, kSelectItemPlain, "Group Node");
  // The group is made before any member is taken, so a failure here leaves the selection as it
  // was.
  if (!group) return trvGetError();
  takeMembers(select, page, group);
  selectGroupBounds(group, 0);
  selectListPush(select, group);
  return selectAppend(select, group);
}

int fpUngroupSelection(FPSelect* select, int32_t pageIndex) {
  if (!select || select->count == 0) return 0;
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  if (int rc = undoSaveUngroup(select, page)) return rc;
  std::vector<SelectItem*> groups;
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; i < selectSlotCount(select); ++i) {
    SelectItem* item = slots[i];
    // Clip groups also pass selectIsGroup; the kind test is what leaves them out.
    if (item && item->page == page && selectIsGroup(item) && item->kind == kSelectItemPlain) groups.push_back(item);
  }
  if (groups.empty()) return 0;
  // Clearing keeps groups in the item list, so the gathered pointers stay valid, while selected
  // plain items are freed and items of other pages are dropped too.
  fpSelectClear(select);
  for (SelectItem* group : groups)
    if (int rc = selectDissolve(select, group)) return rc;
  return 0;
}

int fpSelectGroupRun(FPSelect* select, FPPage* page, VisObj* first, VisObj* last) {
  fpSelectClear(select);
  // A known group is taken once between two clears of the marks, so stale marks could keep a group
  // of this run from being taken.
  selectClearMarks(select);
  for (VisObj* node = first; node; node = node == last ? nullptr : node->next)
    if (int rc = fpSelectToggleObject(select, node, page)) return rc;
  int rc = fpSelectGroup(select, page->index, 0);
  // The new group survives this clear because it is a group; only its selection ends.
  fpSelectClear(select);
  return rc;
}
