/*
 * Maps points, quads and rectangles between page space and the upright page. The two point
 * mappings hold the formulas, and the quad and rectangle versions pass them as callbacks to
 * mapQuad and mapRect. A space counts as mirrored when its transform field is quadSpaceMirror
 * itself.
 */
#include "core/geometry/quad_space.h"

#include <algorithm>

namespace {

// Width and height are those of the upright page: under codes 1 and 3, x is taken from the height
// and y from the width. With w 800 and h 600, code 1 sends (100, 50) to (50, 500), and
// quadSpacePointToPage returns it to (600 - 500, 50).
void rotateToUpright(const QuadSpace* s, int rotation, FPPoint* p) {
  const float x = p->x, y = p->y, w = s->width, h = s->height;
  switch (rotation) {
    case 1: *p = {y, h - x}; break;
    case 2: *p = {w - x, h - y}; break;
    case 3: *p = {w - y, x}; break;
    default: break;
  }
}

void mirror(const QuadSpace* s, FPPoint* p) { p->x = s->width - p->x; }

// A space whose rotation code is none of 1 to 3 leaves points where they
// are; without a mirror too, so does its mapping to upright space: most
// pages' quads then skip the point-by-point calls.
bool unrotated(const QuadSpace* s) { return s->rotation < 1 || s->rotation > 3; }

void mapQuad(const QuadSpace* s, FPQuad* q, void (*map)(const QuadSpace*, FPPoint*)) {
  for (FPPoint& p : q->p) map(s, &p);
}

// Two opposite corners are enough because quarter turns and mirrors keep sides parallel to the
// axes. They may change roles, hence the minimum and maximum.
void mapRect(const QuadSpace* s, FPRect* r, void (*map)(const QuadSpace*, FPPoint*)) {
  FPPoint topLeft = {r->left, r->top};
  FPPoint bottomRight = {r->right, r->bottom};
  map(s, &topLeft);
  map(s, &bottomRight);
  *r = {std::max(topLeft.y, bottomRight.y), std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
        std::max(topLeft.x, bottomRight.x)};
}

FPQuad* rotateQuad(const QuadSpace* s, FPQuad* q, int rotation) {
  for (FPPoint& p : q->p) rotateToUpright(s, rotation, &p);
  return q;
}

}  // namespace

void quadSpacePointToUpright(const QuadSpace* s, FPPoint* p) {
  rotateToUpright(s, s->rotation, p);
  // The mirror subtracts from the upright width, so it must follow the rotation.
  if (s->transform == quadSpaceMirror) mirror(s, p);
}

void quadSpacePointToPage(const QuadSpace* s, FPPoint* p) {
  const float x = p->x, y = p->y, w = s->width, h = s->height;
  switch (s->rotation) {
    case 1: *p = {h - y, x}; break;
    case 2: *p = {w - x, h - y}; break;
    case 3: *p = {y, w - x}; break;
    default: break;
  }
}

void quadSpaceQuadToUpright(const QuadSpace* s, FPQuad* q) {
  if (unrotated(s) && s->transform != quadSpaceMirror) return;
  mapQuad(s, q, quadSpacePointToUpright);
}

void quadSpaceQuadToPage(const QuadSpace* s, FPQuad* q) {
  if (unrotated(s)) return;
  mapQuad(s, q, quadSpacePointToPage);
}

void quadSpaceRectToUpright(const QuadSpace* s, FPRect* r) { mapRect(s, r, quadSpacePointToUpright); }

void quadSpaceRectToPage(const QuadSpace* s, FPRect* r) { mapRect(s, r, quadSpacePointToPage); }

// These callbacks turn by their own fixed code, whatever s->rotation holds.
FPQuad* quadSpaceRotate90(const QuadSpace* s, FPQuad* q) { return rotateQuad(s, q, 1); }

FPQuad* quadSpaceRotate180(const QuadSpace* s, FPQuad* q) { return rotateQuad(s, q, 2); }

FPQuad* quadSpaceRotate270(const QuadSpace* s, FPQuad* q) { return rotateQuad(s, q, 3); }

FPQuad* quadSpaceMirror(const QuadSpace* s, FPQuad* q) {
  // The chained callback runs before the mirror, matching the order in quadSpacePointToUpright.
  FPQuad* result = s->chained != nullptr ? s->chained(s, q) : q;
  for (FPPoint& p : q->p) mirror(s, &p);
  return result;
}
