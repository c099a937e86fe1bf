#pragma once
// Operations on the six-number affine matrix. None allocates; only the
// inverse can fail.
#include "core/geometry/geometry_types.h"

// Sets `out` to [1 0 0 1 0 0].
void fpMatrixIdentity(FPMatrix* out);

// Sets `out` to a page rotation's matrix: code 1 [0 1 -1 0 0 0], 2 [-1 0 0 -1
// 0 0], 3 [0 -1 1 0 0 0]; any other code gives the identity.
void fpMatrixQuarterTurn(FPMatrix* out, int code);

// Sets `out` to the transform that applies `first` and then `second`.
// `out` may be either input.
void fpMatrixConcat(FPMatrix* out, const FPMatrix* first, const FPMatrix* second);

// Sets `out` (which may be `m`) to the inverse of `m` and returns 0. A matrix
// with a zero or non-finite determinant, or whose inverse overflows a float,
// returns error 19 "non-invertable matrix" and leaves `out` unchanged.
int calcInverseMatrix(FPMatrix* out, const FPMatrix* m);

// The lengths of the mapped unit vectors: sqrt(a² + b²) and sqrt(c² + d²).
void fpMatrixScales(float* xScale, float* yScale, const FPMatrix* m);

// The angle in radians of the mapped x axis, atan2(b, a).
double fpMatrixAngle(const FPMatrix* m);

// Sets `out` to the rotation by `radians` (counter-clockwise, y up) about `centre`.
void fpMatrixRotateAbout(FPMatrix* out, double radians, const FPPoint* centre);

// "[a b c d e f]" with each number as printf's %g writes it, in any locale.
// The text lives in one static buffer, overwritten by the next call.
const char* fpMatrixToText(const FPMatrix* m);
