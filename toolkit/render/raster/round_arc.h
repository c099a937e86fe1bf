#pragma once
// Round caps, joins and dots of wide pens: arcs of the pen's circle drawn
// as polygons whose corners lie on the circle, as other renderers draw
// them. Each quarter circle, a cubic, is halved until the inner control
// points of every piece lie within a pixel of the middle of its chord: the
// circle of a pen under four pixels is a square standing on a corner, one
// under eight an octagon. The pixels whose centres such a polygon holds
// are about those the anti-aliased drawings of pdftoppm and mutool cover
// more than half of; the true circle's are up to four fifths more on a pen
// of three pixels.
#include "core/geometry/geometry_types.h"

// The most points one quarter circle adds (six halvings).
constexpr int kArcPieces = 64;

// The distance of a cubic's control points from its ends along the
// tangents for which it follows a quarter circle of radius 1 most closely.
constexpr float kQuarterCircle = 0.5523f;

// Appends to `out`, from `*count` on, the corners of the quarter-circle
// cubic of the four `controls` (device units) after its first point:
// kArcPieces at most.
void appendArc(const FPPoint* controls, FPPoint* out, int* count);

// The corners of the circle of `radius` around `centre` (device units),
// anticlockwise from its rightmost point and back to it: 4 * kArcPieces + 1
// points at most in `out`. Their number.
int circleCorners(FPPoint centre, float radius, FPPoint* out);
