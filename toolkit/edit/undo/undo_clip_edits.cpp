// Paths turned into clipping paths, or back, taken back.
#include "core/base/error_status.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/select/select.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_page_internal.h"

namespace {

// The GSave and GRestore the conversion put around the new clip group:
// before the clip path, and after the last node moved behind it.
void unlinkNewLevels(FPPage* page, FPUndoRecord* record) {
  // The clip path is the last item and the members come before it. For items A, B, clip, the GSave
  // is looked for just before the clip and the GRestore just after B; a clip alone has both as its
  // own neighbours.
  SelectItem* clip = record->items;
  SelectItem* lastMember = nullptr;
  while (clip && clip->next) {
    lastMember = clip;
    clip = clip->next;
  }
  if (!clip) return;
  VisObj* save = clip->node->prev;
  VisObj* restore = (lastMember ? lastMember->node : clip->node)->next;
  if (restore && restore->kind == kVisGRestore) fpPageUnlinkVisOnly(page, restore);
  if (save && save->kind == kVisGSave) fpPageUnlinkVisOnly(page, save);
}

}  // namespace

int undoClipConversion(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  info->page = record->page;
  // Must precede the moves below, which change the neighbours by which the two nodes are found.
  if (record->kind == kUndoToClipMask) unlinkNewLevels(page, record);
  for (SelectItem* copy = record->items; copy; copy = copy->next) {
    undoRestorePaint(page, copy);
    undoMoveAfter(page, copy->node, copy->nodeBefore);
    if (record->kind == kUndoToClipMask) undoInfoJoin(info, selectNodeBox(copy->node));
  }
  // Moving nodes changes which clip encloses them, so the parents are set anew over the whole
  // list.
  fpVisSetClipParents(page->listHead.next, nullptr);
  if (record->kind == kUndoFromClipMask) info->changedRect = page->cropBox;
  fpPageSetModified(page);
  return 0;
}

int undoDeleteClipMask(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  fpSelectClear(select);
  VisObj* clip = record->node;
  fpPageInsertVisAfter(page, record->nodeBefore, clip);
  // The payload of this record is the clip parent node itself, not an allocated block.
  clip->clipParent = static_cast<VisObj*>(record->payload);
  fpVisSetClipParents(page->listHead.next, nullptr);
  info->page = record->page;
  // Taken once the clip is linked again, since the box spans the nodes from it to the end of its
  // group.
  fpVisRunBBox(&info->changedRect, clip, fpVisClipGroupEnd(clip));
  fpPageSetModified(page);
  return fpSelectBuildClipTree(page, select, page->listHead.next, record->page, 1);
}
