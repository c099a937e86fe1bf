/*
 * Builds, measures and combines four-corner boxes held as bottom-left, top-left, top-right,
 * bottom-right. The bottom edge p0->p3 gives a quad its angle. Work on tilted quads uses copies
 * turned about the origin by minus that angle, so that plain minimum, maximum and box tests apply;
 * fpQuadMerge then turns its result back.
 */
#include "core/geometry/quad.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/geometry/point.h"
#include "core/geometry/rect.h"
#include "core/geometry/transform.h"

void fpQuadFromRect(FPQuad* out, const FPRect* r) {
  *out = {{{r->left, r->bottom}, {r->left, r->top}, {r->right, r->top}, {r->right, r->bottom}}};
}

FPQuad* fpQuadTranslate(FPQuad* q, float dx, float dy) {
  for (FPPoint& p : q->p) {
    p.x += dx;
    p.y += dy;
  }
  return q;
}

// The top corners decide the x swap and the left corners the y swap; the opposite pair follows.
// Single coordinates are exchanged, not whole corners: left corners at x 10 and right ones at 0
// become 0 and 10.
void fpQuadNormalise(FPQuad* q) {
  FPPoint* p = q->p;
  if (p[1].x > p[2].x) {
    std::swap(p[1].x, p[2].x);
    std::swap(p[0].x, p[3].x);
  }
  if (p[1].y < p[0].y) {
    std::swap(p[0].y, p[1].y);
    std::swap(p[2].y, p[3].y);
  }
}

// The bounds of four corners are normalised already.
void fpQuadBBox(FPRect* out, const FPQuad* q) { fpQuadBounds(out, q); }

double fpQuadAngle(const FPQuad* q) {
  if (q == nullptr) return 0;
  return radToDeg(std::atan2(double{q->p[3].y} - q->p[0].y, double{q->p[3].x} - q->p[0].x));
}

// Measured along the axes without levelling, so for a rotated box both values shrink with the tilt
// and reach 0 at 90 degrees; fpQuadLevelSize levels first.
void fpQuadSize(float* width, float* height, const FPQuad* q) {
  const FPPoint* p = q->p;
  *width = std::fabs((p[0].x + p[1].x) / 2 - (p[2].x + p[3].x) / 2);
  *height = std::fabs((p[1].y + p[2].y) / 2 - (p[3].y + p[0].y) / 2);
}

void fpQuadLevelSize(const FPQuad* q, float* width, float* height) {
  FPQuad level = *q;
  // Differences between corners do not depend on the centre of rotation, so the origin serves.
  fpQuadRotate(&level, -fpQuadAngle(q), 0, 0);
  if (width != nullptr) *width = std::fabs(level.p[3].x - level.p[0].x);
  if (height != nullptr) *height = std::fabs(level.p[1].y - level.p[0].y);
}

namespace {

bool flippedX(const FPQuad* q) { return q->p[1].x > q->p[2].x; }
bool flippedY(const FPQuad* q) { return q->p[1].y < q->p[0].y; }

// The union of two level quads, each with its bottom edge dropped to the
// lower of its bottom corners.
void levelUnion(FPQuad* out, const FPQuad* a, const FPQuad* b) {
  FPQuad copies[2] = {*a, *b};
  for (FPQuad& q : copies) {
    const float bottom = std::min(q.p[0].y, q.p[3].y);
    q.p[0].y = bottom;
    q.p[3].y = bottom;
  }
  fpQuadUnion(out, &copies[0], &copies[1]);
}

}  // namespace

void fpQuadUnion(FPQuad* out, const FPQuad* a, const FPQuad* b) {
  const FPPoint* pa = a->p;
  const FPPoint* pb = b->p;
  FPQuad u;
  // Corners that lie on the low side of each axis take the minimum, the others the maximum.
  const bool lowX[4] = {true, true, false, false};
  const bool lowY[4] = {true, false, false, true};
  const bool bothFlippedX = flippedX(a) && flippedX(b);
  const bool bothFlippedY = flippedY(a) && flippedY(b);
  for (int i = 0; i < 4; ++i) {
    // A shared flip reverses the choice: with left corners at 10 and 12 and right corners at 0 and
    // 3, the left ones become 12 and the right ones 0, so the result is flipped too.
    u.p[i].x = lowX[i] != bothFlippedX ? std::min(pa[i].x, pb[i].x) : std::max(pa[i].x, pb[i].x);
    u.p[i].y = lowY[i] != bothFlippedY ? std::min(pa[i].y, pb[i].y) : std::max(pa[i].y, pb[i].y);
  }
  *out = u;
}

int fpQuadMerge(FPQuad* out, const FPQuad* a, const FPQuad* b) {
  const float angleA = static_cast<float>(fpQuadAngle(a));
  const float angleB = static_cast<float>(fpQuadAngle(b));
  if (std::fabs(angleA) < 0.0001f && std::fabs(angleB) < 0.0001f) {
    levelUnion(out, a, b);
    return 1;
  }
  if (std::fabs(angleA - angleB) >= 1) {
    levelUnion(out, a, b);
    return 0;
  }
  FPQuad levelA = *a;
  FPQuad levelB = *b;
  fpQuadRotate(&levelA, -angleA, 0, 0);
  fpQuadRotate(&levelB, -angleB, 0, 0);
  fpQuadUnion(out, &levelA, &levelB);
  // Each input was levelled by its own angle, so with angles 10 and 10.4 the result lies at 10.
  fpQuadRotate(out, angleA, 0, 0);
  return 1;
}

int fpQuadContainsPoint(const FPQuad* q, const FPPoint* p) {
  const double angle = fpQuadAngle(q);
  FPQuad level = *q;
  FPPoint point = *p;
  // Quad and point turn by the same angle about the same centre, which keeps their relative
  // position.
  fpQuadRotate(&level, -angle, 0, 0);
  fpPointRotate(&point, -angle, 0, 0);
  FPRect box;
  fpQuadBounds(&box, &level);
  return fpRectContainsPoint(&box, &point);
}
