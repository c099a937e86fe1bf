#pragma once
// The geometric records every layer shares. Page units, single precision,
// y growing upwards. Plain records: copy them freely.
#include <cstdint>

struct FPPoint {
  float x;
  float y;
};

// The six-number affine matrix: (x, y) maps to (a·x + c·y + e, b·x + d·y + f).
struct FPMatrix {
  float a, b, c, d, e, f;
};

// Axis-aligned rectangle. Normalised when top >= bottom and right >= left;
// "null" when top == bottom and left == right.
struct FPRect {
  float top, left, bottom, right;
};

// The same rectangle in the field order of the layout layer and the application.
struct TRVRect {
  float top, bottom, left, right;
};

// A possibly rotated box. Built from an upright rectangle, p[0] is bottom-left,
// p[1] top-left, p[2] top-right, p[3] bottom-right; a rotated box keeps that
// order, so p[0]->p[3] is its bottom edge and p[0]->p[1] its left edge.
struct FPQuad {
  FPPoint p[4];
};

struct QuadSpace;

// Maps `q` in place from page space to upright space; returns `q`.
typedef FPQuad* (*QuadSpaceTransform)(const QuadSpace* s, FPQuad* q);

// The mapping between a page's space and the upright page as displayed.
// `width` and `height` are those of the upright page. `transform` is null for
// rotation 0, else the rotation's callback; a mirrored space holds the
// rotation's callback in `chained` and quadSpaceMirror in `transform`.
struct QuadSpace {
  float width;
  float height;
  QuadSpaceTransform transform;
  QuadSpaceTransform chained;
  std::uint8_t rotation;  // 0 to 3 quarter turns
};
