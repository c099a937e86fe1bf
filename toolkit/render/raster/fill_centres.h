#pragma once
// Filling the pieces of wide strokes by pixel centres: a pixel is painted
// when its centre lies inside the piece's outline or on its right or lower
// edge (never on both sides of a pen), so that a
// stroke covers as many pixels as its area, where the whole-pixel polygon
// fill (fill_poly.h) makes level strokes a row too thick and slanted ones
// too thin. Device row y holds the pixels whose centres lie at y - 0.5,
// column x those at x + 0.5. Only the rows of the band being drawn are
// worked out.
#include "core/geometry/geometry_types.h"
#include "render/context/rend_struct.h"

// Fills the polygon of `count` points (device units, y upwards; the last
// point joined back to the first) by the nonzero rule. Fewer than 3 points
// draw nothing. Returns 0.
int fillPolyCentres(RendStruct* context, int count, const FPPoint* points, const FPColour* colour);

// Fills the disc of `radius` around (centreX, centreY), device units: the
// polygon with its corners on the circle that round caps are made of
// (render/raster/round_arc.h).
void fillDiscCentres(RendStruct* context, float centreX, float centreY, float radius, const FPColour* colour);

// Fills a dot: that disc, or the pixel holding (centreX, centreY) when the
// disc holds no pixel's centre (in any band), so that a dot of a thin pen
// is not lost.
void fillDotCentres(RendStruct* context, float centreX, float centreY, float radius, const FPColour* colour);
