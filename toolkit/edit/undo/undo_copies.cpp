/*
 * Fills records with copies of selection items or single nodes, and notes in each copy what its
 * node was like before an edit. UndoCopies keeps a pointer to the last link of a chain, so its add
 * methods append in call order. Each new copy passes through the `extras` callback, where
 * undoKeepPlace or undoKeepPaint can store the node's position or paint. Both must therefore run
 * before the edit changes the node.
 */
#include "edit/undo/undo_copies_internal.h"

#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "doc/content/vis_paint.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"

void undoKeepPlace(SelectItem* copy) {
  if (!copy->node) return;
  copy->nodeBefore = copy->node->prev;
  copy->savedSeqNo = copy->node->seqNo;
  copy->savedClipParent = copy->node->clipParent;
}

void undoKeepPaint(SelectItem* copy) {
  undoKeepPlace(copy);
  VisObj* node = copy->node;
  if (!node || (node->kind != kVisPath && node->kind != kVisText)) return;
  copy->savedPaintCode = node->kind == kVisPath ? fpVisPath(node)->paintCode : fpVisText(node)->renderMode;
  copy->savedFill = *fpVisGetFillColour(node);
  copy->savedStroke = *fpVisGetStrokeColour(node);
  copy->savedLineWidth = fpVisGetLineWidth(node);
  // Text has no separate flag here, so its line width is stored a second time and the field is
  // filled for both kinds.
  copy->savedSetLineWidth = node->kind == kVisPath ? fpVisPath(node)->setLineWidth : copy->savedLineWidth;
}

// Walks to the end of an existing chain first, so several UndoCopies built in turn on one head
// extend the chain rather than overwrite it.
UndoCopies::UndoCopies(FPSelect* select, SelectItem** head) : select_(select), tail_(head) {
  while (*tail_) tail_ = &(*tail_)->next;
}

SelectItem* UndoCopies::add(const SelectItem* item, void (*extras)(SelectItem*)) {
  SelectItem* copy = selectCopyTree(item, select_->undoChain, [&](SelectItem* made) {
    if (extras) extras(made);
  });
  if (!copy) return nullptr;
  *tail_ = copy;
  tail_ = &copy->next;
  return copy;
}

int UndoCopies::addNode(FPPage* page, VisObj* node, void (*extras)(SelectItem*)) {
  if (!node) return 0;
  // A temporary item on the stack is enough, because add() links the copy made from it and not the
  // item itself.
  SelectItem item = {};
  item.node = node;
  item.page = page;
  return add(&item, extras) ? 0 : trvGetError();
}

int UndoCopies::addSaveLevels(FPPage* page, VisObj* clip, void (*extras)(SelectItem*)) {
  if (int rc = addNode(page, selectClipSave(clip), extras)) return rc;
  return addNode(page, fpVisClipGroupEnd(clip), extras);
}
