#pragma once
// Whether a point hits a path node, and whether a path meets a rectangle.
// Curves are flattened into short lines first (halved until flat within one
// page unit). "Near" means within 5 page units.
#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj.h"

// 1 when the point hits the path: the path's box must be near the point and
// the path hold no circle. A rectangle path is hit anywhere inside its box
// grown by 5 when it fills (and is not only a clip), else only near one of
// its edges. Any other path is hit near an edge, or inside it by the fill
// rule of its paint code when it fills (subpaths closed as filling closes
// them). 0 for a null node or point.
int fpPathHitTest(const VisObj* node, const FPPoint* point);

// 1 when the path meets the rectangle: a filling rectangle path always
// does; otherwise a line, or a leg of a flattened curve, that crosses an
// edge of the rectangle or lies inside it. 0 for a null node or
// rectangle and for a path with a circle.
int fpPathInRect(const VisObj* node, const FPRect* rect);
