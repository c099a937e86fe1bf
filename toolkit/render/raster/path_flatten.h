#pragma once
// Flattening curves into short straight pieces for the scan converter: a
// curve is halved until each piece is flat within the tolerance, and
// points that land on the pixel of the point before them are dropped.
// Curves off the page are not subdivided at all (their control points
// stand for them), unless they shape a glyph (the context's glyph-outline
// mode): a glyph is drawn into its own bitmap. The test is against the
// page, the rows of all the bands, rather than the band being drawn: a
// polygon then has the same points in every band, and draws the same
// pixels however the page is cut into bands. Both flatteners do a bounded
// amount of work, whatever the curve.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "render/context/rend_struct.h"

// The points of a flattened curve: its first control point, the later
// points of its pieces, and its last control point. They live in the
// context's curve scratch and stay valid until the next flattening.
struct DrawList {
  int32_t count;
  FPPoint* points;
};

// No piece of a cubic curve is halved after this many halvings in all.
constexpr int kFlattenMaxHalvings = 501;
// No piece of a quadratic curve is split deeper than this. Its flatness
// measure shrinks only with its length (a straight piece is flat once
// shorter than ten tolerances), so a long curve is refined evenly to this
// depth rather than finely at its start and coarsely once a count of
// splits runs out.
constexpr int kFlattenQuadMaxDepth = 9;

// Flattens the cubic curve of the four `controls` into `result`. The
// curve stands for itself (its four control points) when it does not
// touch the page (its control box scaled to device pixels and grown by
// twice `deviceWidth` and a pixel misses the device frame, or no band is
// set) or when each control point lies within 0.0001 of the one before. Otherwise
// pieces are halved at t = 0.5 until the midpoint of their inner control
// points lies within `flatness` (held to 1/72 ... 100) of their point at
// t = 0.5; a candidate point is dropped when, times `scale` and rounded
// half away from zero, it falls on the pixel of the point taken before it;
// a result of 3 points or fewer becomes the four control points. 0, or
// error 4 "DrawList".
int flattenCubic(RendStruct* context, DrawList* result, const FPPoint* controls, float flatness, float deviceWidth,
                 float scale);

// The same for the quadratic curve of the three `controls`: a piece is flat
// when its control point lies within `flatness` of its point at t = 0.4,
// and is otherwise split there into the two quadratic curves of its parts,
// nine splits deep at most; a result of fewer than 3 points becomes the
// three control points.
int flattenQuad(RendStruct* context, DrawList* result, const FPPoint* controls, float flatness, float deviceWidth,
                float scale);
