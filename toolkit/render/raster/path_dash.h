#pragma once
// Dashed strokes: a path's converted points split into the pieces its dash
// pattern leaves on, each piece a subpath of its own that the hairline or
// wide-line stroker then draws with the path's caps and joins. Every
// subpath starts the pattern afresh at the phase; a zero-length dash, and
// a subpath of one place where the pattern starts on, stays a point (a dot
// with round caps).
#include <cstdint>
#include <vector>

#include "doc/content/vis_obj.h"
#include "render/context/rend_struct.h"
#include "core/geometry/geometry_types.h"
#include "render/raster/raster_point.h"

// Entries a dash array may have (an odd count is taken twice): a longer
// one is drawn solid.
constexpr int kDashMaxLengths = 64;
// Pattern steps (dashes and gaps) one path may take: a pattern too fine for
// its path is drawn solid rather than in millions of pieces.
constexpr int kDashPieceBudget = 100000;

struct StrokeDash {
  int count;                       // entries in `lengths`, even; 0: solid
  float lengths[kDashMaxLengths];  // page units: on, off, on, ...
  float phase;                     // page units, within one period
};

// The dash of a path node, its lengths and phase scaled by the node's CTM
// into page units. Solid (count 0) for no dash array, an empty or all-zero
// one, one with an entry that is negative or no number, or one longer than
// kDashMaxLengths.
void renderStrokeDashRead(const VisObj* node, StrokeDash* dash);

// The dashed pieces of the converted `points` (device pixels; the
// context's subpath-end list splits them; implicit closes are left out) in
// `out`, with the index of each piece's last point in `ends`; lengths are
// measured in page units (device distances divided by the scales). The
// points of zero-length dashes go to `dots` (round caps draw them as
// circles), or with null `dots` become pieces kDotLength long along the
// path. Sets `solid` instead when the pattern takes more than
// kDashPieceBudget steps. 0, or error 4.
int renderDashPoints(RendStruct* context, const StrokeDash* dash, float xScale, float yScale,
                     const RasterPoint* points, int count, std::vector<RasterPoint>* out,
                     std::vector<int32_t>* ends, std::vector<FPPoint>* dots, bool* solid);
