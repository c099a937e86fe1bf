// Changes of order taken back, and pastes and deletions: nodes go back
// where they stood, or leave the page again.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/content/form_xobject.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/query/select_query.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_page_internal.h"

namespace {

// Flattens the record's copies, groups included, into one list of leaves that have a node. The
// pointers still belong to the record and are valid only while it lives.
std::vector<SelectItem*> savedLeaves(FPUndoRecord* record) {
  std::vector<SelectItem*> leaves;
  for (SelectItem* copy = record->items; copy; copy = copy->next)
    selectForEachLeaf(copy, [&](SelectItem* leaf) {
      if (leaf->node) leaves.push_back(leaf);
    });
  return leaves;
}

// Works out the clip parents anew from the list order, so it has to run after the nodes are back
// in place.
void setClipParents(FPPage* page) { fpVisSetClipParents(page->listHead.next, nullptr); }

void takeSelectionBox(FPSelect* select, const FPUndoRecord* record, FPUndoInfo* info) {
  if (const FPRect* box = fpSelectGetBBox(select, record->page)) info->changedRect = *box;
}

// After a placement is taken back, the form that wrapped the placed nodes
// is left holding save levels at most: it goes too.
void dropEmptyForm(FPPage* page, VisObj* before) {
  VisObj* start = before ? before->next : nullptr;
  if (!start || start->kind != kVisFormStart) return;
  VisObj* end = fpFormFindEnd(start);
  if (!end) return;
  // A single visual node left inside is enough to keep the form.
  for (VisObj* node = start->next; node != end; node = node->next)
    if (fpVisIsVisual(node)) return;
  // Both bounds stay in the list: the nodes from the form's start to its end go, while `before`
  // and the node after the end remain.
  fpPageUnlinkVisRange(page, before, end->next);
}

}  // namespace

int undoOrder(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  info->page = record->page;
  std::vector<SelectItem*> leaves = savedLeaves(record);
  for (SelectItem* leaf : leaves)
    if (fpVisIsVisual(leaf->node)) selectEnsure(select, page, leaf->node, nullptr);
  // A node's saved predecessor may itself have moved, so the lower one must go back first. Suppose
  // B and C of A B C D went to the front, giving A D B C. Placing B after A and then C after B
  // restores A B C D; the reverse order would give A B D C.
  std::stable_sort(leaves.begin(), leaves.end(),
                   [](const SelectItem* a, const SelectItem* b) { return a->savedSeqNo < b->savedSeqNo; });
  // A leaf without a saved predecessor has no place to return to and stays where it is.
  for (SelectItem* leaf : leaves)
    if (leaf->nodeBefore) undoMoveAfter(page, leaf->node, leaf->nodeBefore);
  setClipParents(page);
  takeSelectionBox(select, record, info);
  fpPageSetModified(page);
  return 0;
}

int undoDelete(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  info->page = record->page;
  selectClearMarks(select);
  for (SelectItem* copy = record->items; copy; copy = copy->next) {
    // A group comes back as a live selected copy, and its nodes are relinked further down from the
    // selection's delete data. A single item goes through addSingleVis with its saved predecessor.
    if (selectIsGroup(copy)) {
      SelectItem* group = selectCopyTree(copy, nullptr, [](SelectItem*) {});
      if (!group) return trvGetError();
      selectListPush(select, group);
      if (int rc = selectAppend(select, group)) return rc;
    } else if (int rc = addSingleVis(select, page, copy->node, copy->nodeBefore)) {
      return rc;
    }
  }
  takeSelectionBox(select, record, info);
  int32_t count = 0;
  VisNodePair* pairs = fpSelectGetDeleteDataArray(select, page, &count);
  // Nodes already on the page are skipped below, since inserting a linked node again would break
  // the list.
  const auto listed = undoListed(page);
  for (int32_t i = 0; i < count; ++i)
    if (pairs[i].nodeBefore && !listed.count(pairs[i].node)) fpPageInsertVisAfter(page, pairs[i].nodeBefore, pairs[i].node);
  std::free(pairs);
  setClipParents(page);
  fpPageSetModified(page);
  return 0;
}

int undoPaste(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  info->page = record->page;
  // Boxes are gathered while the nodes are still on the page. Groups, and copies without a node,
  // use their recorded bounds.
  for (SelectItem* copy = record->items; copy; copy = copy->next)
    undoInfoJoin(info, selectIsGroup(copy) || !copy->node ? copy->bounds : selectNodeBox(copy->node));
  std::vector<SelectItem*> leaves = savedLeaves(record);
  for (SelectItem* leaf : leaves) {
    SelectItem* live = selectTopItemOf(select, leaf->node);
    // Several leaves can share one live group. The first of them removes it, and the others then
    // find no item and move on.
    if (!live) continue;
    if (int32_t slot = selectFindSlot(select, live); slot >= 0) selectEmptySlot(select, slot);
    selectListUnlink(select, live);
    selectFreeItem(live);
  }
  // This set tracks which nodes are still linked and shrinks with each removal, so a node that
  // already left with a gradient run is not unlinked twice.
  auto listed = undoListed(page);
  for (SelectItem* leaf : leaves) {
    VisObj* node = leaf->node;
    if (!listed.count(node)) continue;
    if (VisObj* end = selectIsClippingMask(node) ? selectGradientRunEnd(node) : nullptr) {
      for (VisObj* member = node->next; member != end->next; member = member->next) listed.erase(member);
      // The range lies strictly between its bounds: the run goes, while the mask stays linked for
      // the single unlink below.
      fpPageUnlinkVisRange(page, node, end->next);
    }
    fpPageUnlinkVis(page, node);
    listed.erase(node);
  }
  // The form can be tested only now, since the placed nodes would have counted as its visual
  // content.
  if (record->kind == kUndoPlacePdf) dropEmptyForm(page, record->nodeBefore);
  fpPageSetModified(page);
  return 0;
}
