/*
 * Measures distances in double precision, narrowing the result to float, and scales angles between
 * radians and degrees.
 */
#include "core/geometry/point.h"

#include <cmath>

float fpPointDistance(float x1, float y1, float x2, float y2) {
  return static_cast<float>(std::hypot(double{x2} - x1, double{y2} - y1));
}

double radToDeg(double radians) { return radians * 57.29578f; }

double degToRad(double degrees) { return degrees * 0.017453292f; }
