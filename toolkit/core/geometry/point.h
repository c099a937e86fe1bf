#pragma once
// Point distances and angle units.

// The Euclidean distance between (x1, y1) and (x2, y2).
float fpPointDistance(float x1, float y1, float x2, float y2);

// Radians to degrees and back, with single-precision factors so that every
// caller converts angles identically.
double radToDeg(double radians);
double degToRad(double degrees);
