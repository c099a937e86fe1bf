/*
 * Fills the notch two neighbouring segment quadrilaterals leave at their shared vertex, with a
 * disc or one polygon. The miter path first looks for where the long sides of the two segments
 * cross, and hands over to the bevel when those crossings lie too far apart. The polygon joins
 * never see the vertex itself: they read it from the corners, so `previous` must have its corners
 * 2 and 3 there and `current` its corners 0 and 1.
 */
#include "render/raster/wide_join.h"

#include <algorithm>
#include <cmath>

#include "core/base/sort.h"
#include "render/raster/fill_centres.h"

namespace {

bool same(float a, float b) { return std::fabs(a - b) < 0.0001f; }

// Rows whose difference truncates to 0 count as one row, ordered from the left.
int byRowFromTop(const void* a, const void* b) {
  const FPPoint& p = *static_cast<const FPPoint*>(a);
  const FPPoint& q = *static_cast<const FPPoint*>(b);
  // Heights 10.9 and 10.1 differ by 0.8, which truncates to 0, so x decides; 12 and 10 differ by
  // 2, so the higher point goes first.
  if (std::trunc(p.y - q.y) == 0) return p.x > q.x ? 1 : 0;
  return p.y < q.y ? 1 : 0;
}

int bevel(const WideQuad* current, const WideQuad* previous, RendStruct* context, const FPColour* colour) {
  FPPoint p[4] = {previous->corner[2], previous->corner[3], current->corner[0], current->corner[1]};
  shellSort(p, 4, sizeof(FPPoint), byRowFromTop);
  // The last two are swapped so that the outline goes round: sorted (0,9) (9,9) (0,0) (9,0) would
  // cross itself if joined in that order.
  const FPPoint polygon[5] = {p[0], p[1], p[3], p[2], p[0]};
  return fillPolyCentres(context, 4, polygon, colour);
}

// The line through two points: vertical at x, or y = slope x + intercept.
struct Line {
  bool vertical;
  float x;
  float slope;
  float intercept;
};

Line lineThrough(FPPoint a, FPPoint b) {
  if (same(a.x, b.x)) return {true, a.x, 0, 0};
  float slope = (b.y - a.y) / (b.x - a.x);
  return {false, 0, slope, a.y - slope * a.x};
}

bool sameSlope(const Line& a, const Line& b) {
  if (a.vertical || b.vertical) return a.vertical && b.vertical;
  return same(a.slope, b.slope);
}

// Where the lines meet; `lift` raises y where one of them is upright.
FPPoint meet(const Line& a, const Line& b, float lift) {
  if (a.vertical) return {a.x, b.slope * a.x + b.intercept + lift};
  if (b.vertical) return {b.x, a.slope * b.x + a.intercept + lift};
  // The caller has ruled out equal slopes, so the divisor is not zero. Slopes 1 and -1 with
  // intercepts 0 and 4 give x = 4 / 2 = 2 and y = 2.
  float x = (b.intercept - a.intercept) / (a.slope - b.slope);
  return {x, a.slope * x + a.intercept};
}

bool bothUpright(FPPoint a0, FPPoint a1, FPPoint b0, FPPoint b1) { return same(a0.x, a1.x) && same(b0.x, b1.x); }
bool bothLevel(FPPoint a0, FPPoint a1, FPPoint b0, FPPoint b1) { return same(a0.y, a1.y) && same(b0.y, b1.y); }

int miter(const WideQuad* current, const WideQuad* previous, RendStruct* context, const WideLineParams* params,
          const FPColour* colour) {
  const FPPoint* p = previous->corner;
  const FPPoint* c = current->corner;
  if (bothUpright(p[1], p[2], c[1], c[2]) || bothLevel(p[1], p[2], c[1], c[2])) return 0;
  if (same(p[2].x, c[1].x) && same(p[2].y, c[1].y)) return 0;
  const Line a = lineThrough(p[1], p[2]), b = lineThrough(c[1], c[2]);
  const Line sideC = lineThrough(p[0], p[3]), sideD = lineThrough(c[0], c[3]);
  if (sameSlope(a, b) || sameSlope(sideC, sideD)) return 0;
  const FPPoint x1 = meet(a, b, 1), x2 = meet(sideC, sideD, 0);
  float distance;
  if (x1.x != x2.x && x1.y != x2.y) {
    distance = std::hypot(x1.x - x2.x, x1.y - x2.y);
  } else {
    distance = x1.x != x2.x ? x2.x - x1.x : x2.y - x1.y;
  }
  // The distance between where the inner and the outer sides meet is the
  // miter's length.
  const bool withinLimit = distance <= params->miterLimit * std::max(params->pen, 1.0f);
  if (!withinLimit) return bevel(current, previous, context, colour);
  // The four corners lie half a pen from the vertex and form a rectangle around it; x2 and x1 put
  // a tip on two opposite sides, so a turn either way is covered.
  const FPPoint polygon[7] = {p[2], c[0], x2, p[3], c[1], x1, p[2]};
  return fillPolyCentres(context, 6, polygon, colour);
}

}  // namespace

int drawWideJoin(const WideQuad* current, const WideQuad* previous, RendStruct* context,
                 const WideLineParams* params, const FPColour* colour, float vx, float vy) {
  switch (params->join) {
    case 1: fillDiscCentres(context, vx, vy, params->pen * 0.5f, colour); return 0;
    case 0: return miter(current, previous, context, params, colour);
    default: return bevel(current, previous, context, colour);
  }
}
