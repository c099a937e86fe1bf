#pragma once
// The line parameters of a path node as PostScript, for picture export.
#include <cstdio>

#include "doc/content/gstate.h"
#include "doc/content/vis_obj.h"

// Writes, in one write, a line for each of the node's flatness, line width,
// line join and line cap that differs from `written` ("%.3f setflat",
// "%.3f  setlinewidth", "%d setlinejoin", "%d setlinecap", numbers written
// the same in every locale), and stores the node's values in `written` (the
// flatness as a whole number). 0, or error 22 "Write failed" when the file
// takes fewer bytes; nothing for a null argument.
int fpVisWritePSLineState(FILE* file, GState* written, const VisObj* node);
