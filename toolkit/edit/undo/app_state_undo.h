#pragma once
// A state the application keeps outside the page's content (a sticky
// note's text and look, say) recorded on the undo stack with the
// application's own handlers: undoing the record puts the state back, and
// what redoes it is a record of the state that the undo replaced.
#include <cstdint>

#include "edit/undo/undo_record.h"

struct FPUndoAppOps {
  // Puts the recorded state back: 0 or the error (with the error status set).
  int (*restore)(void* state, FPUndoInfo* info);
  // A new record of the same thing's state as it is now; null when none can
  // be made (the error status says why).
  void* (*capture)(const void* state);
  void (*release)(void* state);
};

// Pushes a record of `state` (the state before an edit) named `label` (a
// static text) for page `page`. The record owns `state` from then on: it
// is released with the record, or at once on failure. 0 or error 4.
int fpSelectUndoSaveAppState(FPSelect* select, const char* label, int32_t page, const FPUndoAppOps* ops, void* state);
// The state of the newest undo record when it is one of `ops`' (a later
// edit may then fold into it), else null.
void* fpSelectUndoTopAppState(const FPSelect* select, const FPUndoAppOps* ops);
