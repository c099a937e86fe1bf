#include "doc/content/path_geometry.h"

#include <cmath>

#include "core/geometry/matrix.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "core/geometry/transform.h"

namespace {

const PathOp* segmentsOf(const VisObj* node) { return node ? fpVisPath(node)->segments : nullptr; }

FPPoint pointAt(const PathOp* op, uint32_t index) { return {op->values[2 * index], op->values[2 * index + 1]}; }

// Calls `visit` (point) for every point that counts for the box, in order;
// a circle instead calls `circle` (centre, radius).
template <typename Visit, typename Circle>
void forEachBoxPoint(const PathOp* op, Visit visit, Circle circle) {
  for (; op; op = op->next) {
    switch (pathOpKind(op)) {
      case kPathCurveTo:
      case kPathLineTo:
      case kPathCurveV:
      case kPathCurveY:
      case kPathRect:
        for (uint32_t i = 0; i + 1 < pathOpCount(op); i += 2) visit(pointAt(op, i / 2));
        break;
      case kPathMoveTo:
        if (op->next) visit(pointAt(op, 0));
        break;
      case kPathCircle:
        if (pathOpCount(op) >= 3) circle(pointAt(op, 0), op->values[2]);
        break;
      default: break;
    }
  }
}

void circleBox(FPRect* rect, FPPoint centre, float radius) {
  *rect = {centre.y + radius, centre.x - radius, centre.y - radius, centre.x + radius};
}

}  // namespace

void fpPathGetBBox(FPRect* rect, const VisObj* node) {
  const PathOp* first = segmentsOf(node);
  fpRectClear(rect);
  if (!first) return;
  if (pathOpCount(first) >= 2) {
    FPPoint start = pointAt(first, 0);
    *rect = {start.y, start.x, start.y, start.x};
  }
  forEachBoxPoint(
      first, [&](FPPoint p) { fpRectAddPoint(&p, rect); },
      [&](FPPoint centre, float radius) { circleBox(rect, centre, radius); });
}

void fpPathGetRotatedBBox(FPRect* rect, const VisObj* node, double degrees) {
  fpPathGetBBox(rect, node);
  fpRectRotate(rect, -degrees, 0, 0);
}

void fpPathGetRotatedQuad(FPQuad* quad, const VisObj* node, const FPRect* rect, float growX, float growY) {
  const PathOp* first = segmentsOf(node);
  double angle = node ? fpMatrixAngle(&fpVisPath(node)->ctm) : 0;
  fpQuadFromRect(quad, rect);
  if (std::fabs(angle) < 0.0001 || !first) return;
  double degrees = angle * 57.29578;
  FPPoint centre;
  fpRectCentre(&centre, rect);
  bool any = false;
  FPRect box = {};
  auto add = [&](FPPoint p) {
    fpPointRotate(&p, -degrees, centre.x, centre.y);
    if (!any) box = {p.y, p.x, p.y, p.x};
    any = true;
    fpRectAddPoint(&p, &box);
  };
  if (pathOpCount(first) >= 2) add(pointAt(first, 0));
  forEachBoxPoint(first, add, [&](FPPoint c, float r) {
    add({c.x - r, c.y - r});
    add({c.x + r, c.y + r});
  });
  fpRectGrow(&box, growX, growY);
  fpQuadFromRect(quad, &box);
  fpQuadRotate(quad, degrees, centre.x, centre.y);
}

int fpPathWithinRect(const FPRect* rect, const VisObj* node, double degrees) {
  for (const PathOp* op = segmentsOf(node); op; op = op->next) {
    int kind = pathOpKind(op);
    if (kind < kPathCurveTo || kind > kPathCircle || kind == kPathClose) continue;
    if (kind == kPathCircle) {
      if (pathOpCount(op) < 3) continue;
      FPPoint centre = pointAt(op, 0);
      fpPointRotate(&centre, -degrees, 0, 0);
      FPRect box;
      circleBox(&box, centre, op->values[2]);
      if (!fpRectWithin(&box, rect)) return 0;
      continue;
    }
    for (uint32_t i = 0; i + 1 < pathOpCount(op); i += 2) {
      FPPoint p = pointAt(op, i / 2);
      fpPointRotate(&p, -degrees, 0, 0);
      if (!fpRectNearPoint(rect, &p, 0.5f)) return 0;
    }
  }
  return 1;
}

int fpPathSegmentCount(const VisObj* node) {
  int count = 0;
  for (const PathOp* op = segmentsOf(node); op; op = op->next) ++count;
  return count;
}

int fpPathPointCount(const VisObj* node) {
  int count = 0;
  for (const PathOp* op = segmentsOf(node); op; op = op->next) {
    switch (pathOpKind(op)) {
      case kPathCurveTo: count += 3; break;
      case kPathLineTo: count += 1; break;
      case kPathMoveTo: count += op->next ? 1 : 0; break;
      case kPathRect: count += 5; break;
      case kPathCurveV:
      case kPathCurveY: count += 2; break;
      default: break;
    }
  }
  return count;
}

int fpPathHasCircle(const VisObj* node) {
  for (const PathOp* op = segmentsOf(node); op; op = op->next) {
    if (pathOpKind(op) == kPathCircle) return 1;
  }
  return 0;
}

void fpPathFirstPoint(FPPoint* point, const VisObj* node) {
  const PathOp* first = segmentsOf(node);
  *point = first && pathOpCount(first) >= 2 ? pointAt(first, 0) : FPPoint{0, 0};
}

float fpPathSlope(const FPPoint* p, const FPPoint* q) {
  if (!p || !q || p == q) return 0;
  if (p->y == q->y) return 1000;
  return (p->x - q->x) / (p->y - q->y);
}
