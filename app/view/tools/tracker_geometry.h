#pragma once
// The object tracker's arithmetic without a window: where its eight
// handles sit on the tracked quadrilateral, the anchor a handle scales
// about, the free and the proportional scaling rules, the snapping of a
// Shift rotation to 45 degrees, and the rotation of an outline about a
// centre. Quadrilaterals keep the order bottom-left, top-left, top-right,
// bottom-right (FPQuad); the scaling rules work in a space where that box
// is level (the upright page, or one object's own space).
#include "core/geometry/geometry_types.h"

// Handle numbers: 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
// corner; 5 left, 6 right, 7 bottom, 8 top edge's middle.
constexpr int kHandleCount = 8;
inline bool isCornerHandle(int handle) { return handle >= 1 && handle <= 4; }
inline bool isEdgeHandle(int handle) { return handle >= 5 && handle <= 8; }

// The order in which a press looks for a handle under it.
extern const int kHandleHitOrder[kHandleCount];

// The point of `quad` where `handle` (1-8) sits.
FPPoint handlePoint(const FPQuad& quad, int handle);

// The point a scale by `handle` keeps: the opposite corner, or the middle
// of the opposite edge (a coordinate whose two corners differ by less than
// 0.0001 taken as it is).
FPPoint scaleAnchor(const FPQuad& quad, int handle);

// The free rule: the dragged corner goes to `point` and its neighbours
// follow in one coordinate each; an edge moves its two corners' x (left and
// right) or y (bottom and top).
void freeScale(FPQuad* quad, int handle, FPPoint point);

// The proportional rule from `before`: a corner follows the pointer in the
// coordinate it moved less in, and the other side scales by the same
// factor about the anchor; an edge goes to the pointer and the other
// dimension scales by the same factor about the edge's centre line. A side
// of no length keeps the box as it was.
void proportionalScale(FPQuad* quad, const FPQuad& before, int handle, FPPoint point);

// The Shift rotation: whole degrees of `raw` (truncated) within 10 degrees
// past a multiple of 45 (toward zero) give that multiple, in radians;
// otherwise `previous` stays.
float snapRotation(float raw, float previous);

// `quad` turned by `radians` (counter-clockwise, y up) about `centre`.
FPQuad rotateQuad(const FPQuad& quad, float radians, FPPoint centre);

// The matrix of an affine point mapping given the images of (0, 0), (1, 0)
// and (0, 1); false (nothing written) when any is not finite.
bool matrixFromImages(FPPoint origin, FPPoint xUnit, FPPoint yUnit, FPMatrix* out);
