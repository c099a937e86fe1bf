#pragma once
// The steps of installing decorations, on the page's current run.
#include "doc/page/page_record.h"
#include "edit/decor/text_decoration.h"

// The lines of the current run, which ends before `end`, from the run's
// glyph-weighted average size.
int emitRunDecorations(FPPage* page, VisObj* end);
// The line of one slot of the current run for size `size`: a path node
// per baseline of its visible characters (an invisible one ends the run
// without lines).
int buildDecorationPath(FPPage* page, TextEditRecord* record, int slot, float size, VisObj* end);
