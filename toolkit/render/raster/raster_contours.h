#pragma once
// The subpaths of a converted point list, as the stroke passes see them:
// contour j runs from the point after the previous recorded subpath end
// to its own end, and the points after the last end make the final one
// (all points are one contour when no end is recorded). Points added only
// to close a subpath for filling are left out, so that closing edges the
// path never drew are not stroked.
#include "core/geometry/geometry_types.h"
#include "render/context/rend_struct.h"

typedef int (*RenderContourDraw)(RendStruct* context, const FPPoint* points, int count, void* user);

// Calls `draw` for each contour of the `count` points, with the context's
// subpath-end list, stopping at the first non-zero result. 0, that result,
// or error 4 `tag`.
int renderEachContour(RendStruct* context, const RasterPoint* points, int count, RenderContourDraw draw, void* user,
                      const char* tag);
