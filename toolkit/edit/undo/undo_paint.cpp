// Colours, line widths and locks taken back: every saved node gets its
// paint (or lock) back, gradient runs a fill removed go back behind their
// masks, and the nodes are selected again.
#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "doc/content/vis_paint.h"
#include "doc/page/page_state.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_page_internal.h"

namespace {

// The low four bits of a text node's render mode, the part a paint undo may change.
constexpr uint8_t kRenderModeBits = 0x0F;

}  // namespace

void undoRestorePaint(FPPage* page, const SelectItem* copy) {
  // savedPaintCode means the paint code for a path and the render mode for text, so the node's
  // kind decides where it goes. Nodes of other kinds are left untouched.
  VisObj* node = copy->node;
  if (node->kind == kVisPath) {
    fpVisPath(node)->paintCode = copy->savedPaintCode;
  } else if (node->kind == kVisText) {
    VisText* text = fpVisText(node);
    // The upper bits keep their present value and only the mode is taken from the copy: a current
    // 0x12 with a saved 0x01 gives 0x11.
    text->renderMode = static_cast<uint8_t>((text->renderMode & ~kRenderModeBits) | (copy->savedPaintCode & kRenderModeBits));
  } else {
    return;
  }
  fpVisPutFillColour(node, &copy->savedFill);
  fpVisPutStrokeColour(node, &copy->savedStroke);
  fpVisSetLineWidth(page, node, copy->savedLineWidth, copy->savedSetLineWidth);
  markFormsModified(node);
}

namespace {

// The gradient members a fill took off the page, back in their places.
bool restoreRuns(FPPage* page, SelectItem* runs) {
  // Members go back in chain order, so one whose nodeBefore is an earlier member finds it already
  // linked.
  for (SelectItem* member = runs; member; member = member->next) {
    fpPageInsertVisAfter(page, member->nodeBefore, member->node);
    member->node->clipParent = member->savedClipParent;
  }
  // Tells undoPaint whether the display list changed and the clip tree has to be rebuilt.
  return runs != nullptr;
}

void reselect(FPSelect* select, FPPage* page, FPUndoRecord* record, FPUndoInfo* info) {
  for (SelectItem* copy = record->items; copy; copy = copy->next)
    selectForEachLeaf(copy, [&](SelectItem* leaf) {
      if (leaf->node && fpVisIsVisual(leaf->node)) selectEnsure(select, page, leaf->node, nullptr);
    });
  info->page = record->page;
  // The box covers the whole selection on the page. Without one, changedRect keeps its earlier
  // value.
  if (const FPRect* box = fpSelectGetBBox(select, record->page)) info->changedRect = *box;
}

}  // namespace

int undoPaint(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  // Starts from an empty selection, so that the box reselect reads covers just the record's nodes.
  fpSelectClear(select);
  for (SelectItem* copy = record->items; copy; copy = copy->next) undoRestorePaint(page, copy);
  if (restoreRuns(page, static_cast<SelectItem*>(record->payload))) {
    // Paint alone doesn't alter the list, so the tree is rebuilt only when runs were relinked, and
    // before the nodes are selected again.
    if (int rc = fpSelectBuildClipTree(page, select, page->listHead.next, record->page, 1)) return rc;
  }
  reselect(select, page, record, info);
  fpPageSetModified(page);
  return 0;
}

int undoLocks(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  info->page = record->page;
  // Undoing an unlock locks the nodes again; the other case unlocks them.
  const int locked = record->kind == kUndoUnlock;
  for (SelectItem* copy = record->items; copy; copy = copy->next)
    selectForEachLeaf(copy, [&](SelectItem* leaf) {
      if (!leaf->node) return;
      selectSetLocked(leaf->node, locked);
      undoInfoJoin(info, selectNodeBox(leaf->node));
    });
  // Nodes locked again must not stay selected. Undoing a lock leaves the selection alone.
  if (locked) fpSelectClear(select);
  fpPageSetModified(page);
  return 0;
}
