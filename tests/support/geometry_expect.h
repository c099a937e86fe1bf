/*
 * Each comparison returns a gtest AssertionResult, so EXPECT_TRUE(rectNear(...)) prints both
 * records when it fails. They all rest on near(), applied to one coordinate at a time: the
 * tolerance bounds each coordinate's difference, not the distance between points. The stream
 * operators come first because the failure messages print through them.
 */
#pragma once
// Tolerant comparisons of geometric records for tests, with readable output.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "core/geometry/geometry_types.h"

inline std::ostream& operator<<(std::ostream& os, const FPPoint& p) { return os << "(" << p.x << ", " << p.y << ")"; }

inline std::ostream& operator<<(std::ostream& os, const FPRect& r) {
  return os << "{top " << r.top << " left " << r.left << " bottom " << r.bottom << " right " << r.right << "}";
}

// Prints its corners through the FPPoint operator, which must therefore be declared above.
inline std::ostream& operator<<(std::ostream& os, const FPQuad& q) {
  return os << "[" << q.p[0] << " " << q.p[1] << " " << q.p[2] << " " << q.p[3] << "]";
}

inline std::ostream& operator<<(std::ostream& os, const FPMatrix& m) {
  return os << "[" << m.a << " " << m.b << " " << m.c << " " << m.d << " " << m.e << " " << m.f << "]";
}

namespace folvo::test {

// A difference equal to the tolerance passes; a NaN makes the comparison false. From 1024 upward
// neighbouring floats lie about 0.00012 apart, so the callers' default of 0.0001 then demands
// equal values.
inline bool near(float x, float y, float tolerance) { return std::fabs(x - y) <= tolerance; }

inline ::testing::AssertionResult pointNear(const FPPoint& actual, const FPPoint& expected, float tolerance = 1e-4f) {
  if (near(actual.x, expected.x, tolerance) && near(actual.y, expected.y, tolerance)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline ::testing::AssertionResult quadNear(const FPQuad& actual, const FPQuad& expected, float tolerance = 1e-4f) {
  // Corners are matched by index: the same quad listed from another corner fails.
  for (int i = 0; i < 4; ++i) {
    if (!pointNear(actual.p[i], expected.p[i], tolerance)) {
      return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

// Edges are compared as stored, with no reordering of a rectangle whose top and bottom are
// swapped.
inline ::testing::AssertionResult rectNear(const FPRect& actual, const FPRect& expected, float tolerance = 1e-4f) {
  if (near(actual.top, expected.top, tolerance) && near(actual.left, expected.left, tolerance) &&
      near(actual.bottom, expected.bottom, tolerance) && near(actual.right, expected.right, tolerance)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline ::testing::AssertionResult matrixNear(const FPMatrix& actual, const FPMatrix& expected,
                                             float tolerance = 1e-4f) {
  const float a[6] = {actual.a, actual.b, actual.c, actual.d, actual.e, actual.f};
  const float e[6] = {expected.a, expected.b, expected.c, expected.d, expected.e, expected.f};
  // One tolerance serves all six entries, whatever their scale.
  for (int i = 0; i < 6; ++i) {
    if (!near(a[i], e[i], tolerance)) {
      return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace folvo::test
