#pragma once
// Distances between rectangles and from a rectangle to a point, for layout
// analysis.
#include <cstdint>

#include "core/geometry/geometry_types.h"

// Direction bits of fpRectDistance: where `b` lies as seen from `a`.
enum FPRectDirection : std::uint8_t {
  kRectDirLeft = 0x01,
  kRectDirRight = 0x02,
  kRectDirAbove = 0x04,
  kRectDirBelow = 0x08,
  kRectDirOverlap = 0x10,
};

// The distance from `a` to `b`, with *direction set to the side on which `b`
// lies: left or right alone when only the vertical spans overlap, above or
// below alone when only the horizontal spans do, both with kRectDirOverlap
// when both do (the result is then the depth of the overlap), else both.
float fpRectDistance(const FPRect* a, const FPRect* b, std::uint8_t* direction);

// The smallest of the corner-to-corner distances and the gap between the
// facing sides (a facing gap of exactly 0 is left out).
float fpRectGap(const FPRect* a, const FPRect* b);

// 0 inside `r`; beside or above/below it the distance to the nearest side;
// otherwise the distance from the centre of `r` to (x, y).
float fpRectPointDistance(const FPRect* r, float x, float y);
