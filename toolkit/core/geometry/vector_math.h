#pragma once
// Length of a 2-D vector.

// The square root of a·a + b·b in single precision.
float vectorLength(float a, float b);
