// Fill, stroke and line width of the selected objects.
#include <unordered_set>
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "doc/content/vis_paint.h"
#include "doc/page/page_state.h"
#include "edit/graphic/edit_group_internal.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo_record.h"
#include "edit/undo/undo_savers_internal.h"

namespace {

// One edit passed down to each node. Only the two colour kinds read `colour`, which stays the
// caller's, and only the line width kind reads `width`; the others pass null or 0.
struct PaintEdit {
  int kind;
  const FPColour* colour;
  float width;
};

// Stroke and line width edits leave a mask's gradient in place; only a new flat fill or no fill
// makes it pointless.
bool removesGradient(int kind) { return kind == kUndoFillColour || kind == kUndoRemoveFill; }

// The clip-group item standing for `mask` gives its slot and the head of the
// item list to a new plain item of the mask, and is freed with its members.
int plainMaskItem(FPSelect* select, FPPage* page, VisObj* mask) {
  // A mask with no clip-group item needs no change to the selection, which counts as success.
  SelectItem* group = selectTopItemOf(select, mask);
  if (!group || group->kind != kSelectItemClipGroup) return 0;
  if (!group->firstChild || group->firstChild->node != mask)
    return trvSetError(kErrUnexpectedFormat, "No visual object in gradient fill tree");
  // The new item is made before the old one is touched, so a failed allocation leaves the group
  // selected as it was.
  SelectItem* plain = selectNewItem(page, mask, "fpSelectChangeFillColour");
  if (!plain) return trvGetError();
  // The slot has to be looked up while the group still exists, since it is freed two steps later.
  const int32_t slot = selectFindSlot(select, group);
  selectListUnlink(select, group);
  selectFreeItem(group);
  selectListPush(select, plain);
  // Reusing the slot keeps the object's place in the selection order; a group found in no slot has
  // its replacement appended.
  if (slot >= 0) {
    selectSetSlot(select, slot, plain);
    return 0;
  }
  return selectAppend(select, plain);
}

void paintNode(FPPage* page, VisObj* node, const PaintEdit& edit) {
  switch (edit.kind) {
    case kUndoFillColour: fpVisSetFillColour(page, node, edit.colour, 1); break;
    case kUndoStrokeColour: fpVisSetStrokeColour(page, node, edit.colour); break;
    case kUndoRemoveFill: fpVisRemoveFill(node); break;
    case kUndoRemoveStroke: fpVisRemoveStroke(node); break;
    default:
      // A width is set only on nodes that paint something, and the same value is given for both
      // width arguments.
      if (fpVisHasFill(node) || fpVisHasStroke(node)) fpVisSetLineWidth(page, node, edit.width, edit.width);
      break;
  }
}

// Paints every visual node once; a clipping mask's gradient members are
// passed over, and leave the page when the mask now paints a flat fill.
int paintNodes(FPSelect* select, FPPage* page, const std::vector<VisObj*>& nodes, const PaintEdit& edit) {
  // Nodes already dealt with as part of a mask's gradient; they can turn up later in `nodes` and
  // must not be painted themselves.
  std::unordered_set<const VisObj*> passed;
  for (VisObj* node : nodes) {
    if (!fpVisIsVisual(node) || passed.count(node)) continue;
    // The end of the run is found before painting, while the gradient is still in place. It is
    // null for an ordinary node, and then the loop below does nothing.
    VisObj* end = selectIsClippingMask(node) ? selectGradientRunEnd(node) : nullptr;
    for (VisObj* member = node->next; end && member != end->next; member = member->next) passed.insert(member);
    paintNode(page, node, edit);
    if (!end || !removesGradient(edit.kind)) continue;
    // The mask itself stays on the page: only the nodes after it, up to and including `end`, are
    // taken out. The selection item is then rebuilt, because its group still lists those members.
    fpPageUnlinkVisRange(page, node, end->next);
    if (int rc = plainMaskItem(select, page, node)) return rc;
  }
  return 0;
}

// The order here matters: check the page and selection, open the undo group, save the old paint,
// then paint. Once the group has begun, each way out goes through fail or finish.
int paintSelection(FPSelect* select, int32_t pageIndex, const PaintEdit& edit, EditGroup group) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  // Any answer but 1 ends the call with 0 before an undo group is opened, so no empty group is
  // left behind.
  if (fpSelectHasText(select, pageIndex) != 1) return 0;
  if (int rc = group.begin()) return rc;
  const std::vector<VisObj*> nodes = selectItemOrderNodes(select, page);
  const auto count = static_cast<int32_t>(nodes.size());
  // The old paint must be recorded first, since painting overwrites it and may unlink gradient
  // nodes.
  if (int rc = undoSavePaint(select, page, nodes.data(), count, edit.kind)) return group.fail(rc);
  const int rc = paintNodes(select, page, nodes, edit);
  // The page is marked even when painting stopped with an error, because earlier nodes may already
  // have changed.
  fpPageSetModified(page);
  return group.finish(rc);
}

}  // namespace

int fpSelectSetFillColour(FPSelect* select, const FPColour* colour, int32_t pageIndex, int closeGroup) {
  if (!colour) return trvSetError(kErrInvalidArgument, "No colour");
  // Fill edits pass true for opening and let the caller decide on closing, while stroke edits do
  // the reverse. A fill call followed by a stroke call can therefore share one undo group.
  return paintSelection(select, pageIndex, {kUndoFillColour, colour, 0},
                        EditGroup(select, "change colour", true, closeGroup != 0));
}

int fpSelectSetStrokeColour(FPSelect* select, const FPColour* colour, int32_t pageIndex, int openGroup) {
  if (!colour) return trvSetError(kErrInvalidArgument, "No colour");
  return paintSelection(select, pageIndex, {kUndoStrokeColour, colour, 0},
                        EditGroup(select, "stroke colour", openGroup != 0, true));
}

int fpSelectRemoveFill(FPSelect* select, int32_t pageIndex, int closeGroup) {
  return paintSelection(select, pageIndex, {kUndoRemoveFill, nullptr, 0},
                        EditGroup(select, "change colour", true, closeGroup != 0));
}

int fpSelectRemoveStroke(FPSelect* select, int32_t pageIndex, int openGroup) {
  return paintSelection(select, pageIndex, {kUndoRemoveStroke, nullptr, 0},
                        EditGroup(select, "remove stroke", openGroup != 0, true));
}

int fpSelectSetLineWidth(FPSelect* select, float width, int32_t pageIndex) {
  // A width edit stands alone, so its group is both opened and closed here.
  return paintSelection(select, pageIndex, {kUndoLineWidth, nullptr, width},
                        EditGroup(select, "change line width", true, true));
}
