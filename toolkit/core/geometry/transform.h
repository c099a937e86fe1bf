#pragma once
// Mapping points, quads and rectangles by a matrix or a rotation. Every out
// argument may be the input.
#include "core/geometry/geometry_types.h"

// Sets (*outX, *outY) to (x, y) mapped by `m`. Inline: text placement maps
// two points a glyph.
inline void fpMatrixTransformXY(float* outX, float* outY, const FPMatrix* m, float x, float y) {
  const float mappedX = m->a * x + m->c * y + m->e;
  const float mappedY = m->b * x + m->d * y + m->f;
  *outX = mappedX;
  *outY = mappedY;
}

// Sets `out` to `p` mapped by `m`.
void fpMatrixTransformPoint(FPPoint* out, const FPMatrix* m, const FPPoint* p);

// Sets `out` to the four corners of `q` mapped by `m`.
void fpMatrixTransformQuad(FPQuad* out, const FPMatrix* m, const FPQuad* q);

// Maps the corners (right, top) and (left, bottom) of `r` and stores them as
// the new (right, top) and (left, bottom), without re-ordering the sides.
void fpMatrixTransformRect(FPRect* out, const FPMatrix* m, const FPRect* r);

// Sets `out` to the bounding rectangle of the four corners of `q`.
void fpQuadBounds(FPRect* out, const FPQuad* q);

// The bounding rectangle of `count` points (at least one), normalised.
void fpPointsBounds(FPRect* out, const FPPoint* points, int count);

// Rotates `p` in place by `degrees` about (cx, cy).
void fpPointRotate(FPPoint* p, double degrees, float cx, float cy);

// Rotates the four corners of `q` in place by `degrees` about (cx, cy); an
// angle below 0.0001 degrees in magnitude changes nothing.
void fpQuadRotate(FPQuad* q, double degrees, float cx, float cy);

// Maps `r` in place, like fpMatrixTransformRect, by a rotation of `degrees`
// about the origin followed by a move by (-x, -y).
void fpRectRotate(FPRect* r, double degrees, float x, float y);
