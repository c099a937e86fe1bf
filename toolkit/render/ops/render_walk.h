#pragma once
// The display-list walk: for every band the page's list is walked from its
// first node to its last and each drawable node goes to its render
// operation.
#include "render/context/rend_struct.h"

// One band: starts it (slot 0), prepares the page, starts the progress at
// band 1, walks the list unless the render was cancelled, and ends the band
// (slot 8). 0 or the first error.
int renderBand(RendStruct* context, Render* walker);

// 1 when renders leave the node out as an excluded one: excluded on its
// page, or one of the nodes the request passes over.
int renderPassesOver(const RendStruct* context, const VisObj* node);

// Walks `walker`'s list with `operations`. Nodes that are excluded (as
// renderPassesOver says) or hidden are passed over; text goes to the text drawing, paths to slot 2,
// saves and restores to slots 3 and 4, images (and their merged strips) to
// slot 5; a form's start clips to its box and starts its transparency group,
// its end composites the group (paint_group.h); other kinds draw nothing. A node whose kind cannot be drawn yet is
// counted (see render_undrawn.h) and the walk goes on. Without `outline` a
// cancel of the progress record stops the walk (status 0, the context's
// cancelled flag set). 0, or the first error of an operation.
int renderDisplayList(RendStruct* context, Render* walker, const RenderOps* operations, VisObj* textNode,
                      FPFont* font, int outline);

// 1 when a text matrix reads upright on the page turned clockwise by
// `rotation` quarter turns, as the page is shown: b and c of the turned
// matrix within 0.0001 of 0, a and d above 0.
int renderTextIsUpright(const FPMatrix* textMatrix, int rotation);
