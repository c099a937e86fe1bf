#pragma once
// Quadrilaterals of rotated boxes: building, sizing, angles and merging.
// An out quad may be one of the inputs.
#include "core/geometry/geometry_types.h"

// Sets `out` to the corners of `r`: bottom-left, top-left, top-right, bottom-right.
void fpQuadFromRect(FPQuad* out, const FPRect* r);

// Moves every corner by (dx, dy); returns `q`.
FPQuad* fpQuadTranslate(FPQuad* q, float dx, float dy);

// Un-flips `q` in place: swaps its left and right corners' x when p1 lies right
// of p2, and its top and bottom corners' y when p1 lies below p0.
void fpQuadNormalise(FPQuad* q);

// Sets `out` to the bounding rectangle of `q`, normalised.
void fpQuadBBox(FPRect* out, const FPQuad* q);

// The angle of the bottom edge p0->p3 in degrees; 0 for a null `q`.
double fpQuadAngle(const FPQuad* q);

// The distance between the x midpoints of the left and right edges, and
// between the y midpoints of the top and bottom edges.
void fpQuadSize(float* width, float* height, const FPQuad* q);

// The width and height of `q` turned level; either out may be null.
void fpQuadLevelSize(const FPQuad* q, float* width, float* height);

// Sets `out` to the corner-wise extremes of `a` and `b`, keeping a flip that
// both share.
void fpQuadUnion(FPQuad* out, const FPQuad* a, const FPQuad* b);

// Sets `out` to a quad holding both. Returns 1 when both are level or their
// angles differ by less than 1 degree (the union then takes a's angle), else
// 0 with the level union in `out` (the two are not mergeable).
int fpQuadMerge(FPQuad* out, const FPQuad* a, const FPQuad* b);

// 1 when `p` lies in `q` (edges included), tested with both turned level.
int fpQuadContainsPoint(const FPQuad* q, const FPPoint* p);
