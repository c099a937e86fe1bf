#pragma once
// Mapping between a page's space and the upright page as displayed, by the
// page's rotation code and, for the layout layer, a horizontal mirror. Every
// mapping works in place.
#include "core/geometry/geometry_types.h"

// Page space to upright space by the rotation code (1: (x, y) -> (y, H - x);
// 2: (W - x, H - y); 3: (W - y, x)), then x -> W - x when the space is mirrored.
void quadSpacePointToUpright(const QuadSpace* s, FPPoint* p);

// Upright space to page space by the inverse rotation only: a mirror is not
// undone, so a caller with a mirrored space mirrors first (fpRectMirrorX).
void quadSpacePointToPage(const QuadSpace* s, FPPoint* p);

// The point mappings applied to the four corners of `q`.
void quadSpaceQuadToUpright(const QuadSpace* s, FPQuad* q);
void quadSpaceQuadToPage(const QuadSpace* s, FPQuad* q);

// Maps the corners (left, top) and (right, bottom) of `r` and sets `r` to
// their bounding box.
void quadSpaceRectToUpright(const QuadSpace* s, FPRect* r);
void quadSpaceRectToPage(const QuadSpace* s, FPRect* r);

// Transform callbacks of the rotation codes 1, 2 and 3; each returns `q`.
FPQuad* quadSpaceRotate90(const QuadSpace* s, FPQuad* q);
FPQuad* quadSpaceRotate180(const QuadSpace* s, FPQuad* q);
FPQuad* quadSpaceRotate270(const QuadSpace* s, FPQuad* q);

// Transform callback of a mirrored space: runs the chained callback, if any,
// then maps x -> W - x. Returns the chained callback's result, else `q`.
FPQuad* quadSpaceMirror(const QuadSpace* s, FPQuad* q);
