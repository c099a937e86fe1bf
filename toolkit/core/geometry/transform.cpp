/*
 * Applies matrices and rotations to points, quads and rectangles, and finds bounding boxes. Quads
 * and rectangles are mapped corner by corner through fpMatrixTransformXY, which computes both
 * results before storing either, so a point can be mapped in place. Rotations take degrees and
 * build a matrix first.
 */
#include "core/geometry/transform.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/matrix.h"
#include "core/geometry/point.h"

void fpMatrixTransformPoint(FPPoint* out, const FPMatrix* m, const FPPoint* p) {
  fpMatrixTransformXY(&out->x, &out->y, m, p->x, p->y);
}

void fpMatrixTransformQuad(FPQuad* out, const FPMatrix* m, const FPQuad* q) {
  const FPQuad in = *q;
  for (int i = 0; i < 4; ++i) fpMatrixTransformPoint(&out->p[i], m, &in.p[i]);
}

void fpMatrixTransformRect(FPRect* out, const FPMatrix* m, const FPRect* r) {
  const FPRect in = *r;
  // Two corners are mapped, so a quarter turn can reverse the sides: (10, 5) may go to (-5, 10),
  // leaving right below a left of 0 until fpRectNormalise.
  fpMatrixTransformXY(&out->right, &out->top, m, in.right, in.top);
  fpMatrixTransformXY(&out->left, &out->bottom, m, in.left, in.bottom);
}

void fpQuadBounds(FPRect* out, const FPQuad* q) { fpPointsBounds(out, q->p, 4); }

void fpPointsBounds(FPRect* out, const FPPoint* points, int count) {
  // Starting from the first point rather than zeros keeps the origin out of the box; this is why
  // count must be at least 1.
  FPRect box = {points[0].y, points[0].x, points[0].y, points[0].x};
  for (int i = 1; i < count; ++i) {
    box.top = std::max(box.top, points[i].y);
    box.left = std::min(box.left, points[i].x);
    box.bottom = std::min(box.bottom, points[i].y);
    box.right = std::max(box.right, points[i].x);
  }
  *out = box;
}

namespace {

void rotationAbout(FPMatrix* out, double degrees, float cx, float cy) {
  const FPPoint centre = {cx, cy};
  fpMatrixRotateAbout(out, degToRad(degrees), &centre);
}

}  // namespace

void fpPointRotate(FPPoint* p, double degrees, float cx, float cy) {
  FPMatrix m;
  rotationAbout(&m, degrees, cx, cy);
  fpMatrixTransformPoint(p, &m, p);
}

void fpQuadRotate(FPQuad* q, double degrees, float cx, float cy) {
  // Skipping tiny angles spares level quads needless rounding.
  if (std::fabs(degrees) < 0.0001) return;
  FPMatrix m;
  rotationAbout(&m, degrees, cx, cy);
  fpMatrixTransformQuad(q, &m, q);
}

void fpRectRotate(FPRect* r, double degrees, float x, float y) {
  const double radians = degToRad(degrees);
  const float cosine = static_cast<float>(std::cos(radians));
  const float sine = static_cast<float>(std::sin(radians));
  // At 90 degrees (1, 0) turns to (0, 1); the move by (-x, -y) comes after the turn.
  const FPMatrix m = {cosine, sine, -sine, cosine, -x, -y};
  fpMatrixTransformRect(r, &m, r);
}
