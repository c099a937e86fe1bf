#pragma once
// Measuring a path node's segments. Every function takes a path node
// (VisObj of kind 2); a null node counts as an empty path.
#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj.h"

// The box of the segment points: the first segment's first point, the
// points of curves and lines, of movetos that another segment follows and
// both corners of rectangles; a circle's box replaces what came before it.
// Segments of other kinds add nothing. Zero for an empty path.
void fpPathGetBBox(FPRect* rect, const VisObj* node);

// fpPathGetBBox with its corners (right, top) and (left, bottom) rotated by
// -`degrees` about the origin; not normalised.
void fpPathGetRotatedBBox(FPRect* rect, const VisObj* node, double degrees);

// The path's box aligned with the rotation of its CTM, grown by (growX,
// growY) in that frame; the corners of `rect` when the CTM does not rotate
// (or the path is empty).
void fpPathGetRotatedQuad(FPQuad* quad, const VisObj* node, const FPRect* rect, float growX, float growY);

// 1 when every point, rotated by -`degrees` about the origin, lies within
// 0.5 of `rect`, and every circle's box around its rotated centre lies
// within `rect`.
int fpPathWithinRect(const FPRect* rect, const VisObj* node, double degrees);

int fpPathSegmentCount(const VisObj* node);
// Points as drawn: curveto 3, lineto 1, a moveto that another segment
// follows 1, rectangle 5, the short curves 2, other segments 0.
int fpPathPointCount(const VisObj* node);
// 1 when a circle segment is present.
int fpPathHasCircle(const VisObj* node);
// The first two values of the first segment, or (0, 0).
void fpPathFirstPoint(FPPoint* point, const VisObj* node);

// (p.x - q.x) / (p.y - q.y); 1000 when the y values are equal; 0 when either
// point is null or both are the same record.
float fpPathSlope(const FPPoint* p, const FPPoint* q);
