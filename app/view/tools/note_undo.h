#pragma once
// Undo and redo of sticky-note changes: a note's state before a change
// (its text, title, author, colour and icon) kept on the document's undo
// stack, with handlers that find the note again (its page shown first) and
// put the state back; the redo keeps the state that the undo replaced.
#include <cstdint>
#include <string>

#include "core/objects/object.h"
#include "edit/undo/app_state_undo.h"

class NoteWidgetList;

struct NoteUndoState {
  NoteWidgetList* list;
  int32_t page;
  FPObj annot;  // the note's annotation, as the page's notes read it
  bool text;    // a change of the text: later typing into the note folds in
  std::u16string contents, title, author;
  float colour[3];
  std::string iconName;
};

extern const FPUndoAppOps kNoteUndoOps;
void releaseNoteUndoState(void* state);
// Pushes `state` (owned from then on; nothing for null) as one undo step,
// "note text" or "note properties".
void pushNoteUndo(FPDoc* doc, NoteUndoState* state);
