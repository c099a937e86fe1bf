#pragma once
// The paragraphs of a story built from a page's analysis, made editable
// as the sub-commands that re-flow or format them need.
#include "export/find/page_stories.h"

struct FPDoc;

// Ends each paragraph with a paragraph end holding a style of its first
// character's font and size, and derives the alignment, leading, indents
// and space after its lines show. 0 or the error code.
int probeStyleParagraphs(FPDoc* doc, const PageStory& story);
