#pragma once
// The display-list walker of one render: the page's list with its boxes and
// a copy of the render operations, walked once per band.
#include "render/context/rend_struct.h"

// A new walker (tag "Render", freed with renderFree) over `page` of
// `document` with a copy of `operations`. Null with error 4 "Render", or
// null without a document or a page.
Render* renderNew(FPDoc* document, FPPage* page, const RenderOps* operations);

// Takes the page's display list (reading the page's content on first use;
// what the read found goes to the walker's parse error) and its boxes, and
// puts the page's text decorations into the list. A read that left no
// list leaves the walker's list empty (a blank page). 0 (also for a page
// read only in part, which keeps its incomplete mark, and for a page whose
// read failed), or the error of the decorations.
int renderPrepare(Render* walker);

// Takes the decorations out of the list again and frees the walker; null is
// ignored.
void renderFree(Render* walker);
