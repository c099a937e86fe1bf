#pragma once
// Starting text editing on a page for the sub-commands that edit its text:
// the page's stories built from its analysed galleys, each paragraph ended
// by a paragraph end that holds a style of its first character's font, and
// alignment, indents, leading and space after derived from its lines.
#include <vector>

#include "edit/layout/tline.h"

struct FPDoc;
struct TRVPage;

// The first line of each story, in the order the galleys were built (a
// galley without paragraphs is a story without paragraph ends).
// 0 or the error code.
int probeBeginTextEdit(FPDoc* doc, TRVPage* layoutPage, std::vector<TLine*>* stories);
