#pragma once
// Paragraph styles on paragraphs: giving a paragraph a style (a named
// style is redefined from a paragraph in edit/format/style_redefine.h).
#include "core/objects/dict.h"
#include "edit/layout/tline.h"

// The paragraph's end character takes `style` itself as its dictionary (a
// story without a paragraph end first gets one at its last line); the
// leading of the story's last two lines, when they share a galley, is set
// on the paragraph. 0 or the error code (error 19 "No paragraph" when the
// story has no character to end).
int fpTLSetParaStyle(TLine* line, FPDict* style);
