#pragma once
// What the undo handlers share: the loaded page of a record, the nodes of
// its list, and moving a node back.
#include <unordered_set>

#include "edit/undo/undo_record.h"

// The loaded page of the record; null with error 19 when it is not loaded.
FPPage* undoPageOf(const FPSelect* select, const FPUndoRecord* record);

// The nodes of the page's display list.
std::unordered_set<const VisObj*> undoListed(const FPPage* page);

// Unlinks `node` and links it again after `before`.
void undoMoveAfter(FPPage* page, VisObj* node, VisObj* before);
