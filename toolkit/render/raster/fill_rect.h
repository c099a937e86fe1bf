#pragma once
// Filling an axis-aligned rectangle into the band: the fast path of
// polygon filling.
#include "render/context/rend_struct.h"

// Fills the rectangle spanned by the corners p[0], p[1] and p[3] (device
// units), each side rounded half away from zero. Unless a cell is drawn or
// the node being drawn is a clipping path, a rectangle outside the page's
// crop box draws nothing. With a rectangular clip (or into the clip map)
// the rectangle writer draws it, else one span a row over the same rows
// (the device rows above its bottom edge up to its top edge) of the band.
// A side that rounds to no row or column covers the row of its top edge or
// the column of its left edge.
void fillRect(RendStruct* context, const FPPoint* corners, const FPColour* colour);
