#pragma once
// Starting text editing on a page for the sub-commands that edit its text:
// the page's stories as begin-edit builds them from its analysed galleys.
#include <vector>

#include "edit/layout/tline.h"

struct FPDoc;
struct TRVPage;

// The first line of each story, in the order the galleys were built (a
// galley without paragraphs is a story without paragraph ends).
// 0 or the error code.
int probeBeginTextEdit(FPDoc* doc, TRVPage* layoutPage, std::vector<TLine*>* stories);
