/*
 * Compares the sides of two normalised rectangles axis by axis to test overlap and containment,
 * and cuts out the common part. The tests differ in whether touching counts and in how much slack
 * they allow.
 */
#include "core/geometry/rect_overlap.h"

#include <algorithm>
#include <cmath>

int fpRectOverlap(const FPRect* a, const FPRect* b) {
  // Written as the negation of being apart, so touching passes; a NaN side also passes here but
  // fails fpRectOverlapStrict.
  return !(a->left > b->right || a->top < b->bottom || a->right < b->left || a->bottom > b->top);
}

int fpRectOverlapStrict(const FPRect* a, const FPRect* b) {
  return a->left < b->right && a->top > b->bottom && a->right > b->left && a->bottom < b->top;
}

int fpRectOverlapEitherAxis(const FPRect* a, const FPRect* b) {
  return (a->top > b->bottom && a->bottom < b->top) || (a->left < b->right && a->right > b->left);
}

int fpRectHorzOverlap(const FPRect* a, const FPRect* b) { return !(a->right < b->left || a->left > b->right); }

int fpRectVertInside(const FPRect* a, const FPRect* b) { return b->top <= a->top && b->bottom >= a->bottom; }

int fpRectVertOverlap(const FPRect* a, const FPRect* b, float* percent) {
  if (a->bottom > b->top || a->top < b->bottom) return 0;
  // Heights 10 and 20 sharing 4 give 40 percent, measured against the 10.
  const float height = std::min(a->top - a->bottom, b->top - b->bottom);
  const float overlap = std::min(a->top, b->top) - std::max(a->bottom, b->bottom);
  *percent = std::fabs(height) < 0.0001f ? 0 : std::min(100.0f, overlap * 100 / height);
  return 1;
}

int fpRectWithin(const FPRect* a, const FPRect* b) {
  constexpr float kSlack = 0.1f;
  // Slack applies only outwards: a span of -0.05..10.05 passes against 0..10.
  return a->right > b->left && a->right - b->right <= kSlack && a->left < b->right && b->left - a->left <= kSlack &&
         a->top > b->bottom && a->top - b->top <= kSlack && b->bottom - a->bottom <= kSlack && a->bottom < b->top;
}

int fpRectIntersect(FPRect* out, const FPRect* a, const FPRect* b) {
  // Testing first keeps the result from having crossed sides; touching inputs give a part of zero
  // width or height.
  if (!fpRectOverlap(a, b)) return 0;
  *out = {std::min(a->top, b->top), std::max(a->left, b->left), std::max(a->bottom, b->bottom),
          std::min(a->right, b->right)};
  return 1;
}
