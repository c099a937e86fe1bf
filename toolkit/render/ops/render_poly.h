#pragma once
// The polygon operations of the render operations table.
#include "render/context/rend_struct.h"

// Slot 6: draws the points as open polylines, one a contour, leaving out
// the points added only to close a subpath for filling. Error 15 "render
// offscreen is NULL" without a band buffer.
int drawPoly(RendStruct* context, RasterPoint* points, int count, const FPColour* colour);

// Slot 7: fills the points: a rectangular path through the rectangle
// filler, a horizontal line as one span, any other polygon through the scan
// converter. Unless a cell is drawn or the node is a clipping path, a node
// outside the page's crop box draws nothing. Error 15 "render offscreen is
// NULL" without a band buffer, or 4 "fillPoly3".
int fillPoly(RendStruct* context, RasterPoint* points, int count, const FPColour* colour, int wide);
