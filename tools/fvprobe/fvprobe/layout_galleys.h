#pragma once
// The page's text as the `lines` sub-command prints it, shared with the
// sub-commands that edit that text.
#include "edit/layout/tline.h"

// Prints the lines of the galley starting at `first`,
// "<galley> <line> [x0 y0 x1 y1] size=<pt> <text>".
void probePrintGalleyLines(int galley, TLine* first);
