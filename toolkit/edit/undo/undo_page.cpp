/*
 * Undo handlers draw on these helpers to find a record's loaded page, to gather the nodes its
 * display list holds, and to relink a node at its old place.
 */
#include "doc/content/vis_list.h"
#include "edit/select/select_items_internal.h"
#include "edit/undo/undo_page_internal.h"

FPPage* undoPageOf(const FPSelect* select, const FPUndoRecord* record) { return selectPage(select, record->page); }

std::unordered_set<const VisObj*> undoListed(const FPPage* page) {
  std::unordered_set<const VisObj*> listed;
  for (const VisObj* node = page->listHead.next; node; node = node->next) listed.insert(node);
  return listed;
}

void undoMoveAfter(FPPage* page, VisObj* node, VisObj* before) {
  fpPageUnlinkVisOnly(page, node);
  fpPageInsertVisAfter(page, before, node);
}
