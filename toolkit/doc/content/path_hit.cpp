#include "doc/content/path_hit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/geometry/rect.h"
#include "doc/content/path_geometry.h"
#include "doc/content/path_node.h"
#include "doc/content/path_shape.h"
#include "doc/content/vis_clip.h"

namespace {

constexpr float kSame = 0.0001f;
constexpr float kNear = 5;
constexpr float kCrossSlack = 0.1f;
constexpr float kFlatness = 1;
// Each halving doubles the pieces; a curve not flat after this many (huge
// or non-finite coordinates) is taken as it is.
constexpr int kMaxHalvings = 16;

struct PathPoint {
  FPPoint p;
  bool start;  // begins a subpath: no edge leads to it
};

struct Edge {
  FPPoint a, b;
};

struct Cubic {
  FPPoint p[4];
  int depth;
};

FPPoint mid(FPPoint a, FPPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

bool samePoint(FPPoint a, FPPoint b) { return std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame; }

bool isFlat(const Cubic& c) {
  FPPoint m = mid(c.p[1], c.p[2]);
  FPPoint b = mid(mid(mid(c.p[0], c.p[1]), m), mid(m, mid(c.p[2], c.p[3])));
  return std::hypot(m.x - b.x, m.y - b.y) <= kFlatness;
}

// Calls `piece` (control points) for each flat piece of the curve, in order.
template <typename Piece>
void flattenCubic(const FPPoint (&control)[4], Piece piece) {
  std::vector<Cubic> pending{{{control[0], control[1], control[2], control[3]}, 0}};
  while (!pending.empty()) {
    Cubic c = pending.back();
    pending.pop_back();
    if (c.depth >= kMaxHalvings || isFlat(c)) {
      piece(c.p);
      continue;
    }
    FPPoint p01 = mid(c.p[0], c.p[1]), p12 = mid(c.p[1], c.p[2]), p23 = mid(c.p[2], c.p[3]);
    FPPoint p012 = mid(p01, p12), p123 = mid(p12, p23), m = mid(p012, p123);
    pending.push_back({{m, p123, p23, c.p[3]}, c.depth + 1});
    pending.push_back({{c.p[0], p01, p012, m}, c.depth + 1});
  }
}

FPPoint pointAt(const PathOp* op, int index) { return {op->values[2 * index], op->values[2 * index + 1]}; }

bool isCurve(int kind) { return kind == kPathCurveTo || kind == kPathCurveV || kind == kPathCurveY; }

// The control points of a curve segment starting at `current`; false when
// the segment holds too few values.
bool curveOf(const PathOp* op, FPPoint current, FPPoint (&out)[4]) {
  int kind = pathOpKind(op);
  uint32_t need = kind == kPathCurveTo ? 6 : 4;
  if (pathOpCount(op) < need) return false;
  if (kind == kPathCurveTo) {
    out[0] = current, out[1] = pointAt(op, 0), out[2] = pointAt(op, 1), out[3] = pointAt(op, 2);
  } else if (kind == kPathCurveV) {
    out[0] = current, out[1] = current, out[2] = pointAt(op, 0), out[3] = pointAt(op, 1);
  } else {
    out[0] = current, out[1] = pointAt(op, 0), out[2] = pointAt(op, 1), out[3] = pointAt(op, 1);
  }
  return true;
}

std::vector<PathPoint> pathPoints(const PathOp* first) {
  std::vector<PathPoint> points;
  FPPoint current{0, 0};
  FPPoint start{0, 0};
  auto add = [&](FPPoint p) {
    if (!samePoint(p, current)) points.push_back({p, false});
    current = p;
  };
  for (const PathOp* op = first; op; op = op->next) {
    int kind = pathOpKind(op);
    if (kind == kPathMoveTo && pathOpCount(op) >= 2) {
      if (!op->next || pathOpKind(op->next) == kPathMoveTo) continue;
      current = start = pointAt(op, 0);
      points.push_back({current, true});
    } else if (kind == kPathLineTo && pathOpCount(op) >= 2) {
      add(pointAt(op, 0));
    } else if (isCurve(kind)) {
      FPPoint control[4];
      if (!curveOf(op, current, control)) continue;
      flattenCubic(control, [&](const FPPoint* p) {
        for (int i = 1; i < 4; ++i) add(p[i]);
      });
    } else if (kind == kPathClose) {
      add(start);
    }
  }
  return points;
}

// The drawn edges; with `closeSubpaths` also the edge from each subpath's
// last point back to its first, as filling draws it.
std::vector<Edge> edgesOf(const std::vector<PathPoint>& points, bool closeSubpaths) {
  std::vector<Edge> edges;
  std::size_t subpathStart = 0;
  auto closeFrom = [&](std::size_t lastIndex) {
    if (closeSubpaths && lastIndex > subpathStart && !samePoint(points[lastIndex].p, points[subpathStart].p)) {
      edges.push_back({points[lastIndex].p, points[subpathStart].p});
    }
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].start) {
      if (i > 0) closeFrom(i - 1);
      subpathStart = i;
      continue;
    }
    if (i > 0) edges.push_back({points[i - 1].p, points[i].p});
  }
  if (!points.empty()) closeFrom(points.size() - 1);
  return edges;
}

bool nearEdge(const Edge& e, FPPoint p) {
  float minX = std::min(e.a.x, e.b.x), maxX = std::max(e.a.x, e.b.x);
  float minY = std::min(e.a.y, e.b.y), maxY = std::max(e.a.y, e.b.y);
  if (std::fabs(e.a.y - e.b.y) < kSame) {
    return p.x >= minX - kNear && p.x <= maxX + kNear && std::fabs(p.y - e.a.y) <= kNear;
  }
  if (std::fabs(e.a.x - e.b.x) < kSame) {
    return p.y >= minY - kNear && p.y <= maxY + kNear && std::fabs(p.x - e.a.x) <= kNear;
  }
  double dx = e.b.x - e.a.x, dy = e.b.y - e.a.y;
  double t = ((p.x - e.a.x) * dx + (p.y - e.a.y) * dy) / (dx * dx + dy * dy);
  double footX = e.a.x + t * dx, footY = e.a.y + t * dy;
  if (std::hypot(footX - p.x, footY - p.y) > kNear) return false;
  return footX >= minX && footX <= maxX && footY >= minY && footY <= maxY;
}

bool evenOddCode(int code) {
  return code == kPaintEOFillStroke || code == kPaintEOFill || code == kPaintEOClip ||
         code == kPaintGradientEOFillStroke || code == kPaintGradientEOFill;
}

struct Crossing {
  float x;
  int winding;  // +1 for an edge running down, -1 for one running up
};

// Inside by the fill rule of `code` (with `fill`), or on a crossing of the
// point's row. A point on a horizontal edge is on the path.
bool pointIsInPath(const std::vector<Edge>& edges, FPPoint p, bool fill, int code) {
  std::vector<Crossing> crossings;
  for (const Edge& e : edges) {
    float minY = std::min(e.a.y, e.b.y), maxY = std::max(e.a.y, e.b.y);
    if (std::fabs(e.a.y - e.b.y) < kSame) {
      float minX = std::min(e.a.x, e.b.x), maxX = std::max(e.a.x, e.b.x);
      if (std::fabs(p.y - e.a.y) < kSame && p.x >= minX - kSame && p.x <= maxX + kSame) return true;
      continue;
    }
    // Half-open rows: a vertex shared by two edges is crossed once.
    if (p.y < minY || p.y >= maxY) continue;
    float x = std::fabs(e.a.x - e.b.x) < kSame ? e.a.x : e.a.x + (p.y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y);
    crossings.push_back({x, e.a.y > e.b.y ? 1 : -1});
  }
  std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
  if (!fill) {
    return std::any_of(crossings.begin(), crossings.end(), [&](const Crossing& c) { return std::fabs(c.x - p.x) < kSame; });
  }
  if (evenOddCode(code)) {
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      if (p.x >= crossings[i].x && p.x <= crossings[i + 1].x) return true;
    }
    return false;
  }
  int sum = 0;
  for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
    sum += crossings[i].winding;
    if (sum != 0 && p.x >= crossings[i].x && p.x <= crossings[i + 1].x) return true;
  }
  return false;
}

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
  return p->x - box.left <= kNear || box.right - p->x <= kNear || p->y - box.bottom <= kNear || box.top - p->y <= kNear;
}

float slopeOf(const Edge& e) {
  if (std::fabs(e.a.y - e.b.y) < kSame) return 0;
  return (e.b.y - e.a.y) / (e.b.x - e.a.x);
}

bool withinBox(const Edge& e, float x, float y) {
  return x >= std::min(e.a.x, e.b.x) - kCrossSlack && x <= std::max(e.a.x, e.b.x) + kCrossSlack &&
         y >= std::min(e.a.y, e.b.y) - kCrossSlack && y <= std::max(e.a.y, e.b.y) + kCrossSlack;
}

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

}  // namespace

int fpPathHitTest(const VisObj* node, const FPPoint* point) {
  if (!node || !point) return 0;
  FPRect box = normalisedBox(node);
  if (!fpRectNearPoint(&box, point, kNear) || fpPathHasCircle(node)) return 0;
  if (fpPathIsRectangle(node)) return rectangleHit(node, point) ? 1 : 0;
  std::vector<PathPoint> points = pathPoints(fpVisPath(node)->segments);
  for (const Edge& e : edgesOf(points, false)) {
    if (nearEdge(e, *point)) return 1;
  }
  bool fill = fillsArea(node);
  return pointIsInPath(edgesOf(points, fill), *point, fill, fpVisPath(node)->paintCode) ? 1 : 0;
}

int fpPathInRect(const VisObj* node, const FPRect* rect) {
  if (!node || !rect || fpPathHasCircle(node)) return 0;
  if (fpPathIsRectangle(node) && fillsArea(node)) return 1;
  FPRect r = *rect;
  fpRectNormalise(&r);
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
      FPPoint control[4];
      if (!curveOf(op, current, control)) continue;
      bool meets = false;
      if (placed) {
        flattenCubic(control, [&](const FPPoint* p) {
          for (int i = 0; i < 3 && !meets; ++i) meets = lineMeetsRect(p[i], p[i + 1], r);
        });
      }
      if (meets) return 1;
      current = control[3];
      placed = true;
    }
  }
  return 0;
}
