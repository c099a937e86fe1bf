#pragma once
// A path node's segments as a list of points (curves flattened within one
// page unit), and whether a point lies on or inside such a list.
#include <cstdint>

#include "core/base/buffer.h"
#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj.h"

struct PathPoint {
  float x, y;
  int32_t flag;  // 1: starts a subpath (no edge leads to it)
};

// The points of the path node's segments as PathPoint records in a new
// buffer owned by the caller (trvBufferFree), their number in `*count`:
// movetos that another drawing segment follows (flag 1), line ends and the
// ends of the flattened pieces of curves (each unless it repeats the point
// before it), and a close's return to the subpath start. Rectangles and
// circles add nothing. Null with `*count` 0 on failure: error 4, or 19 for a
// curve with coordinates out of range.
TRVBuffer* fpPathToPoints(const VisObj* node, int32_t* count);

// The same with curves halved only where they come into `focus`
// (fpBezCurveListFlattenAround): elsewhere the control polygons of their
// pieces stand for them. A test about the area of `focus` (a point's
// nearness, which side of the path it lies on) answers as it would over
// the whole list, from points that stay few however large the curves.
TRVBuffer* fpPathToPointsAround(const VisObj* node, const FPRect* focus, int32_t* count);

// 1 when `point` lies on an edge of the point list or inside it. With
// `fill`, inside by the fill rule of `paintCode` (even-odd for 3, 6, 19 and
// 21, nonzero otherwise), each subpath closed as filling closes it; without,
// only on an edge crossing the point's row. A point lies on a horizontal
// edge only when its x is within the edge. 0 for a list without edges.
int pointIsInPath(const PathPoint* points, int32_t count, const FPPoint* point, int fill, int paintCode);
