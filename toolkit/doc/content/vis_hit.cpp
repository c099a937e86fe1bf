/*
 * Tests nodes against a point or a rectangle, going from cheap to exact. For a point, text and
 * images must pass the normalised bounding box and then a test in their own matrix's space, while
 * paths go to the path tests. For a rectangle, the box comes first, and partly covered text and
 * images are then checked against their chain of clip parents.
 */
#include "doc/content/vis_hit.h"

#include <cmath>

#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "core/geometry/transform.h"
#include "doc/content/path_hit.h"
#include "doc/content/vis_clip.h"

namespace {

// Clip chains come from our own parsing; a damaged one still ends here.
constexpr int kMaxClipChain = 100000;

FPRect normalisedBox(const VisObj* node) {
  FPRect box = node->bbox;
  fpRectNormalise(&box);
  return box;
}

bool inBox(const VisObj* node, const FPPoint* point) {
  FPRect box = normalisedBox(node);
  return fpRectContainsPoint(&box, point) != 0;
}

// A galley gets null here, so fpVisHitTestMatrix answers 0 for it; fpVisHitTest settles galleys by
// the box alone.
const FPMatrix* ownMatrix(const VisObj* node) {
  switch (node->kind) {
    case kVisText: return &fpVisText(node)->textMatrix;
    case kVisPath: return &fpVisPath(node)->ctm;
    case kVisImage:
    case kVisInlineImage: return &fpVisImage(node)->info.ctm;
    default: return nullptr;
  }
}

bool isTextOrImage(const VisObj* node) {
  return node->kind == kVisText || node->kind == kVisImage || node->kind == kVisInlineImage;
}

bool meets(const VisObj* node, const FPRect* rect) {
  FPRect box = normalisedBox(node);
  return fpRectOverlap(&box, rect) != 0;
}

bool isClipText(const VisObj* node, uint8_t runId) {
  return node && node->kind == kVisText && fpVisText(node)->clipRunId == runId;
}

}  // namespace

int fpVisHitTest(const VisObj* node, const FPPoint* point) {
  if (!node || !point) return 0;
  if (isTextOrImage(node)) return inBox(node, point) && fpVisHitTestMatrix(node, point) ? 1 : 0;
  if (node->kind == kVisPath) return fpPathHitTest(node, point);
  if (node->kind == kVisTextGalley) return inBox(node, point) ? 1 : 0;
  return 0;
}

int fpVisHitTestMatrix(const VisObj* node, const FPPoint* point) {
  if (!node || !point) return 0;
  const FPMatrix* matrix = ownMatrix(node);
  FPMatrix inverse;
  if (!matrix || calcInverseMatrix(&inverse, matrix) != 0) return 0;
  FPPoint p;
  fpMatrixTransformPoint(&p, &inverse, point);
  FPQuad quad;
  fpMatrixTransformQuad(&quad, &inverse, &node->quad);
  FPRect r;
  fpQuadBounds(&r, &quad);
  FPPoint origin, unit;
  const FPPoint zero{0, 0}, one{1, 1};
  fpMatrixTransformPoint(&origin, &inverse, &zero);
  fpMatrixTransformPoint(&unit, &inverse, &one);
  // Twice what a step of one unit along both outer axes measures in the node's space: a matrix
  // scaling by 10 gives ex = 2 * 0.1 = 0.2.
  float ex = 2 * std::fabs(unit.x - origin.x);
  float ey = 2 * std::fabs(unit.y - origin.y);
  // A shape thin in one direction is grown in both: with ex = 0.2, a box 0.15 wide is grown by
  // 0.4. fpVisHitTest has already asked the bounding box, so there the growth cannot reach beyond
  // it.
  if (r.top - r.bottom <= ey || r.right - r.left <= ex) fpRectGrow(&r, 2 * ex, 2 * ey);
  return fpRectContainsPoint(&r, &p);
}

int fpVisIntersectsRect(const VisObj* node, const FPRect* rect) {
  if (!node || !rect) return 0;
  if (meets(node, rect)) return 1;
  if (node->kind != kVisText || (fpVisText(node)->renderMode & 0x0F) != 7) return 0;
  uint8_t runId = fpVisText(node)->clipRunId;
  // Stops at the first neighbour of another kind or run id, so only an unbroken row of the run's
  // text counts.
  for (const VisObj* n = node->prev; isClipText(n, runId); n = n->prev) {
    if (meets(n, rect)) return 1;
  }
  for (const VisObj* n = node->next; isClipText(n, runId); n = n->next) {
    if (meets(n, rect)) return 1;
  }
  return 0;
}

int fpVisInRect(const VisObj* node, const FPRect* rect) {
  if (!node || !rect) return 0;
  FPRect box = normalisedBox(node);
  if (!fpRectOverlap(&box, rect)) return 0;
  if (fpRectWithin(&box, rect)) return 1;
  if (isTextOrImage(node)) return fpVisRectMeetsClips(node, rect);
  if (node->kind == kVisPath) return fpPathInRect(node, rect);
  return 0;
}

int fpVisRectMeetsClips(const VisObj* node, const FPRect* rect) {
  if (!node || !rect || !meets(node, rect)) return 0;
  int steps = 0;
  for (const VisObj* clip = node->clipParent; clip && steps < kMaxClipChain; clip = clip->clipParent, ++steps) {
    // Each clip is tested against the rectangle alone, not against the other clips: for a
    // rectangle from x 0 to 10, clips at 0 to 3 and 7 to 10 can both pass though they do not meet.
    if (fpVisIsClipPath(clip) && !meets(clip, rect)) return 0;
  }
  return 1;
}
