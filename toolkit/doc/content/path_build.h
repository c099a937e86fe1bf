#pragma once
// The page's path under construction: a chain of PathOp segments in page
// space, from the page's chain, that the painting operators turn into a
// path node.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/page/page_record.h"

// Appends a segment of `kind` with `count` values (in page space) to the
// current path; a moveto right after a moveto overwrites that one's values.
// 0, or the chain's error 4.
int fpPathOp(int kind, int count, FPPage* page, const float* values);

// Empties the current path (the segments stay in the chain) and clears the
// subpath-open flag.
void fpPageClearPath(FPPage* page);

// Sets the state's current point.
void fpPathSetCurrentPoint(GState* gs, float x, float y);

// Maps `n` points by `matrix` into `out` (which may be `points`).
void fpPathTransformPoints(FPPoint* out, int n, const FPPoint* points, const FPMatrix* matrix);
