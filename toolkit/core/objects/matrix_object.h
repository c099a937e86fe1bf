#pragma once
// Matrices read from PDF objects and from the operand stack.
#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"

// Sets `out` from the six numbers of `array` (references resolved) and
// returns 0. An array without six elements gives error 19 "Matrix needs six
// numbers"; an element that is no number its conversion error. `out` is left
// unchanged on failure.
int fpMatrixFromArray(FPMatrix* out, FPArray* array);

// Pops six numbers into `out` (the first popped is f): 0, or the pop's or
// conversion's error.
int fpOpStackPopMatrix(FPMatrix* out, FPDoc* doc);
