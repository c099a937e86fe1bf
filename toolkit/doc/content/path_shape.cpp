/*
 * Classifies a path by walking its segment list. The rectangle test copies the corners into a
 * small fixed array, checks their number against fpPathPointCount and then looks at the four
 * edges; the direction test remembers only the last point and compares each line's ratio with a
 * reference.
 */
#include "doc/content/path_shape.h"

#include <cmath>

#include "doc/content/path_geometry.h"

namespace {

constexpr float kTolerance = 0.0001f;
constexpr int kMaxCorners = 5;

bool near(float a, float b) { return std::fabs(a - b) < kTolerance; }

struct Corners {
  FPPoint points[kMaxCorners];
  int count = 0;
  bool add(float x, float y) {
    if (count == kMaxCorners) return false;
    points[count++] = {x, y};
    return true;
  }
};

// The corners in drawing order; false when the path holds anything else.
bool gatherCorners(const PathOp* op, Corners* corners) {
  bool movedOnce = false;
  for (; op; op = op->next) {
    const float* v = op->values;
    switch (pathOpKind(op)) {
      case kPathLineTo:
        if (!corners->add(v[0], v[1])) return false;
        break;
      case kPathMoveTo:
        // After the first moveto only a final one is accepted, and it adds no corner; one with
        // segments after it starts a second subpath.
        if (movedOnce) {
          if (op->next) return false;
          break;
        }
        movedOnce = true;
        if (!corners->add(v[0], v[1])) return false;
        break;
      case kPathRect:
        // Values 0, 0, 10, 5 give (0,0), (10,0), (10,5), (0,5), (0,0). This fills the array, so
        // any further corner makes add fail.
        if (!corners->add(v[0], v[1]) || !corners->add(v[2], v[1]) || !corners->add(v[2], v[3]) ||
            !corners->add(v[0], v[3]) || !corners->add(v[0], v[1]))
          return false;
        break;
      case kPathClose: break;
      default: return false;
    }
  }
  return true;
}

// Edges alternate between level and upright, each of positive length.
bool formsRectangle(const FPPoint* p) {
  int previous = -1;  // 0 level, 1 upright
  for (int i = 0; i < 4; ++i) {
    const FPPoint& a = p[i];
    const FPPoint& b = p[(i + 1) % 4];
    int direction;
    if (near(a.y, b.y) && !near(a.x, b.x)) {
      direction = 0;
    } else if (near(a.x, b.x) && !near(a.y, b.y)) {
      direction = 1;
    } else {
      return false;
    }
    // Alternation, with the wrap from corner 3 to corner 0, forces opposite sides to line up; two
    // level edges in a row would be a fold or a split side.
    if (direction == previous) return false;
    previous = direction;
  }
  return true;
}

}  // namespace

int fpPathIsRectangle(const VisObj* node) {
  int count = fpPathPointCount(node);
  if (count != 4 && count != 5) return 0;
  Corners corners;
  if (!gatherCorners(fpVisPath(node)->segments, &corners) || corners.count != count) return 0;
  const FPPoint* p = corners.points;
  if (count == 5 && !(near(p[4].x, p[0].x) && near(p[4].y, p[0].y))) return 0;
  return formsRectangle(p) ? 1 : 0;
}

int fpPathIsStraight(const VisObj* node) {
  const PathOp* op = node ? fpVisPath(node)->segments : nullptr;
  if (!op) return 0;
  float reference = 0;
  FPPoint from = {};
  bool haveFrom = false;
  for (; op; op = op->next) {
    switch (pathOpKind(op)) {
      case kPathMoveTo:
        if (op->next) {
          from = {op->values[0], op->values[1]};
          haveFrom = true;
        }
        break;
      case kPathRect: break;
      case kPathLineTo: {
        FPPoint to = {op->values[0], op->values[1]};
        if (haveFrom) {
          float slope = fpPathSlope(&to, &from);
          // Zero doubles as "no reference yet". From (0,0) to (2,4) the ratio 0.5 becomes the
          // reference; a next line to (3,6) gives 0.5 and passes, while one to (4,4) is level,
          // gives 1000 and fails.
          if (reference == 0) {
            reference = slope;
          } else if (std::fabs(slope - reference) > 0.01f) {
            return 0;
          }
        }
        from = to;
        haveFrom = true;
        break;
      }
      // A close also ends here, so a closed path does not count as straight even when its lines
      // do.
      default: return 0;
    }
  }
  return 1;
}
