// Hiding and showing taken back.
#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page_state.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_page_internal.h"

namespace {

// Sets the hidden flag of every node the record's copies stand for, each
// node shown again also selected; the changed rectangle is their union.
int setHidden(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info, int hidden) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  info->page = record->page;
  for (SelectItem* copy = record->items; copy; copy = copy->next) {
    selectForEachLeaf(copy, [&](SelectItem* leaf) {
      if (!leaf->node) return;
      selectSetHidden(leaf->node, hidden);
      undoInfoJoin(info, selectNodeBox(leaf->node));
      if (!hidden) selectEnsure(select, page, leaf->node, nullptr);
    });
  }
  fpPageSetModified(page);
  return 0;
}

}  // namespace

int undoHide(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) { return setHidden(select, record, info, 0); }

int undoShowAll(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  return setHidden(select, record, info, 1);
}
