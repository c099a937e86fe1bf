#pragma once
// Overlap and containment tests between rectangles, each with its own
// treatment of touching edges. All return 0 or 1.
#include "core/geometry/geometry_types.h"

// 1 when `a` and `b` overlap; sharing only an edge or corner counts.
int fpRectOverlap(const FPRect* a, const FPRect* b);

// 1 when the interiors of `a` and `b` overlap; touching does not count.
int fpRectOverlapStrict(const FPRect* a, const FPRect* b);

// 1 when the vertical spans or the horizontal spans overlap strictly.
int fpRectOverlapEitherAxis(const FPRect* a, const FPRect* b);

// 1 when the horizontal spans overlap or touch.
int fpRectHorzOverlap(const FPRect* a, const FPRect* b);

// 1 when the vertical span of `b` lies within that of `a`, edges included.
int fpRectVertInside(const FPRect* a, const FPRect* b);

// 1 when the vertical spans overlap or touch, with *percent set to the overlap
// as a share (at most 100) of the smaller height, 0 when that height is below
// 0.0001. Returns 0 and leaves *percent unchanged otherwise.
int fpRectVertOverlap(const FPRect* a, const FPRect* b, float* percent);

// 1 when `a` overlaps `b` strictly and lies inside it, each side allowed to
// stick out by up to 0.1.
int fpRectWithin(const FPRect* a, const FPRect* b);

// When the two overlap (fpRectOverlap), sets `out` to their common part and
// returns 1; otherwise returns 0 and leaves `out` unchanged.
int fpRectIntersect(FPRect* out, const FPRect* a, const FPRect* b);
