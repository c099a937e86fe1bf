/*
 * Takes the root of the summed squares: (3, 4) gives 5.
 */
#include "core/geometry/vector_math.h"

#include <cmath>

float vectorLength(float a, float b) { return std::sqrt(a * a + b * b); }
