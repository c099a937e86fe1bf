#pragma once
// Filling circles from integer row spans: the circles of circle path
// segments (from the shading builder) and the round joins of wide lines.
#include "render/context/rend_struct.h"

struct PathRasterState;

// Fills the circle of `radius` around (centreX, centreY), device units: for
// every k from 0 to n = radius x 0.70710677 (rounded), with w(k) =
// sqrt(radius^2 - k^2) rounded, the middle rows cy +- k from cx - w(k),
// 2 w(k) pixels long, and the cap rows cy + w(k) and cy - w(k) from cx - k,
// 2k pixels long (above, only the widest k of each row, and never k = n).
// Centre, n and w(k) are rounded by adding 0.5 and truncating. A radius
// with n below 1 draws nothing. Only the band's rows are worked out.
void fillCircle(RendStruct* context, float centreX, float centreY, float radius, const FPColour* colour);

// Fills the path's circle (its first circle segment, in page units) scaled
// by the context's horizontal scale (x and radius) and vertical scale (y).
// Returns 0.
int fillCirclePath(RendStruct* context, const PathRasterState* state, const FPColour* colour);
