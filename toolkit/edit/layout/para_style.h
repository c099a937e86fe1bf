#pragma once
// Paragraph styles on paragraphs: giving a paragraph a style, and
// redefining a named style from the look of one paragraph.
#include "core/objects/dict.h"
#include "edit/layout/tline.h"

// The paragraph's end character takes `style` itself as its dictionary (a
// story without a paragraph end first gets one at its last line); the
// leading of the story's last two lines, when they share a galley, is set
// on the paragraph. 0 or the error code (error 19 "No paragraph" when the
// story has no character to end).
int fpTLSetParaStyle(TLine* line, FPDict* style);
// Makes the named style that the paragraph dictionary `para` inherits from
// look as the paragraph does: the style takes the paragraph's keys over
// its own, and the paragraphs of the story that held `para` hold the
// style. 0, or error 14 "Cannot redefine style" (the parent has no name of
// its own) or "Cannot locate style" (the document does not list it).
int fpTLRedefineStyle(TLine* line, FPDict* para);
