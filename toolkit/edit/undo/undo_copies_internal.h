#pragma once
// The item copies a record holds: copies of selected items or of single
// nodes, appended to a chain of the undo chain, with what each keeps of
// its node.
#include "edit/undo/undo_record.h"

// What an undo copy keeps of its node's place: where it stood, its number
// and its clip parent.
void undoKeepPlace(SelectItem* copy);
// undoKeepPlace, and a path's or text's paint code (render mode), both
// colours and line widths.
void undoKeepPaint(SelectItem* copy);

// Appends copies of items (with their subtrees) to a chain of copies.
class UndoCopies {
 public:
  // The record's items.
  UndoCopies(FPSelect* select, FPUndoRecord* record) : UndoCopies(select, &record->items) {}
  // Any chain of copies headed at `*head`.
  UndoCopies(FPSelect* select, SelectItem** head);

  // The copy, or null with error 4.
  SelectItem* add(const SelectItem* item, void (*extras)(SelectItem*));

  // A copy of a node that no item stands for (a clipping path's save
  // levels, a gradient member). 0 (also for a null node), or error 4.
  int addNode(FPPage* page, VisObj* node, void (*extras)(SelectItem*));

  // The GSave before a clipping path and the GRestore closing its level.
  int addSaveLevels(FPPage* page, VisObj* clip, void (*extras)(SelectItem*));

 private:
  FPSelect* select_;
  SelectItem** tail_;
};
