#pragma once
// Geometry shared by drawing and recognising decorations: text is measured
// turned upright by the angle of its text matrix.
#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj.h"

// The angle (radians) of the node's text matrix.
double tdTextAngle(const VisObj* node);
// `p` turned by -`angle` (upright), and back by `angle`.
FPPoint tdUpright(FPPoint p, double angle);
FPPoint tdTurnBack(FPPoint p, double angle);

// The glyph-count-weighted average em size of `nodes[0..count)` (text nodes
// only); 0 when they hold no glyph.
float tdAverageSize(VisObj* const* nodes, int count);

// The node's start and end on its baseline (plus rise), turned upright.
void tdUprightExtent(const VisObj* node, double angle, FPPoint* start, FPPoint* end);
// The upright height of the node's baseline without its rise.
float tdUprightBaseline(const VisObj* node, double angle);

// 1 when the text node shows a space (Unicode 32 through its font).
int tdIsSpace(const VisObj* node);
