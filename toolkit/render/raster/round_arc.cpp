/*
 * Turns quarter-circle cubics into polygon corners by halving each recursively until it is flat
 * enough or the depth limit is reached. A full circle chains four such quarters, each starting
 * where the last one ended.
 */
#include "render/raster/round_arc.h"

namespace {

constexpr int kArcDepth = 6;  // 2^6 = kArcPieces

FPPoint midpoint(FPPoint a, FPPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

bool withinAPixel(FPPoint a, FPPoint b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy <= 1;
}

void appendPieces(const FPPoint* c, int depth, FPPoint* out, int* count) {
  const FPPoint middle = midpoint(c[0], c[3]);
  // For radius 1.5 the inner points lie about 0.75 from the chord's middle, so each quarter stays
  // one piece and the circle has 5 points; radius 3 halves each quarter once, giving 9.
  if (depth == kArcDepth || (withinAPixel(c[1], middle) && withinAPixel(c[2], middle))) {
    out[(*count)++] = c[3];
    return;
  }
  // The halves at t = 0.5 (de Casteljau).
  const FPPoint a = midpoint(c[0], c[1]), b = midpoint(c[1], c[2]), d = midpoint(c[2], c[3]);
  const FPPoint e = midpoint(a, b), f = midpoint(b, d), half = midpoint(e, f);
  const FPPoint first[4] = {c[0], a, e, half}, second[4] = {half, f, d, c[3]};
  // The first half must go before the second, since each piece appends only its end point and
  // relies on its start being there already.
  appendPieces(first, depth + 1, out, count);
  appendPieces(second, depth + 1, out, count);
}

}  // namespace

void appendArc(const FPPoint* controls, FPPoint* out, int* count) { appendPieces(controls, 0, out, count); }

int circleCorners(FPPoint centre, float radius, FPPoint* out) {
  const float r = radius, k = radius * kQuarterCircle, x = centre.x, y = centre.y;
  const FPPoint quarters[4][4] = {
      {{x + r, y}, {x + r, y + k}, {x + k, y + r}, {x, y + r}},
      {{x, y + r}, {x - k, y + r}, {x - r, y + k}, {x - r, y}},
      {{x - r, y}, {x - r, y - k}, {x - k, y - r}, {x, y - r}},
      {{x, y - r}, {x + k, y - r}, {x + r, y - k}, {x + r, y}},
  };
  int count = 0;
  out[count++] = quarters[0][0];
  for (const auto& quarter : quarters) appendArc(quarter, out, &count);
  return count;
}
