#pragma once
// Text at an angle read in its own direction: angles of baselines in the
// page's upright space, and boxes turned so that such text runs level, where
// the tests of line building and paragraphs work as they do on level text.
#include "core/geometry/geometry_types.h"

// `degrees` as -180 (exclusive) to 180, 0 within 0.0001 of it.
double levelAngle(double degrees);

// How far apart two angles are, 0 to 180.
float angleBetween(float a, float b);

// The box of `r` (or of the quad) turned by minus `angle` about the origin:
// the rectangle as it stands to text running at `angle`. Itself at angle 0.
void levelRect(const FPRect* r, float angle, FPRect* out);
void levelQuadBox(const FPQuad* q, float angle, FPRect* out);
