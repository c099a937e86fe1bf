#include "render/raster/wide_cap.h"

#include "render/raster/fill_centres.h"
#include "render/raster/round_arc.h"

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

// The round cap from corner `from` to corner `to`, bulging out along `d`
// (half the width long): the half circle around their midpoint, as two
// quarter circles meeting at its far point, appended to `out`.
void appendRoundCap(FPPoint from, FPPoint to, FPPoint d, FPPoint* out, int* count) {
  const FPPoint centre = scaled(plus(from, to), 0.5f);
  const FPPoint apex = plus(centre, d);
  const FPPoint outward = scaled(d, kQuarterCircle);
  const FPPoint first[4] = {from, plus(from, outward), plus(apex, scaled(minus(from, centre), kQuarterCircle)), apex};
  const FPPoint second[4] = {apex, plus(apex, scaled(minus(to, centre), kQuarterCircle)), plus(to, outward), to};
  out[(*count)++] = from;
  appendArc(first, out, count);
  appendArc(second, out, count);
}

int roundCaps(RendStruct* context, const FPColour* colour, const WideQuad& quad, int startCap, int endCap) {
  // Each cap (two quarter circles) holds at most this many points.
  constexpr int kCapPoints = 2 * kArcPieces + 1;
  FPPoint polygon[2 * kCapPoints + 1];
  // The outline runs round the quadrilateral in the order it was built:
  // corner 0, the start cap, 1, 2, the end cap, 3; an end without a cap
  // goes straight from one of its corners to the other.
  const FPPoint d = alongOf(quad);
  const FPPoint* c = quad.corner;
  int count = 0;
  if (startCap) {
    appendRoundCap(c[0], c[1], minus({0, 0}, d), polygon, &count);
  } else {
    polygon[count++] = c[0];
    polygon[count++] = c[1];
  }
  if (endCap) {
    appendRoundCap(c[2], c[3], d, polygon, &count);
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
  return roundCaps(context, colour, quad, startCap, endCap);
}
