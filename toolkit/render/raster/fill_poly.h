#pragma once
// Filling polygons into the band: an edge-table scan converter on whole
// device pixels (coverage is all or nothing), with the even-odd rule for
// the paint codes 3, 6, 19, 21 and 23 and the nonzero rule for the others.
// Only the rows of the band being drawn are scanned, so a polygon far
// taller than the band costs the band's rows.
#include "core/geometry/geometry_types.h"
#include "render/context/rend_struct.h"

// Fills the polygon of `count` points (device units, y upwards) in `colour`
// with the fill rule of the context's paint code. With `closed` 1 the
// points are one polygon that needs no closing point (the stroker's
// pieces); with 0 the context's subpath-end list separates subpaths (no
// edge joins one to the next) and the last subpath is closed back to its
// first point. Vertices are rounded to whole pixels first; an edge covers
// the rows above its lower end up to its upper one, and horizontal edges
// are drawn only in pairs on one row or on the lowest row of the polygon
// (a single horizontal edge is not drawn). A polygon without any other
// edge draws one pixel at its first point; fewer than 2 points draw
// nothing. 0, or error 4 ("EdgeTable", "horize edge table", "spanTable")
// with the rest of the polygon not drawn.
int fillpoly(RendStruct* context, int count, const FPPoint* points, const FPColour* colour, int closed);

// 1 for the paint codes that fill by the even-odd rule (3, 6, 19, 21, 23).
int renderPaintEvenOdd(int code);
