/*
 * Stores the switch as 0 or 1; a null document reads as off.
 */
#include "edit/undo/text_undo_switch.h"

void fpDocSetTextUndoOff(FPDoc* doc, int off) {
  if (doc) doc->textUndoOff = off ? 1 : 0;
}

int fpDocTextUndoOn(const FPDoc* doc) { return doc && doc->textUndoOff == 0 ? 1 : 0; }
