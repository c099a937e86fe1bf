#include "render/raster/wide_cap.h"


#include "core/base/error_status.h"
#include "render/raster/fill_centres.h"
#include "render/raster/path_flatten.h"
#include "render/raster/raster_scratch.h"

namespace {

FPPoint plus(FPPoint a, FPPoint b) { return {a.x + b.x, a.y + b.y}; }
FPPoint minus(FPPoint a, FPPoint b) { return {a.x - b.x, a.y - b.y}; }

// Half the width along the segment: the corners 0 and 1 lie half the
// width to either side of its start.
FPPoint alongOf(const WideQuad& quad) {
  const FPPoint& c0 = quad.corner[0];
  const FPPoint& c1 = quad.corner[1];
  return {-(c0.y - c1.y) / 2, (c0.x - c1.x) / 2};
}

int projectingCaps(RendStruct* context, const FPColour* colour, const WideQuad& quad, int startCap, int endCap) {
  const FPPoint d = alongOf(quad);
  const FPPoint* c = quad.corner;
  FPPoint polygon[5] = {startCap ? minus(c[0], d) : c[0], startCap ? minus(c[1], d) : c[1],
                        endCap ? plus(c[2], d) : c[2], endCap ? plus(c[3], d) : c[3], {}};
  polygon[4] = polygon[0];
  return fillPolyCentres(context, 4, polygon, colour);
}

FPPoint scaled(FPPoint a, float k) { return {a.x * k, a.y * k}; }

// The distance of a cubic's control points from its ends along the
// tangents for which it follows a quarter circle of radius 1 most closely.
constexpr float kQuarterCircle = 0.5523f;

// Appends the cubic `device` (device units), flattened in page units,
// leaving out its first point when `skipFirst` (the end of the last one).
int appendCubic(RendStruct* context, const WideLineParams* params, const FPPoint device[4], bool skipFirst,
                FPPoint* out, int* count) {
  const float sx = context->xScale, sy = context->yScale;
  FPPoint controls[4];
  for (int i = 0; i < 4; ++i) controls[i] = {device[i].x / sx, device[i].y / sy};
  DrawList list;
  if (int rc = flattenCubic(context, &list, controls, params->flatness, 0, sx)) return rc;
  for (int i = skipFirst ? 1 : 0; i < list.count; ++i) out[(*count)++] = {list.points[i].x * sx, list.points[i].y * sy};
  return 0;
}

// The round cap from corner `from` to corner `to`, bulging out along `d`
// (half the width long): the half circle around their midpoint, as two
// quarter circles meeting at its far point, appended to `out` in device units.
int appendRoundCap(RendStruct* context, const WideLineParams* params, FPPoint from, FPPoint to, FPPoint d,
                   FPPoint* out, int* count) {
  const FPPoint centre = scaled(plus(from, to), 0.5f);
  const FPPoint apex = plus(centre, d);
  const FPPoint outward = scaled(d, kQuarterCircle);
  const FPPoint first[4] = {from, plus(from, outward), plus(apex, scaled(minus(from, centre), kQuarterCircle)), apex};
  const FPPoint second[4] = {apex, plus(apex, scaled(minus(to, centre), kQuarterCircle)), plus(to, outward), to};
  if (int rc = appendCubic(context, params, first, false, out, count)) return rc;
  return appendCubic(context, params, second, true, out, count);
}

int roundCaps(const WideLineParams* params, RendStruct* context, const FPColour* colour, const WideQuad& quad,
              int startCap, int endCap) {
  // Each flattened cap (two quarter circles) holds at most this many points.
  constexpr int kCapPoints = 2 * (3 * (kFlattenMaxHalvings + 1) + 1);
  auto* polygon = static_cast<FPPoint*>(
      renderScratch(context, kScratchCap, 2 * kCapPoints + 3, sizeof(FPPoint), "1 round cap line"));
  if (!polygon) return trvGetError();
  // The outline runs round the quadrilateral in the order it was built:
  // corner 0, the start cap, 1, 2, the end cap, 3; an end without a cap
  // goes straight from one of its corners to the other.
  const FPPoint d = alongOf(quad);
  const FPPoint* c = quad.corner;
  int count = 0;
  if (startCap) {
    if (int rc = appendRoundCap(context, params, c[0], c[1], minus({0, 0}, d), polygon, &count)) return rc;
  } else {
    polygon[count++] = c[0];
    polygon[count++] = c[1];
  }
  if (endCap) {
    if (int rc = appendRoundCap(context, params, c[2], c[3], d, polygon, &count)) return rc;
  } else {
    polygon[count++] = c[2];
    polygon[count++] = c[3];
  }
  polygon[count++] = polygon[0];
  return fillPolyCentres(context, count, polygon, colour);
}

}  // namespace

int drawCappedSegment(const WideLineParams* params, RendStruct* context, const FPColour* colour,
                      const WideQuad& quad, int startCap, int endCap) {
  if (params->cap == 2) return projectingCaps(context, colour, quad, startCap, endCap);
  return roundCaps(params, context, colour, quad, startCap, endCap);
}
