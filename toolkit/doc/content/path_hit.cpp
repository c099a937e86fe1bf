/*
 * Decides whether a point touches a path and whether a path meets a rectangle. Both entry points
 * first settle null nodes, circles and filling rectangle paths by rule, and only then look at
 * edges. The point test turns the path into a point list, measures the distance to its edges and
 * then asks pointIsInPath about the inside. The rectangle test walks the segments itself, carrying
 * a current point, and flattens curves as it meets them. Curves are refined only inside a focus
 * box around the point or rectangle, so distant ones stay coarse.
 */
#include "doc/content/path_hit.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/rect.h"
#include "doc/content/path_bezier.h"
#include "doc/content/path_geometry.h"
#include "doc/content/path_node.h"
#include "doc/content/path_points.h"
#include "doc/content/path_shape.h"
#include "doc/content/vis_clip.h"

namespace {

constexpr float kSame = 0.0001f;
constexpr float kNear = 5;
constexpr float kCrossSlack = 0.1f;
constexpr float kFlatness = 1;
// Curves are halved only within this distance of what a test is about,
// a little beyond the distances the test itself uses.
constexpr float kFocusMargin = kNear + 1;

struct Edge {
  FPPoint a, b;
};

FPPoint pointAt(const PathOp* op, int index) { return {op->values[2 * index], op->values[2 * index + 1]}; }

bool isCurve(int kind) { return kind == kPathCurveTo || kind == kPathCurveV || kind == kPathCurveY; }

// Edges that run along an axis are hit up to 5 beyond their ends as well; a slanting edge is hit
// only where the foot of the perpendicular falls on the edge itself.
bool pathSegmentNear(const Edge& e, FPPoint p) {
  float minX = std::min(e.a.x, e.b.x), maxX = std::max(e.a.x, e.b.x);
  float minY = std::min(e.a.y, e.b.y), maxY = std::max(e.a.y, e.b.y);
  // A zero-length edge ends up in this branch, so the squared length divided by further down is
  // never zero.
  if (std::fabs(e.a.y - e.b.y) < kSame) {
    return p.x >= minX - kNear && p.x <= maxX + kNear && std::fabs(p.y - e.a.y) <= kNear;
  }
  if (std::fabs(e.a.x - e.b.x) < kSame) {
    return p.y >= minY - kNear && p.y <= maxY + kNear && std::fabs(p.x - e.a.x) <= kNear;
  }
  double dx = e.b.x - e.a.x, dy = e.b.y - e.a.y;
  // t is the foot's position along the edge, 0 at a and 1 at b. For (0,0) to (30,40) and the point
  // (22,21), t = 1500/2500 = 0.6, the foot is (18,24) and the distance is exactly 5, still a hit.
  double t = ((p.x - e.a.x) * dx + (p.y - e.a.y) * dy) / (dx * dx + dy * dy);
  double footX = e.a.x + t * dx, footY = e.a.y + t * dy;
  if (std::hypot(footX - p.x, footY - p.y) > kNear) return false;
  return footX >= minX && footX <= maxX && footY >= minY && footY <= maxY;
}

// A path that counts as clip only is not hit through its interior, even when its paint code is in
// the filling range.
bool fillsArea(const VisObj* node) { return fpPathFillsOrClips(node) && !fpVisIsClipOnly(node); }

FPRect normalisedBox(const VisObj* node) {
  FPRect box = node->bbox;
  fpRectNormalise(&box);
  return box;
}

bool rectangleHit(const VisObj* node, const FPPoint* p) {
  FPRect box = normalisedBox(node);
  FPRect grown = box;
  fpRectGrow(&grown, kNear, kNear);
  if (!fpRectContainsPoint(&grown, p)) return false;
  if (fillsArea(node)) return true;
  // The point is already known to lie in the grown box, so one-sided comparisons are enough: a
  // point just outside an edge gives a negative difference and passes.
  return p->x - box.left <= kNear || box.right - p->x <= kNear || p->y - box.bottom <= kNear || box.top - p->y <= kNear;
}

// The edge must not be vertical, since the x difference is the divisor; segmentsIntersect handles
// vertical edges before it asks for a slope.
float slopeOf(const Edge& e) {
  if (std::fabs(e.a.y - e.b.y) < kSame) return 0;
  return (e.b.y - e.a.y) / (e.b.x - e.a.x);
}

bool withinBox(const Edge& e, float x, float y) {
  return x >= std::min(e.a.x, e.b.x) - kCrossSlack && x <= std::max(e.a.x, e.b.x) + kCrossSlack &&
         y >= std::min(e.a.y, e.b.y) - kCrossSlack && y <= std::max(e.a.y, e.b.y) + kCrossSlack;
}

// Finds where the two infinite lines cross, then requires that point to lie in the boxes of both
// edges. For (0,0)-(10,10) and (0,10)-(10,0) the slopes are 1 and -1, the intercepts 0 and 10, so
// x = 10/2 = 5 and y = 5.
bool segmentsIntersect(const Edge& s, const Edge& t) {
  bool sVertical = std::fabs(s.a.x - s.b.x) < kSame;
  bool tVertical = std::fabs(t.a.x - t.b.x) < kSame;
  if (sVertical && tVertical) return false;
  float x, y;
  if (sVertical || tVertical) {
    const Edge& vertical = sVertical ? s : t;
    const Edge& other = sVertical ? t : s;
    x = vertical.a.x;
    y = other.a.y + slopeOf(other) * (x - other.a.x);
  } else {
    float ms = slopeOf(s), mt = slopeOf(t);
    // Parallel lines have no single crossing; the box test decides for them.
    if (std::fabs(ms - mt) < kSame) return false;
    float bs = s.a.y - ms * s.a.x, bt = t.a.y - mt * t.a.x;
    x = (bt - bs) / (ms - mt);
    y = ms * x + bs;
  }
  return withinBox(s, x, y) && withinBox(t, x, y);
}

bool lineMeetsRect(FPPoint a, FPPoint b, const FPRect& r) {
  const Edge sides[4] = {{{r.left, r.bottom}, {r.right, r.bottom}},
                         {{r.right, r.bottom}, {r.right, r.top}},
                         {{r.right, r.top}, {r.left, r.top}},
                         {{r.left, r.top}, {r.left, r.bottom}}};
  Edge line{a, b};
  for (const Edge& side : sides) {
    if (segmentsIntersect(line, side)) return true;
  }
  // A line that crosses no edge meets the rectangle only when it lies inside.
  return fpRectContainsPoint(&r, &a) != 0;
}

// Near any drawn edge: between consecutive points, none leading to a
// subpath start.
bool nearAnyEdge(const PathPoint* points, int32_t count, FPPoint p) {
  for (int32_t k = 1; k < count; ++k) {
    if (points[k].flag) continue;
    if (pathSegmentNear({{points[k - 1].x, points[k - 1].y}, {points[k].x, points[k].y}}, p)) return true;
  }
  return false;
}

// Calls `leg` for each leg of the control polygons of the curve's flat
// pieces until it answers true; false when none does or the curve cannot
// be flattened. Only the pieces that come into `focus` are halved.
template <typename Leg>
bool anyCurveLeg(const PathOp* op, FPPoint current, const FPRect& focus, Leg leg) {
  FPBezCurve* curve = fpBezCurveCreate();
  if (!curve) return false;
  bool met = false;
  if (fpBezCurveFromSegment(&current, op, curve) == 0 && fpBezCurveListFlattenAround(curve, kFlatness, &focus) == 0) {
    for (const FPBezCurve* c = curve; c && !met; c = c->next) {
      const FPPoint p[4] = {{c->x0, c->y0}, {c->x1, c->y1}, {c->x2, c->y2}, {c->x3, c->y3}};
      // Each piece gives three legs, from start through both control points to the end; the loops
      // stop at the first leg that answers true, and the list is freed either way.
      for (int k = 0; k < 3 && !met; ++k) met = leg(p[k], p[k + 1]);
    }
  }
  fpBezCurveListFree(curve);
  return met;
}

}  // namespace

int fpPathHitTest(const VisObj* node, const FPPoint* point) {
  if (!node || !point) return 0;
  FPRect box = normalisedBox(node);
  if (!fpRectNearPoint(&box, point, kNear) || fpPathHasCircle(node)) return 0;
  if (fpPathIsRectangle(node)) return rectangleHit(node, point) ? 1 : 0;
  // A box of no size at the point, grown next to reach 6 units to each side, one more than the hit
  // distance.
  FPRect focus = {point->y, point->x, point->y, point->x};
  fpRectGrow(&focus, kFocusMargin, kFocusMargin);
  int32_t count = 0;
  TRVBuffer* buffer = fpPathToPointsAround(node, &focus, &count);
  if (!buffer) return 0;
  const auto* points = reinterpret_cast<const PathPoint*>(buffer->data);
  const bool fill = fillsArea(node);
  // An edge within reach settles the test; pointIsInPath then adds the interior for filling paths,
  // closing open subpaths that nearAnyEdge left open.
  const int hit = nearAnyEdge(points, count, *point) ||
                  pointIsInPath(points, count, point, fill, fpVisPath(node)->paintCode);
  // `points` looks into this buffer, so it is released only after both tests have run.
  trvBufferFree(buffer);
  return hit;
}

int fpPathInRect(const VisObj* node, const FPRect* rect) {
  if (!node || !rect || fpPathHasCircle(node)) return 0;
  if (fpPathIsRectangle(node) && fillsArea(node)) return 1;
  FPRect r = *rect;
  fpRectNormalise(&r);
  FPRect focus = r;
  fpRectGrow(&focus, kFocusMargin, kFocusMargin);
  FPPoint current{0, 0};
  bool placed = false;  // segments before the first move only set the current point
  for (const PathOp* op = fpVisPath(node)->segments; op; op = op->next) {
    int kind = pathOpKind(op);
    if ((kind == kPathMoveTo || kind == kPathLineTo) && pathOpCount(op) >= 2) {
      FPPoint p = pointAt(op, 0);
      if (kind == kPathLineTo && placed && lineMeetsRect(current, p, r)) return 1;
      current = p;
      placed = true;
    } else if (isCurve(kind)) {
      // The full form needs three points and the short forms two; a curve with fewer values is
      // skipped and leaves the current point where it was.
      if (pathOpCount(op) < (kind == kPathCurveTo ? 6u : 4u)) continue;
      if (placed && anyCurveLeg(op, current, focus, [&](FPPoint a, FPPoint b) { return lineMeetsRect(a, b, r); })) return 1;
      // The end point is the last pair: index 2 of six values, index 1 of four.
      current = pointAt(op, static_cast<int>(pathOpCount(op) / 2) - 1);
      placed = true;
    }
  }
  return 0;
}
