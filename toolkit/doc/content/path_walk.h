#pragma once
// Walking a path node's segments with one callback per segment kind. Each
// callback returns non-zero to go on and 0 to stop the walk; a missing one
// counts as going on. Points are page-space copies.
#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj.h"

struct FPPathCallbacks {
  int (*moveTo)(const FPPoint* p, void* user);
  int (*lineTo)(const FPPoint* p, void* user);
  int (*curveTo)(const FPPoint* p1, const FPPoint* p2, const FPPoint* p3, void* user);
  int (*curveY)(const FPPoint* p1, const FPPoint* p3, void* user);  // second control point at the end
  int (*curveV)(const FPPoint* p2, const FPPoint* p3, void* user);  // first control point at the start
  int (*rectangle)(const FPPoint* corner, const FPPoint* opposite, void* user);
  int (*circle)(float x, float y, float radius, void* user);
  int (*twoPoint)(const FPPoint* p, const FPPoint* q, void* user);
  int (*closePath)(void* user);
};

// Calls the callbacks for the segments in order; a moveto that ends the
// path and segments of other kinds are skipped. 1 when the walk reached the
// end, 0 when a callback stopped it.
int fpPathEnumerate(const VisObj* node, const FPPathCallbacks* callbacks, void* user);
