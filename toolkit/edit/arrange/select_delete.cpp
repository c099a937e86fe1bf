// Deleting the selected objects.
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/arrange/select_arrange.h"
#include "edit/graphic/edit_group_internal.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo.h"

namespace {

// Unlinks every node the item stands for; the area to redraw grows by
// their boxes, or becomes the crop box once a clipping path goes.
void unlinkItem(FPPage* page, SelectItem* item, FPRect* area, bool* first, bool* wholePage) {
  // Each leaf of a group is unlinked on its own; one without a node is passed over and adds
  // nothing to the area.
  selectForEachLeaf(item, [&](SelectItem* leaf) {
    VisObj* node = leaf->node;
    if (!node) return;
    markFormsModified(node);
    if (selectIsClipPath(node)) *wholePage = true;
    const FPRect box = selectNodeBox(node);
    // The first box replaces the area, which starts as zeros and so never enters the union. A box
    // from 100 to 200 followed by one from 150 to 300 gives 100 to 300.
    if (*first) {
      *area = box;
    } else {
      fpRectUnion(area, area, &box);
    }
    *first = false;
    fpPageUnlinkVis(page, node);
  });
}

}  // namespace

int fpSelectDelete(FPSelect* select, int32_t pageIndex, const char* label, FPRect* out, int* deleted) {
  // Cleared before anything can fail; an empty selection returns 0 and leaves it at 0, so the
  // caller can tell that case from a real deletion.
  if (deleted) *deleted = 0;
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  bool any = false;
  selectForEachSelected(select, page, [&](SelectItem*) { any = true; });
  if (!any) return 0;
  EditGroup group(select, label, true, true);
  if (int rc = group.begin()) return rc;
  // The record is made while the nodes are still in the page and selected; if it fails, nothing
  // has been unlinked yet.
  if (int rc = fpSelectUndoSaveSelection(select, nullptr, kUndoDelete, pageIndex, label, 1.0f)) return group.fail(rc);
  FPRect area = {};
  bool first = true, wholePage = false;
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; i < selectSlotCount(select); ++i) {
    if (!slots[i] || slots[i]->page != page) continue;
    unlinkItem(page, slots[i], &area, &first, &wholePage);
    selectRemoveItem(select, i, 1);
    // The array is fetched again because the removal may have changed it.
    slots = selectSlots(select);
  }
  if (out) *out = wholePage ? page->cropBox : area;
  if (deleted) *deleted = 1;
  fpPageSetModified(page);
  return group.finish(0);
}
