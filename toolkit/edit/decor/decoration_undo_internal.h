#pragma once
// Undoing a kUndoDecoration record: the character's decoration comes back
// as it was recorded; a character that had none loses the one it got.
#include "edit/undo/undo_record.h"

int undoDecoration(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
