#pragma once
// Undo and redo of sticky-note changes: a note's state before a change
// (its text, title, author, colour, icon, and where its icon and window
// stand) kept on the document's undo stack, with handlers that find the
// note again (its page shown first) and put the state back; the redo keeps
// the state that the undo replaced.
#include <cstdint>
#include <string>

#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"
#include "edit/undo/app_state_undo.h"

class NoteWidgetList;

// What an undo step of a note undoes; its label is the step's name.
enum NoteChange : int { kNoteChangeText, kNoteChangeProperties, kNoteChangeMove, kNoteChangeWindow };
const char* noteChangeLabel(NoteChange change);

struct NoteUndoState {
  NoteWidgetList* list;
  int32_t page;
  FPObj annot;  // the note's annotation, as the page's notes read it
  NoteChange change;  // later typing into a note folds into a step of its text
  std::u16string contents, title, author;
  float colour[3];
  std::string iconName;
  // The icon's top left corner and the window's (upright page space), the
  // window's size in pixels.
  FPPoint iconCorner, popupCorner;
  int popupWidth, popupHeight;
};

extern const FPUndoAppOps kNoteUndoOps;
void releaseNoteUndoState(void* state);
// Pushes `state` (owned from then on; nothing for null) as one undo step
// named after its change.
void pushNoteUndo(FPDoc* doc, NoteUndoState* state);
