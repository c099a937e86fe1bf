#pragma once
// Wide lines: strokes wider than one device pixel built from filled
// polygons. Each segment becomes a quadrilateral, the ends of an open
// subpath get butt, round or projecting caps, and neighbouring segments
// are joined with a miter, round or bevel join; every piece is filled
// whole in the stroke colour (never anti-aliased, never dashed).
#include "core/geometry/geometry_types.h"
#include "render/context/rend_struct.h"

struct PathRasterState;

// One stroked path's parameters.
struct WideLineParams {
  int join;        // 0 miter, 1 round, 2 bevel
  unsigned width;  // device pixels: line width x horizontal scale, rounded (the miter test's width)
  int cap;         // 0 butt, 1 round, 2 projecting
  int closed;      // the subpath being walked is closed
  float pen;       // line width x horizontal scale itself: what segments and round joins cover
  float miterLimit;  // the longest miter, in pens; a longer one is bevelled
};

// A segment's quadrilateral: for a segment from P0 to P1 at angle t, with
// h = pen / 2 and n = (h sin t, -h cos t), corners P0 + n, P0 - n,
// P1 - n, P1 + n, and the first again.
struct WideQuad {
  FPPoint corner[5];
};

// Strokes the subpaths of the path's converted `points` (its count and the
// context's subpath-end list), leaving out the points added only to close
// a subpath for filling. Join and cap styles outside 0 ... 2 count as bevel
// and butt. 0, or the first error.
int strokeWidePath(RendStruct* context, const PathRasterState* state, const FPColour* colour,
                   const RasterPoint* points);

// Strokes one subpath: a subpath of one place (all its points equal) is a
// dot, the disc of the pen under round caps (at least the pixel holding
// its centre, as a thin pen keeps its pixels) and nothing under the others,
// whose direction it lacks; otherwise each segment with its caps (the first segment's
// start and the last one's end, unless the subpath is closed: more than
// two points, the last equal to the first), a join at each inner point, and
// for a closed subpath a join at its first point between the first and the
// last segment (their corners taken in reverse order). 0, or the first error.
int strokePolyline(RendStruct* context, WideLineParams* params, const FPColour* colour, const FPPoint* points,
                   int count);

// Draws the segment from (x0, y0) to (x1, y1) and puts its quadrilateral in
// `quad`. With a wanted cap, a round or projecting cap style and an open
// subpath (pens of a pixel included, as other renderers draw the caps of
// thin pens too), the segment and its caps are filled
// as one polygon; otherwise the quadrilateral alone (a rectangle through
// fillRect when the segment is level or upright), unless it lies outside
// the page's crop box. 0, or error 4.
int drawGenLine(const WideLineParams* params, RendStruct* context, const FPColour* colour, float x0, float x1,
                float y0, float y1, int startCap, int endCap, int closed, WideQuad* quad);
