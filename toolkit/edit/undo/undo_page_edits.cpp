/*
 * Records page resizes and page placements through the selection: the affected nodes are selected
 * first, because the savers copy what is selected. A resize does this inside a group of its own,
 * after the page boxes are saved; a placement is saved as a single record.
 */
#include "edit/select/select.h"
#include "edit/select/select_items_internal.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_page_edits_internal.h"

namespace {

int recordContent(FPSelect* select, FPPage* page, VisObj* const* nodes, int32_t count, const FPMatrix* matrix,
                  float widthScale) {
  if (int rc = fpSelectUndoSaveResizePage(select, &page->index, 1)) return rc;
  // Nodes selected earlier would otherwise be copied into the record too.
  fpSelectClear(select);
  for (int32_t i = 0; i < count; ++i)
    if (int rc = addSingleVis(select, page, nodes[i], nullptr)) return rc;
  return fpSelectUndoSaveSelection(select, matrix, kUndoResizeContent, page->index, "resize page/s", widthScale);
}

}  // namespace

int undoRecordPageResize(FPSelect* select, FPPage* page, VisObj* const* nodes, int32_t count, const FPMatrix* matrix,
                         float widthScale) {
  if (int rc = fpSelectUndoBegin(select, "Resize Page/s")) return rc;
  // The result is kept, not returned at once, because the temporary selection and the open group
  // must both be ended first.
  const int rc = recordContent(select, page, nodes, count, matrix, widthScale);
  fpSelectClear(select);
  fpSelectUndoEnd(select);
  return rc;
}

int undoRecordPlacement(FPSelect* select, FPPage* page, VisObj* before) {
  if (int rc = fpSelectAfterNode(select, page, before, 0, nullptr, nullptr)) return rc;
  return fpSelectUndoSavePaste(select, page, before, 1, kUndoPlacePdf);
}
