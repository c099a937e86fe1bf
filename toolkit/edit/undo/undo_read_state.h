#pragma once
// Pages back as read: a page whose every change has been undone is saved
// with its content as it stands, not written anew from its list. Each page
// notes the undo state its first change began from (fpPageSetModified);
// while the undo stack stands in that state again, and no change to it went
// unrecorded, its list draws what its content draws (fpPageIsEdited).
#include <cstdint>
#include <vector>

#include "edit/select/select_record.h"

// The undo state of the stack on top: its top record's number, or its
// floor when empty.
uint32_t undoStep(const FPSelect* select);

// The document model's question (an EditStepKind): a change made now lays
// out anew what a page draws while an UndoSameDrawing is held; it is
// recorded inside an open group not suspended, and during an undo or redo
// step, `*step` then being the state the step began from; else it is not.
int undoEditStep(const FPSelect* select, uint32_t* step);

// After an undo or redo step that failed part way: every modified page
// holds changes no step takes back.
void undoStepFailed(FPSelect* select);

// After an edit closed or dropped with nothing recorded since `from`: the
// pages it changed keep those changes unrecorded.
void undoMarkUnrecorded(FPSelect* select, uint32_t from);

// Whether the step so labelled only lays out a page's text anew, as the
// page draws it (text editing begun).
bool undoStepLaysOutOnly(const char* label);

// Held while a page's text is laid out anew as the page draws it (editing
// begun, or that undone or redone): a page as read before stays as read,
// now in the undo state the document stands in when it is let go.
class UndoSameDrawing {
 public:
  explicit UndoSameDrawing(FPSelect* select);
  ~UndoSameDrawing();
  UndoSameDrawing(const UndoSameDrawing&) = delete;
  UndoSameDrawing& operator=(const UndoSameDrawing&) = delete;

 private:
  FPSelect* select_;
  std::vector<int32_t> asRead_;  // indices of the loaded pages as read when it began
};

// Held while a paragraph is laid out with recording suspended (the
// justifier): what it changes, a soft hyphen put into the page too, the
// paragraph's snapshot and the re-flow undo runs take back, so inside an
// open group it is a recorded change, and a page whose every edit is undone
// is as read again.
class UndoSnapshotLayout {
 public:
  explicit UndoSnapshotLayout(FPSelect* select);
  ~UndoSnapshotLayout();
  UndoSnapshotLayout(const UndoSnapshotLayout&) = delete;
  UndoSnapshotLayout& operator=(const UndoSnapshotLayout&) = delete;

 private:
  FPSelect* select_;
};
