#pragma once
// Undoing one record by its kind, into the info of the step.
#include "edit/undo/undo_record.h"

// A graphic record; a kind without an undo is released without effect.
int undoGraphicRecord(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
// A text-layout record.
int undoTextLayoutRecord(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);

// By family, each called by undoGraphicRecord for its kinds.
int undoTransform(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
int undoHide(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
int undoShowAll(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
int undoGroup(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
int undoUngroup(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
int undoOrder(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
int undoDelete(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
int undoPaste(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
int undoInsertImage(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
int undoAddObject(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
int undoRotatePages(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
int undoResizePages(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
int undoPageContent(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
// Kinds 17 to 20 and 45.
int undoPaint(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
// Puts back what undoKeepPaint saved of a path or text: paint code (render
// mode), colours and line widths.
void undoRestorePaint(FPPage* page, const SelectItem* copy);
// Kinds 23 and 24.
int undoLocks(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
// Kind 16.
int undoDeleteClipMask(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
// Kinds 13 and 14.
int undoClipConversion(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
// Kinds 36 to 38: the node back after the node it followed, with its clip
// parent; `first` sets the info's page and rectangle, later ones join it.
int undoNodeBack(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info, bool first);

// Kind 48: the application's state put back; its inverse (for redo) and
// what the record holds released.
int undoAppState(FPUndoRecord* record, FPUndoInfo* info);
int inverseAppState(FPSelect* select, const FPUndoRecord* record);
void undoReleaseAppState(FPUndoRecord* record);

// One record, or a run of clip-member records with what lies under them,
// into `info`; `inGroup` when a group's loop (fpTLUndoGroup) hands it over.
int undoSingle(FPSelect* select, FPUndoInfo* info, bool inGroup);
// Kind 0x8013: each node's character spacings back.
int undoSpacing(FPUndoRecord* record, FPUndoInfo* info);
// Kind 0x801E: the font's program, encoding and widths back; the whole
// page redrawn.
int undoFontUnEmbed(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
