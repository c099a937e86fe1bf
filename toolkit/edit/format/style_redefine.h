#pragma once
// A named paragraph style redefined from the look of one paragraph.
#include "core/objects/dict.h"
#include "edit/layout/tline.h"

// Makes the named style that the paragraph dictionary `para` inherits from
// look as the paragraph does: the style takes the paragraph's keys over
// its own, the paragraphs of the story that held `para` or the style (or
// a child of it) hold the style, and their characters in the style's old
// font and size take its new ones (unrecorded: the redefinition is no
// undo step). 0, or error 14 "Cannot redefine style" (the parent has no
// name of its own) or "Cannot locate style" (the document does not list
// it).
int fpTLRedefineStyle(TLine* line, FPDict* para);
