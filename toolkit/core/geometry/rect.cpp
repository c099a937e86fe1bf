/*
 * Grows, joins, compares, reflects and checks rectangles whose y axis points up, so a normalised
 * one has top at or above bottom. Initialisers list the sides as top, left, bottom, right. Most
 * functions work directly on the sides they are given and do not reorder them; fpRectNormalise
 * does that.
 */
#include "core/geometry/rect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/base/error_status.h"

// Negative amounts shrink the rectangle, and a large enough shrink makes opposite sides cross.
FPRect* fpRectGrow(FPRect* r, float dx, float dy) {
  r->left -= dx;
  r->right += dx;
  r->top += dy;
  r->bottom -= dy;
  return r;
}

FPRect* fpRectInflate(FPRect* r, float f) {
  // Half goes to each side: width 100 with f 0.1 moves left and right by 5 each, giving 110.
  return fpRectGrow(r, f * (r->right - r->left) / 2, f * (r->top - r->bottom) / 2);
}

int fpRectContainsPoint(const FPRect* r, const FPPoint* p) {
  return r->left <= p->x && p->x <= r->right && r->bottom <= p->y && p->y <= r->top;
}

int fpRectHasPoint(const FPRect* r, const FPPoint* p) { return fpRectContainsPoint(r, p); }

int fpRectHoldsPoint(const FPRect* r, const FPPoint* p) { return fpRectContainsPoint(r, p); }

// Each axis is tested by itself, so the zone has square corners: with d 3, a point 3 to the right
// of and 3 above the top right corner passes, though it is about 4.2 away.
int fpRectNearPoint(const FPRect* r, const FPPoint* p, float d) {
  if (r->left - p->x > d || p->x - r->right > d) return 0;
  if (r->bottom <= p->y && p->y <= r->top) return 1;
  return std::min(std::fabs(p->y - r->bottom), std::fabs(p->y - r->top)) <= d;
}

void fpRectCentre(FPPoint* out, const FPRect* r) {
  *out = {(r->left + r->right) / 2, (r->bottom + r->top) / 2};
}

// A cleared rectangle counts as the point (0, 0), so growing from one keeps the origin inside.
void fpRectAddPoint(const FPPoint* p, FPRect* r) {
  if (p->x > r->right) {
    r->right = p->x;
  } else if (p->x < r->left) {
    r->left = p->x;
  }
  if (p->y > r->top) {
    r->top = p->y;
  } else if (p->y < r->bottom) {
    r->bottom = p->y;
  }
}

void fpRectUnion(FPRect* out, const FPRect* a, const FPRect* b) {
  *out = {std::max(a->top, b->top), std::min(a->left, b->left), std::min(a->bottom, b->bottom),
          std::max(a->right, b->right)};
}

void fpRectUnionNonNull(FPRect* out, const FPRect* a, const FPRect* b) {
  const bool aNull = fpRectIsNull(a);
  const bool bNull = fpRectIsNull(b);
  if (aNull && bNull) return;
  if (aNull) {
    *out = *b;
  } else if (bNull) {
    *out = *a;
  } else {
    fpRectUnion(out, a, b);
  }
}

namespace {

// The largest difference between corresponding sides.
float largestSideDifference(const FPRect* a, const FPRect* b) {
  return std::max({std::fabs(a->top - b->top), std::fabs(a->left - b->left), std::fabs(a->bottom - b->bottom),
                   std::fabs(a->right - b->right)});
}

}  // namespace

// The tolerance is absolute. Beyond 1024, neighbouring floats are at least 0.00012 apart, so there
// only identical sides pass.
int fpRectEqual(const FPRect* a, const FPRect* b) { return largestSideDifference(a, b) < 0.0001f; }

int fpRectNearlySame(const FPRect* a, const FPRect* b) { return !(largestSideDifference(a, b) > 5); }

// Position does not matter: a single point at (7, 7) is null, while a rectangle with height but no
// width is not.
int fpRectIsNull(const FPRect* r) { return r->top == r->bottom && r->left == r->right; }

FPRect* fpRectClear(FPRect* r) {
  *r = {0, 0, 0, 0};
  return r;
}

void fpRectNormalise(FPRect* r) {
  if (!(r->top > r->bottom)) std::swap(r->top, r->bottom);
  if (!(r->right > r->left)) std::swap(r->left, r->right);
}

// Negative when exactly one axis is reversed; two reversed axes cancel out.
float fpRectArea(const FPRect* r) { return (r->right - r->left) * (r->top - r->bottom); }

// Reflecting about half the width maps x to width - x: in a space 600 wide, 50..150 becomes
// 450..550.
void fpRectMirrorX(const QuadSpace* space, FPRect* r) { fpRectReflectX(r, space->width / 2); }

void fpRectReflectY(FPRect* r, float y0) {
  // Reflection exchanges the roles of the two sides, so the old top is kept for the new bottom and
  // a normalised rectangle stays so.
  const float top = r->top;
  r->top = 2 * y0 - r->bottom;
  r->bottom = 2 * y0 - top;
}

void fpRectReflectX(FPRect* r, float x0) {
  const float right = r->right;
  r->right = 2 * x0 - r->left;
  r->left = 2 * x0 - right;
}

// TRVRect lists top, bottom, left, right, so copying the raw memory would exchange left and
// bottom.
void fpRectFromTRVRect(FPRect* out, const TRVRect* r) { *out = {r->top, r->left, r->bottom, r->right}; }

void trvRectFromFPRect(TRVRect* out, const FPRect* r) { *out = {r->top, r->bottom, r->left, r->right}; }

int fpRectCheckPageArea(const FPRect* box, const char* what, int needsArea) {
  // Finiteness comes first because a NaN would fail every size comparison below and pass as
  // acceptable. Doubles keep the difference of two huge floats finite, so it is reported as too
  // large.
  const double values[4] = {box->left, box->bottom, box->right, box->top};
  for (double value : values)
    if (!std::isfinite(value)) return trvSetError(kErrOutOfRange, "%s is not a number", what);
  const double width = std::fabs(values[2] - values[0]), height = std::fabs(values[3] - values[1]);
  if (width > kMaxPageSide || height > kMaxPageSide)
    return trvSetError(kErrOutOfRange, "%s is too large (%.6g x %.6g units; at most %.0f a side)", what, width, height,
                       double{kMaxPageSide});
  if (needsArea && (width == 0 || height == 0))
    return trvSetError(kErrOutOfRange, "%s has no width or height", what);
  return 0;
}
