// Hiding, showing, locking and unlocking the selected objects.
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page_state.h"
#include "edit/graphic/select_graphic.h"
#include "edit/layout/tline.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_savers_internal.h"

namespace {

// Lets hide, lock and unlock-all return early without pushing an undo record for a page on which
// nothing is selected.
bool selectsOnPage(const FPSelect* select, const FPPage* page) {
  bool any = false;
  selectForEachSelected(select, page, [&](SelectItem*) { any = true; });
  return any;
}

// Works on the leaves, so locking a group reaches the objects nested in it; a leaf without a node
// is passed over.
void lockLeaves(SelectItem* item, int flag) {
  selectForEachLeaf(item, [&](SelectItem* leaf) {
    if (leaf->node) selectSetLocked(leaf->node, flag);
  });
}

}  // namespace

int fpSelectHide(FPSelect* select, int32_t pageIndex) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  if (!selectsOnPage(select, page)) return 0;
  // Widening the selection comes before the record, so that the galleys added here are covered by
  // the undo as well.
  if (int rc = fpSelectAddStoryGalleys(select)) return rc;
  if (int rc = fpSelectUndoSaveSelection(select, nullptr, kUndoHide, pageIndex, "hide", 1.0f)) return rc;
  for (VisObj* node : selectItemOrderNodes(select, page))
    if (fpVisIsVisual(node) || node->kind == kVisTextGalley) selectSetHidden(node, 1);
  fpPageSetModified(page);
  return 0;
}

int fpSelectShowAll(FPSelect* select, int32_t pageIndex) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  // Recorded without looking at the selection, since this edit acts on every node in the page's
  // list, selected or not.
  if (int rc = fpSelectUndoSaveSelection(select, nullptr, kUndoShowAll, pageIndex, "show all", 1.0f)) return rc;
  for (VisObj* node = page->listHead.next; node; node = node->next) fpVisSetHidden(node, 0);
  fpPageSetModified(page);
  return 0;
}

int fpSelectLock(FPSelect* select, int32_t pageIndex) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  if (!selectsOnPage(select, page)) return 0;
  if (int rc = fpSelectAddStoryGalleys(select)) return rc;
  if (int rc = undoSaveLocks(select, page, kUndoLock)) return rc;
  // The locks are set while the selection still lists the items; clearing it first would leave
  // nothing to walk.
  selectForEachSelected(select, page, [](SelectItem* item) { lockLeaves(item, 1); });
  fpSelectClear(select);
  fpPageSetModified(page);
  return 0;
}

int fpSelectUnlock(FPSelect* select, FPPage* page, VisObj* node) {
  if (!select || !page || !node) return trvSetError(kErrInvalidArgument, "Nothing to unlock");
  fpVisSetLocked(node, 0);
  // Looked up before the selection is cleared; a group found here also rules out the story case
  // below, even for a character.
  SelectItem* group = selectTopItemOf(select, node);
  if (group && selectIsGroup(group)) lockLeaves(group, 0);
  fpSelectClear(select);
  // A character stands for its story: every galley of it is unlocked and
  // selected, in line order.
  const std::vector<TextGalley*> story =
      group || node->kind != kVisText ? std::vector<TextGalley*>{} : selectStoryGalleysOf(page, node);
  // A story can run over several pages, so each galley is selected on the page of its first line;
  // one without lines falls back to the page passed in.
  for (TextGalley* galley : story) {
    selectSetLocked(&galley->node.obj, 0);
    if (int rc = fpSelectToggleObject(select, &galley->node.obj, galley->firstLine ? galley->firstLine->page : page))
      return rc;
  }
  if (story.empty())
    if (int rc = fpSelectToggleObject(select, node, page)) return rc;
  // Recorded after the change, unlike locking: undoSaveLocks is given the selection and not the
  // node, so the unlocked objects must be selected first.
  const int rc = undoSaveLocks(select, page, kUndoUnlock);
  if (rc == 0) fpPageSetModified(page);
  return rc;
}

int fpSelectUnlockAll(FPSelect* select, FPPage* page) {
  if (!select || !page) return trvSetError(kErrInvalidArgument, "Nothing to unlock");
  fpSelectClear(select);
  selectClearMarks(select);
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    // The state is read before it is reset, since it decides below whether the node gets selected.
    const bool locked = fpVisIsLocked(node);
    fpVisSetLocked(node, 0);
    if (!locked || !fpVisIsVisual(node)) continue;
    SelectItem* item = selectTopItemOf(select, node);
    // Selecting is a toggle, so a group must be toggled once only: with two locked paths in one
    // group, the first selects the group and the second finds it in a slot and is skipped.
    if (item && selectFindSlot(select, item) >= 0) continue;
    if (int rc = fpSelectToggleObject(select, node, page)) return rc;
  }
  fpPageSetModified(page);
  // Recorded as Unlock records what it unlocks, so that Undo locks them
  // again rather than taking back the step before.
  return selectsOnPage(select, page) ? undoSaveLocks(select, page, kUndoUnlock) : 0;
}
