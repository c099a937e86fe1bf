/*
 * Hands the segments of a path, in list order, to the callback for their kind, passing the
 * caller's user pointer through; a 0 from a callback ends the walk at once.
 */
#include "doc/content/path_walk.h"

namespace {

// The segment's `index`-th point, or the origin past its values.
FPPoint point(const PathOp* op, uint32_t index) {
  // The y value sits at 2 * index + 1, so with four values index 2 needs slot 5 and yields the
  // origin. This lets visit form three points before it looks at the kind.
  if (2 * index + 1 >= pathOpCount(op)) return {0, 0};
  return {op->values[2 * index], op->values[2 * index + 1]};
}

int visit(const PathOp* op, const FPPathCallbacks& c, void* user) {
  FPPoint p0 = point(op, 0), p1 = point(op, 1), p2 = point(op, 2);
  switch (pathOpKind(op)) {
    case kPathMoveTo: return op->next && c.moveTo ? c.moveTo(&p0, user) : 1;
    case kPathLineTo: return c.lineTo ? c.lineTo(&p0, user) : 1;
    case kPathCurveTo: return c.curveTo ? c.curveTo(&p0, &p1, &p2, user) : 1;
    case kPathCurveY: return c.curveY ? c.curveY(&p0, &p1, user) : 1;
    case kPathCurveV: return c.curveV ? c.curveV(&p0, &p1, user) : 1;
    case kPathRect: return c.rectangle ? c.rectangle(&p0, &p1, user) : 1;
    case kPathCircle:
      // The radius is read straight from the values, without the bound check in point, hence the
      // count test.
      return c.circle && pathOpCount(op) >= 3 ? c.circle(op->values[0], op->values[1], op->values[2], user) : 1;
    case kPathTwoPoint: return c.twoPoint ? c.twoPoint(&p0, &p1, user) : 1;
    case kPathClose: return c.closePath ? c.closePath(user) : 1;
    default: return 1;
  }
}

}  // namespace

int fpPathEnumerate(const VisObj* node, const FPPathCallbacks* callbacks, void* user) {
  if (!node || !callbacks) return 1;
  for (const PathOp* op = fpVisPath(node)->segments; op; op = op->next) {
    if (!visit(op, *callbacks, user)) return 0;
  }
  return 1;
}
