#pragma once
// A page's rules under and through its text stay as they are drawn until
// the text they mark moves: lines about to move for the first time (a
// paragraph's first edit, the lines a re-flow moves down or up) take them
// as their decorations then, recorded for undo, and carry them along.
#include "edit/layout/tline.h"

// fpTLLinesDetectDecorations from `first` through `last` (null: the
// story's end) with its changes recorded; nothing while undo recording is
// suspended (an undo puts the page back by its own records). 0 or the error.
int tlLinesTakeRules(TLine* first, TLine* last);
