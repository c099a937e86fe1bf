#pragma once
// A page's text layer as it stands: the order of its display list, its
// nodes (a text node whole, with its glyphs, decorations and property
// dictionary; any other its header), its galleys and their lines. Taken
// before a step changes the page and cut down afterwards to what the step
// changed, it puts that back exactly: redo's record of a text edit undone.
#include "core/geometry/geometry_types.h"
#include "doc/page/page_record.h"

struct TLTextState;

// The page's state now; null with error 4 when memory runs out.
TLTextState* tlTextStateTake(FPPage* page);
// The same for a step about to change the page: its nodes are those of the
// page's copy kept since the last step on it (only the ones that differ
// from the page copied again), and cut down at the step's end to the ones
// it changed without a copy of every node.
TLTextState* tlTextStateTakeForStep(FPPage* page);
// Drops what equals the page now; the galleys are kept whole.
void tlTextStateKeepChanged(TLTextState* state);
// Puts the state back into its page and gives the area of its galleys.
int tlTextStatePut(const TLTextState* state, FPRect* area);
FPPage* tlTextStatePage(const TLTextState* state);
void tlTextStateFree(TLTextState* state);
