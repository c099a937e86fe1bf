#pragma once
// The undo machinery's side of redo: the two stacks exchanged, so that
// the undo stack's primitives and savers serve either, and the inverse of
// each record saved on the other stack before the record is undone.
#include "edit/undo/undo_record.h"

// Exchanges the undo and redo stacks for its lifetime.
class UndoStackSwap {
 public:
  explicit UndoStackSwap(FPSelect* select);
  ~UndoStackSwap();
  UndoStackSwap(const UndoStackSwap&) = delete;
  UndoStackSwap& operator=(const UndoStackSwap&) = delete;

 private:
  FPSelect* select_;
};

// Runs one undo step of the stack on top (the undo stack, or the redo
// stack while exchanged), recording its inverse group on the other.
FPUndoInfo* undoReplayStep(FPSelect* select, FPUndoInfo* (*takeBack)(FPSelect*));

// One undo step of the stack on top (fpSelectUndo's, without settling the
// pages it leaves as read).
FPUndoInfo* undoTakeBackStep(FPSelect* select);

// An undo (`redo` false) or redo step begun from the undo stack's state,
// after which the pages it leaves as read are settled (undo_read_state.h).
FPUndoInfo* undoSettledStep(FPSelect* select, bool redo);

// Runs `step` with recording suspended and gives its rectangles in the
// page's upright view space.
FPUndoInfo* undoStepUpright(FPSelect* select, FPUndoInfo* (*step)(FPSelect*));

// Saves the inverse of `record`, about to be undone, on the other stack;
// a kind without one marks the step's inverse lost. Nothing outside a
// replayed step.
void undoSaveInverse(FPSelect* select, const FPUndoRecord* record);
// Marks the running step's inverse lost (a record undone without one).
void undoInverseLost(FPSelect* select);

// Before a text-layout record of a replayed step is undone: its page's text
// layer kept on the other stack, once a page and step (a font's embedding
// has none: the inverse is lost).
void undoSaveTextInverse(FPSelect* select, const FPUndoRecord* record);
// At the step's end, with the other stack on top: each page the step kept
// cut down to what the step changed.
void undoTrimTextInverses(FPSelect* select);
// Whether the record puts back a page's text as it stood before its whole
// step (fpTLUndoAroundTextStep).
bool undoPutsWholeStepBack(const FPUndoRecord* record);
// What a text-state record holds outside the undo chain, freed.
void undoReleaseTextState(FPUndoRecord* record);
