#pragma once
// Building the result of an undo step.
#include "edit/undo/undo_record.h"

// A zero-filled info (tag "fpSelectUndo:FPUndoInfo") without a page; null
// with error 4.
FPUndoInfo* undoInfoNew();

// Joins `rect` (normalised) to the changed rectangle, which it sets when
// the rectangle is still all zero.
void undoInfoJoin(FPUndoInfo* info, const FPRect& rect);

// Sets the page when the info has none yet.
void undoInfoTakePage(FPUndoInfo* info, int32_t page);

// Takes what a record's undo found into the group's info: rectangles
// united (null ones passed over), the page when it has none, the page list
// appended (`from` then owns none). 0, or error 4.
int undoInfoMerge(FPUndoInfo* into, FPUndoInfo* from);

// Hands over a heap page list, which the info owns from now on after any it
// held (on error 4 the list is freed); pages changed and whole page set.
int undoInfoAddPages(FPUndoInfo* info, int32_t* pages, int32_t count);
