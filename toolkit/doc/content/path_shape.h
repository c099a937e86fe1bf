#pragma once
// Shape tests on a path node's segments (a null node is an empty path).
#include "doc/content/vis_obj.h"

// 1 when the path is an axis-aligned rectangle of positive size: four
// corners visited in order around it (either sense, from any corner), a
// fifth point only when it returns to the first; movetos, lines and a
// rectangle segment only.
int fpPathIsRectangle(const VisObj* node);

// 1 when the path is movetos, rectangles and lines all of one direction:
// each line's ratio of x to y difference (1000 when level) within 0.01 of
// the first non-zero ratio. 0 for other segments or an empty path.
int fpPathIsStraight(const VisObj* node);
