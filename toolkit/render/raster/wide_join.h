#pragma once
// The joins between neighbouring segments of a wide line.
#include "render/raster/wide_line.h"

// Joins the `previous` segment's quadrilateral to the `current` one's at
// the vertex (vx, vy). Round: the pen's disc, a polygon with its corners
// on the circle of half the width (render/raster/round_arc.h). Bevel: the polygon of the previous corners 2 and 3 and
// the current corners 0 and 1 (taken from the top, rows within a pixel
// from the left). Miter: the polygon reaching out to where the
// quadrilaterals' outer sides meet, unless the miter is longer than the
// miter limit times the pen, which makes a bevel; no join for segments
// whose sides run parallel. 0, or error 4.
int drawWideJoin(const WideQuad* current, const WideQuad* previous, RendStruct* context,
                 const WideLineParams* params, const FPColour* colour, float vx, float vy);
