// Bringing the selected objects to the front or sending them to the back,
// keeping their order among themselves.
#include <cstdlib>

#include "core/base/error_status.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/select/select_items_internal.h"
#include "edit/undo/undo.h"

namespace {

// Both directions share this path. The node array belongs to this function, so each exit after it
// is fetched has to free it.
int restack(FPSelect* select, int32_t pageIndex, int kind) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  int32_t count = 0;
  VisObj** nodes = fpSelectGetVisArray(select, page, &count, 1);
  if (!nodes) return trvGetError();
  // The order is saved before a node moves; if that fails, the list is still as it was.
  if (int rc = fpSelectUndoSaveZOrder(select, pageIndex, kind)) {
    std::free(nodes);
    return rc;
  }
  if (kind == kUndoBringToFront) {
    // Each node goes to the very front, so the last one moved ends up foremost: A, B, C stay A, B,
    // C.
    for (int32_t i = 0; i < count; ++i) fpPageBringVisToFront(page, nodes[i]);
  } else {
    // Sending to the back reverses the effect, hence the walk from the last node: C, B, A again
    // leaves A, B, C.
    for (int32_t i = count - 1; i >= 0; --i) fpPageSendVisToBack(page, nodes[i]);
  }
  std::free(nodes);
  // Moving nodes changes what stands before them, so clip parents are set again from the list's
  // first node.
  fpVisSetClipParents(page->listHead.next, nullptr);
  fpPageSetModified(page);
  return 0;
}

}  // namespace

int fpSelectBringToFront(FPSelect* select, int32_t pageIndex) { return restack(select, pageIndex, kUndoBringToFront); }

int fpSelectSendToBack(FPSelect* select, int32_t pageIndex) { return restack(select, pageIndex, kUndoSendToBack); }
