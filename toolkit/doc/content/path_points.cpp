// Path nodes as point lists, and the inside test over them.
#include "doc/content/path_points.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/path_bezier.h"

namespace {

constexpr float kSame = 0.0001f;
constexpr float kFlatness = 1;

bool same(float a, float b) { return std::fabs(a - b) < kSame; }

// The state handed through the add functions while a path is converted. `current` is the last
// point added, from which a curve starts; the first error stays in `rc` and turns later additions
// into no-ops.
struct PointList {
  TRVBuffer* buffer;
  const FPRect* focus;  // where curves are halved; null: everywhere
  FPPoint current;
  int rc;
};

void add(PointList* list, FPPoint p, int32_t flag) {
  if (list->rc != 0) return;
  // Repeated points are dropped so that no zero-length edges arise, but a subpath start is kept
  // even where the previous subpath ended, because its flag separates the two.
  if (flag == 0 && same(p.x, list->current.x) && same(p.y, list->current.y)) return;
  const PathPoint point = {p.x, p.y, flag};
  list->rc = trvBufferAdd(list->buffer, &point, sizeof point);
  list->current = p;
}

void addCurve(PointList* list, const PathOp* op) {
  FPBezCurve* curve = fpBezCurveCreate();
  if (!curve) {
    list->rc = trvGetError();
    return;
  }
  int rc = fpBezCurveFromSegment(&list->current, op, curve);
  if (rc == 0) rc = fpBezCurveListFlattenAround(curve, kFlatness, list->focus);
  for (const FPBezCurve* c = curve; rc == 0 && c; c = c->next) {
    // The start of a piece is already in the list as the previous point, so only its control
    // points and its end are added.
    add(list, {c->x1, c->y1}, 0);
    add(list, {c->x2, c->y2}, 0);
    add(list, {c->x3, c->y3}, 0);
  }
  fpBezCurveListFree(curve);
  // Stored only on failure, so that a success here does not wipe out an error recorded by add.
  if (rc != 0) list->rc = rc;
}

bool isCurve(int kind) { return kind == kPathCurveTo || kind == kPathCurveV || kind == kPathCurveY; }

struct Edge {
  FPPoint a, b;
};

// The edges between consecutive points, none leading to a subpath start;
// with `close`, also each subpath's way back to its start.
std::vector<Edge> edgesOf(const PathPoint* points, int32_t count, bool close) {
  std::vector<Edge> edges;
  int32_t start = 0;
  auto closeFrom = [&](int32_t last) {
    // A subpath of one point has no way back, and one that already ends at its start needs none.
    // An open (0,0), (10,0), (10,10) gains the edge (10,10) to (0,0).
    if (close && last > start && !(same(points[last].x, points[start].x) && same(points[last].y, points[start].y)))
      edges.push_back({{points[last].x, points[last].y}, {points[start].x, points[start].y}});
  };
  for (int32_t k = 0; k < count; ++k) {
    if (points[k].flag) {
      if (k > 0) closeFrom(k - 1);
      start = k;
      continue;
    }
    if (k > 0) edges.push_back({{points[k - 1].x, points[k - 1].y}, {points[k].x, points[k].y}});
  }
  // The last subpath has no following start to trigger its closing.
  if (count > 0) closeFrom(count - 1);
  return edges;
}

bool evenOddCode(int code) {
  return code == kPaintEOFillStroke || code == kPaintEOFill || code == kPaintEOClip ||
         code == kPaintGradientEOFillStroke || code == kPaintGradientEOFill;
}

struct PathCrossing {
  float x;
  int winding;  // +1 for an edge running down, -1 for one running up
};

// Where an edge that is not horizontal crosses the row of `y`.
PathCrossing pathRowCrossing(const Edge& e, float y) {
  // Horizontal edges must be sorted out by the caller, as the y difference is the divisor. The
  // edge (0,0) to (10,20) crosses y = 5 at x = 5 * 10 / 20 = 2.5.
  const float x = same(e.a.x, e.b.x) ? e.a.x : e.a.x + (y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y);
  return {x, e.a.y > e.b.y ? 1 : -1};
}

}  // namespace

TRVBuffer* fpPathToPoints(const VisObj* node, int32_t* count) { return fpPathToPointsAround(node, nullptr, count); }

TRVBuffer* fpPathToPointsAround(const VisObj* node, const FPRect* focus, int32_t* count) {
  *count = 0;
  PointList list = {trvBufferCreate(), focus, {0, 0}, 0};
  if (!list.buffer) return nullptr;
  FPPoint start = {0, 0};
  // A null node yields an empty buffer, not null; null is kept for errors.
  for (const PathOp* op = node ? fpVisPath(node)->segments : nullptr; op && list.rc == 0; op = op->next) {
    const int kind = pathOpKind(op);
    if (kind == kPathMoveTo && pathOpCount(op) >= 2) {
      // A moveto that draws nothing adds no point and leaves `start` unchanged.
      if (!op->next || pathOpKind(op->next) == kPathMoveTo) continue;
      start = {op->values[0], op->values[1]};
      add(&list, start, 1);
    } else if (kind == kPathLineTo && pathOpCount(op) >= 2) {
      add(&list, {op->values[0], op->values[1]}, 0);
    } else if (isCurve(kind)) {
      addCurve(&list, op);
    } else if (kind == kPathClose) {
      // Unflagged, so it forms the closing edge; add drops it when the subpath has already
      // returned to its start.
      add(&list, start, 0);
    }
  }
  if (list.rc != 0) {
    // On an error the partial list is released here and the count stays 0; otherwise the caller
    // owns the buffer.
    trvBufferFree(list.buffer);
    return nullptr;
  }
  *count = static_cast<int32_t>(list.buffer->length / sizeof(PathPoint));
  return list.buffer;
}

// Collects where the row through the point crosses the edges, sorts the crossings from left to
// right and applies the fill rule to the gaps between them. Without `fill`, only a point on an
// edge counts.
int pointIsInPath(const PathPoint* points, int32_t count, const FPPoint* point, int fill, int paintCode) {
  const FPPoint p = *point;
  std::vector<PathCrossing> crossings;
  for (const Edge& e : edgesOf(points, count, fill != 0)) {
    const float minY = std::min(e.a.y, e.b.y), maxY = std::max(e.a.y, e.b.y);
    if (same(e.a.y, e.b.y)) {
      const float minX = std::min(e.a.x, e.b.x), maxX = std::max(e.a.x, e.b.x);
      // A horizontal edge has no single crossing, so it counts only when the point lies on it.
      if (same(p.y, e.a.y) && p.x >= minX - kSame && p.x <= maxX + kSame) return 1;
      continue;
    }
    // Half-open rows: a vertex shared by two edges is crossed once.
    if (p.y < minY || p.y >= maxY) continue;
    crossings.push_back(pathRowCrossing(e, p.y));
  }
  std::sort(crossings.begin(), crossings.end(), [](const PathCrossing& l, const PathCrossing& r) { return l.x < r.x; });
  if (!fill) return std::any_of(crossings.begin(), crossings.end(), [&](const PathCrossing& c) { return same(c.x, p.x); });
  if (evenOddCode(paintCode)) {
    // Crossings pair up as entry and exit: with x at 0, 10, 20 and 30, a point at 5 is inside and
    // one at 15 is outside.
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
      if (p.x >= crossings[k].x && p.x <= crossings[k + 1].x) return 1;
    return 0;
  }
  int sum = 0;
  for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
    // The sum is the winding number of the gap to the right of crossing k. Windings +1, +1, -1, -1
    // give 1, 2, 1, so the middle gap is inside; +1, -1, +1, -1 give 1, 0, 1 and leave it outside.
    sum += crossings[k].winding;
    if (sum != 0 && p.x >= crossings[k].x && p.x <= crossings[k + 1].x) return 1;
  }
  return 0;
}
