/*
 * Measures how far apart two rectangles lie, or a rectangle and a point, for normalised input.
 * Each function first asks whether the spans overlap on an axis: if so, the distance runs straight
 * between sides, otherwise between corners or from the centre. Spans that merely touch count as
 * overlapping.
 */
#include "core/geometry/rect_distance.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/point.h"
#include "core/geometry/rect.h"

namespace {

// v lies within [low, high], ends included.
bool between(float low, float v, float high) { return low <= v && v <= high; }

}  // namespace

float fpRectDistance(const FPRect* a, const FPRect* b, std::uint8_t* direction) {
  FPPoint centreA, centreB;
  fpRectCentre(&centreA, a);
  fpRectCentre(&centreB, b);
  // Equal centres count as left and below.
  const std::uint8_t horizontal = centreB.x <= centreA.x ? kRectDirLeft : kRectDirRight;
  const std::uint8_t vertical = centreB.y <= centreA.y ? kRectDirBelow : kRectDirAbove;

  // Bring b to the lower left of a's centre so one set of formulas serves all four sides.
  FPRect near = *b;
  // Reflection about its own centre leaves a unchanged and keeps the gap: with a at 0..10 and b at
  // 14..20, b becomes -10..-4 and the gap 0 - (-4) is still 4.
  if (horizontal == kRectDirRight) fpRectReflectX(&near, centreA.x);
  if (vertical == kRectDirAbove) fpRectReflectY(&near, centreA.y);

  const bool spansV = between(near.bottom, a->bottom, near.top) || between(a->bottom, near.bottom, a->top);
  const bool spansH = between(near.left, a->left, near.right) || between(a->left, near.left, a->right);
  if (spansV && spansH) {
    *direction = horizontal | vertical | kRectDirOverlap;
    // The depth is the smaller of the two axes' overlaps.
    return std::min(near.top - a->bottom, near.right - a->left);
  }
  if (spansV) {
    *direction = horizontal;
    return a->left - near.right;
  }
  if (spansH) {
    *direction = vertical;
    return a->bottom - near.top;
  }
  *direction = horizontal | vertical;
  return fpPointDistance(a->left, a->bottom, near.right, near.top);
}

float fpRectGap(const FPRect* a, const FPRect* b) {
  // Zero doubles as the mark for no facing sides, as tested below.
  float facing = 0;
  if (a->bottom <= b->top && a->top >= b->bottom) {
    // The smaller difference picks the facing pair: for 0..10 and 13..20 the candidates are 20 and
    // 3.
    facing = std::min(std::fabs(a->left - b->right), std::fabs(b->left - a->right));
  }
  if (a->right >= b->left && a->left <= b->right) {
    facing = std::min(std::fabs(a->bottom - b->top), std::fabs(b->bottom - a->top));
  }
  float gap = std::min({fpPointDistance(a->right, a->top, b->left, b->bottom),
                        fpPointDistance(a->right, a->bottom, b->left, b->top),
                        fpPointDistance(a->left, a->bottom, b->right, b->top),
                        fpPointDistance(a->left, a->top, b->right, b->bottom)});
  if (facing != 0) gap = std::min(gap, facing);
  return gap;
}

float fpRectPointDistance(const FPRect* r, float x, float y) {
  if (between(r->bottom, y, r->top)) {
    if (x < r->left) return r->left - x;
    if (x > r->right) return x - r->right;
    return 0;
  }
  if (between(r->left, x, r->right)) return y < r->bottom ? r->bottom - y : y - r->top;
  FPPoint centre;
  fpRectCentre(&centre, r);
  // The value jumps past a corner: for a rectangle of 0..10 on both axes, (11, 10) gives 1 but
  // (11, 13) gives 10, measured from (5, 5).
  return fpPointDistance(centre.x, centre.y, x, y);
}
