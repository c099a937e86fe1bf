/*
 * Computes where the tracker's handles sit and how a drag reshapes or turns the quadrilateral.
 * Handle numbers index small tables of corners, so the tables, the handle numbering and the FPQuad
 * corner order must change together. The free rule edits the quadrilateral in place, while the
 * proportional rule starts again from the box before the drag, so repeated moves do not add up.
 */
#include "view/tools/tracker_geometry.h"

#include <cmath>
#include <cstdlib>

#include "core/geometry/point.h"

// Corners come before edges, so a search that stops at its first hit prefers the corner where
// handles overlap.
const int kHandleHitOrder[kHandleCount] = {1, 2, 3, 4, 5, 6, 8, 7};

namespace {

constexpr float kSame = 0.0001f;

// The corner a corner handle drags, and the corners of an edge handle's edge.
constexpr int kCornerOfHandle[5] = {-1, 1, 2, 0, 3};
// Rows 0 to 4 are fillers that let an edge handle's number index the table directly.
constexpr int kEdgeCorners[9][2] = {{}, {}, {}, {}, {}, {0, 1}, {3, 2}, {0, 3}, {1, 2}};
// The corner opposite each corner, and the one beside it sharing its x
// (vertically) or its y (horizontally).
constexpr int kOpposite[4] = {2, 3, 0, 1};
constexpr int kSharesX[4] = {1, 0, 3, 2};
constexpr int kSharesY[4] = {3, 2, 1, 0};
// The edge handle across from each edge handle.
constexpr int kOppositeEdge[9] = {0, 0, 0, 0, 0, 6, 5, 8, 7};

FPPoint middle(FPPoint a, FPPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

float meanUnlessSame(float a, float b) { return std::fabs(a - b) >= kSame ? (a + b) / 2 : a; }

bool movesX(int edgeHandle) { return edgeHandle == 5 || edgeHandle == 6; }

bool finite(FPPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// For a box from (0, 0) to (100, 50), handle 2 dragged to (120, 90) moved less in x, so x becomes
// 120 and y becomes 50 * 1.2 = 60. The ratio keeps its sign, so crossing the anchor flips both
// sides.
void proportionalCorner(FPQuad* quad, const FPQuad& before, int handle, FPPoint point) {
  const int corner = kCornerOfHandle[handle];
  const FPPoint dragged = before.p[corner], anchor = before.p[kOpposite[corner]];
  const float width = dragged.x - anchor.x, height = dragged.y - anchor.y;
  *quad = before;
  // Both sides serve as divisors below; by now the quad already holds the unchanged box.
  if (std::fabs(width) < kSame || std::fabs(height) < kSame) return;
  FPPoint to;
  if (std::fabs(point.y - dragged.y) > std::fabs(point.x - dragged.x)) {
    to = {point.x, anchor.y + height * ((point.x - anchor.x) / width)};
  } else {
    to = {anchor.x + width * ((point.y - anchor.y) / height), point.y};
  }
  quad->p[corner] = to;
  quad->p[kSharesX[corner]].x = to.x;
  quad->p[kSharesY[corner]].y = to.y;
}

// For the same box, handle 6 dragged to x = 150 gives a factor of 1.5 about y = 25, so the height
// runs from -12.5 to 62.5.
void proportionalEdge(FPQuad* quad, const FPQuad& before, int handle, FPPoint point) {
  const FPPoint anchor = scaleAnchor(before, handle);
  const FPPoint edge = handlePoint(before, handle);
  *quad = before;
  const bool alongX = movesX(handle);
  const float length = alongX ? edge.x - anchor.x : edge.y - anchor.y;
  if (std::fabs(length) < kSame) return;
  // The absolute value keeps the other dimension from flipping when the pointer crosses the
  // anchor.
  const float factor = std::fabs(((alongX ? point.x - anchor.x : point.y - anchor.y)) / length);
  for (FPPoint& p : quad->p) {
    if (alongX) {
      p.y = anchor.y + (p.y - anchor.y) * factor;
    } else {
      p.x = anchor.x + (p.x - anchor.x) * factor;
    }
  }
  for (int corner : kEdgeCorners[handle]) {
    if (alongX) {
      quad->p[corner].x = point.x;
    } else {
      quad->p[corner].y = point.y;
    }
  }
}

}  // namespace

// The range checks come before the table lookups; a number that is no handle falls back to the
// bottom-left corner.
FPPoint handlePoint(const FPQuad& quad, int handle) {
  if (isCornerHandle(handle)) return quad.p[kCornerOfHandle[handle]];
  if (!isEdgeHandle(handle)) return quad.p[0];
  return middle(quad.p[kEdgeCorners[handle][0]], quad.p[kEdgeCorners[handle][1]]);
}

FPPoint scaleAnchor(const FPQuad& quad, int handle) {
  if (isCornerHandle(handle)) return quad.p[kOpposite[kCornerOfHandle[handle]]];
  if (!isEdgeHandle(handle)) return quad.p[0];
  const int* corners = kEdgeCorners[kOppositeEdge[handle]];
  const FPPoint a = quad.p[corners[0]], b = quad.p[corners[1]];
  return {meanUnlessSame(a.x, b.x), meanUnlessSame(a.y, b.y)};
}

// Coordinates are set, not added to, and the opposite corner stays put. An unknown handle changes
// nothing.
void freeScale(FPQuad* quad, int handle, FPPoint point) {
  if (isCornerHandle(handle)) {
    const int corner = kCornerOfHandle[handle];
    quad->p[corner] = point;
    quad->p[kSharesX[corner]].x = point.x;
    quad->p[kSharesY[corner]].y = point.y;
    return;
  }
  if (!isEdgeHandle(handle)) return;
  for (int corner : kEdgeCorners[handle]) {
    if (movesX(handle)) {
      quad->p[corner].x = point.x;
    } else {
      quad->p[corner].y = point.y;
    }
  }
}

// An unknown handle leaves the quad unwritten, without even a copy of the earlier box.
void proportionalScale(FPQuad* quad, const FPQuad& before, int handle, FPPoint point) {
  if (isCornerHandle(handle)) {
    proportionalCorner(quad, before, handle, point);
  } else if (isEdgeHandle(handle)) {
    proportionalEdge(quad, before, handle, point);
  }
}

// 52.9 degrees truncates to 52, which is 7 past 45, and snaps to 45; 40 degrees is 40 past 0 and
// keeps the previous angle.
float snapRotation(float raw, float previous) {
  const double degrees = radToDeg(raw);
  // Converting a non-finite or oversized value to int is undefined, so such angles stop here.
  if (!std::isfinite(degrees) || std::fabs(degrees) > 1e6) return previous;
  const int whole = static_cast<int>(degrees);
  const int past = whole % 45;
  return std::abs(past) <= 10 ? static_cast<float>(degToRad(whole - past)) : previous;
}

FPQuad rotateQuad(const FPQuad& quad, float radians, FPPoint centre) {
  const float cosine = std::cos(radians), sine = std::sin(radians);
  FPQuad turned;
  for (int i = 0; i < 4; ++i) {
    const float dx = quad.p[i].x - centre.x, dy = quad.p[i].y - centre.y;
    turned.p[i] = {centre.x + cosine * dx - sine * dy, centre.y + sine * dx + cosine * dy};
  }
  return turned;
}

// Subtracting the origin's image leaves the linear part: images (5, 7), (7, 7) and (5, 10) give
// {2, 0, 0, 3, 5, 7}.
bool matrixFromImages(FPPoint origin, FPPoint xUnit, FPPoint yUnit, FPMatrix* out) {
  if (!finite(origin) || !finite(xUnit) || !finite(yUnit)) return false;
  *out = {xUnit.x - origin.x, xUnit.y - origin.y, yUnit.x - origin.x, yUnit.y - origin.y, origin.x, origin.y};
  return true;
}
