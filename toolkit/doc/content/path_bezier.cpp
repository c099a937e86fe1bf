// Bezier curve records: made from path segments, tested for flatness and
// halved until flat.
#include "doc/content/path_bezier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"

namespace {

struct Point {
  float x, y;
};

Point mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

void setBox(FPBezCurve* c) {
  c->box.left = std::min({c->x0, c->x1, c->x2, c->x3});
  c->box.right = std::max({c->x0, c->x1, c->x2, c->x3});
  c->box.bottom = std::min({c->y0, c->y1, c->y2, c->y3});
  c->box.top = std::max({c->y0, c->y1, c->y2, c->y3});
}

bool usable(const FPBezCurve* c) {
  for (float v : {c->x0, c->y0, c->x1, c->y1, c->x2, c->y2, c->x3, c->y3})
    if (!std::isfinite(v) || std::fabs(v) > kBezMaxCoordinate) return false;
  return true;
}

// Whether the curve's control points come into `focus` (always without one).
bool reaches(const FPBezCurve* c, const FPRect* focus) {
  if (!focus) return true;
  return std::max({c->x0, c->x1, c->x2, c->x3}) >= focus->left &&
         std::min({c->x0, c->x1, c->x2, c->x3}) <= focus->right &&
         std::max({c->y0, c->y1, c->y2, c->y3}) >= focus->bottom &&
         std::min({c->y0, c->y1, c->y2, c->y3}) <= focus->top;
}

int flatten(FPBezCurve* curve, float tolerance, const FPRect* focus, int depth) {
  if (depth >= kBezMaxHalvings || !reaches(curve, focus) || fpBezCurveIsFlat(curve, tolerance)) return 0;
  if (int rc = fpBezCurveSplit(curve)) return rc;
  trvWorkAdd(1);
  FPBezCurve* second = curve->next;
  if (int rc = flatten(curve, tolerance, focus, depth + 1)) return rc;
  return flatten(second, tolerance, focus, depth + 1);
}

}  // namespace

FPBezCurve* fpBezCurveCreate() {
  auto* curve = static_cast<FPBezCurve*>(trvMalloc(sizeof(FPBezCurve), "fpBezCurveCreate"));
  if (curve) std::memset(curve, 0, sizeof(FPBezCurve));
  return curve;
}

FPBezCurve* fpBezCurveListFree(FPBezCurve* first) {
  while (first) {
    FPBezCurve* next = first->next;
    std::free(first);
    first = next;
  }
  return nullptr;
}

int fpBezCurveFromSegment(const FPPoint* current, const PathOp* segment, FPBezCurve* curve) {
  const int kind = pathOpKind(segment);
  const uint32_t need = kind == kPathCurveTo ? 6 : 4;
  if ((kind != kPathCurveTo && kind != kPathCurveV && kind != kPathCurveY) || pathOpCount(segment) < need)
    return trvSetError(kErrInvalidArgument, "Not a curve segment");
  const float* v = segment->values;
  curve->x0 = current->x, curve->y0 = current->y;
  if (kind == kPathCurveTo) {
    curve->x1 = v[0], curve->y1 = v[1], curve->x2 = v[2], curve->y2 = v[3], curve->x3 = v[4], curve->y3 = v[5];
  } else if (kind == kPathCurveV) {
    curve->x1 = current->x, curve->y1 = current->y, curve->x2 = v[0], curve->y2 = v[1], curve->x3 = v[2], curve->y3 = v[3];
  } else {
    curve->x1 = v[0], curve->y1 = v[1], curve->x2 = v[2], curve->y2 = v[3], curve->x3 = v[2], curve->y3 = v[3];
  }
  setBox(curve);
  return 0;
}

int fpBezCurveIsFlat(const FPBezCurve* c, float tolerance) {
  const Point p0{c->x0, c->y0}, p1{c->x1, c->y1}, p2{c->x2, c->y2}, p3{c->x3, c->y3};
  const Point m = mid(p1, p2);
  const Point b = mid(mid(mid(p0, p1), m), mid(m, mid(p2, p3)));
  return std::hypot(m.x - b.x, m.y - b.y) <= tolerance ? 1 : 0;
}

void fpBezCurveHalve(const FPBezCurve* c, FPBezCurve* first, FPBezCurve* second) {
  const Point p0{c->x0, c->y0}, p1{c->x1, c->y1}, p2{c->x2, c->y2}, p3{c->x3, c->y3};
  const Point p01 = mid(p0, p1), p12 = mid(p1, p2), p23 = mid(p2, p3);
  const Point p012 = mid(p01, p12), p123 = mid(p12, p23), m = mid(p012, p123);
  const FPRect box = c->box;
  FPBezCurve* next = c->next;
  *second = {m.x, m.y, p123.x, p123.y, p23.x, p23.y, p3.x, p3.y, box, next};
  *first = {p0.x, p0.y, p01.x, p01.y, p012.x, p012.y, m.x, m.y, box, next};
}

int fpBezCurveSplit(FPBezCurve* c) {
  auto* second = static_cast<FPBezCurve*>(trvMalloc(sizeof(FPBezCurve), "fpbezcurve divideList2"));
  if (!second) return trvGetError();
  fpBezCurveHalve(c, c, second);
  c->next = second;
  return 0;
}

int fpBezCurveListFlatten(FPBezCurve* first, float tolerance) {
  return fpBezCurveListFlattenAround(first, tolerance, nullptr);
}

int fpBezCurveListFlattenAround(FPBezCurve* first, float tolerance, const FPRect* focus) {
  for (FPBezCurve* c = first; c; c = c->next)
    if (!usable(c)) return trvSetError(kErrOutOfRange, "Curve coordinates out of range");
  for (FPBezCurve* c = first; c;) {
    FPBezCurve* after = c->next;
    if (int rc = flatten(c, tolerance, focus, 0)) return rc;
    c = after;
  }
  return 0;
}
