/*
 * Brings angles into one range so that they compare, and finds the level boxes of rectangles and
 * quads turned back by a reading angle, both through one rotation that is skipped at exactly 0,
 * the value levelAngle gives for tiny angles.
 */
#include "analysis/words/reading_angle.h"

#include <cmath>

#include "core/geometry/quad.h"

namespace {

constexpr double kRadians = 0.017453292519943295;

void turnedBox(const FPPoint* points, int count, float angle, FPRect* out) {
  const double c = std::cos(-angle * kRadians), s = std::sin(-angle * kRadians);
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(points[i].x * c - points[i].y * s);
    const float y = static_cast<float>(points[i].x * s + points[i].y * c);
    if (i == 0) {
      *out = {y, x, y, x};
      continue;
    }
    out->top = std::fmax(out->top, y), out->bottom = std::fmin(out->bottom, y);
    out->left = std::fmin(out->left, x), out->right = std::fmax(out->right, x);
  }
}

}  // namespace

double levelAngle(double degrees) {
  double a = std::remainder(degrees, 360.0);
  // The remainder can land on either end of the range: 540 comes out as -180 and is moved to 180,
  // so that one direction has one value.
  if (a <= -180) a += 360;
  return std::fabs(a) < 0.0001 ? 0 : a;
}

float angleBetween(float a, float b) { return static_cast<float>(std::fabs(levelAngle(double{a} - b))); }

void levelRect(const FPRect* r, float angle, FPRect* out) {
  if (angle == 0) {
    *out = *r;
    return;
  }
  const FPPoint corners[4] = {{r->left, r->bottom}, {r->left, r->top}, {r->right, r->top}, {r->right, r->bottom}};
  turnedBox(corners, 4, angle, out);
}

void levelQuadBox(const FPQuad* q, float angle, FPRect* out) {
  if (angle == 0) {
    fpQuadBBox(out, q);
    return;
  }
  turnedBox(q->p, 4, angle, out);
}
