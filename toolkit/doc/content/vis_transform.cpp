/*
 * Applies a matrix in place to a display-list node, choosing the routine by the node's kind. A
 * path maps its segment points and then works out box and quad anew, an image derives both from
 * its CTM, and text maps its stored quad and character boxes directly. Each of the three also
 * concatenates the matrix onto the node's own, and marks the page and forms as its last step.
 * Gradient paths and clip runs are built on the path routine.
 */
#include "doc/content/vis_transform.h"

#include <cmath>

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/geometry/transform.h"
#include "doc/model/galley_services.h"
#include "doc/page/page_state.h"
#include "doc/content/path_geometry.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_flags.h"

namespace {

void markChanged(FPPage* page, VisObj* node) {
  fpPageSetModified(page);
  markFormsModified(node);
}

// Points held by a segment of `kind` (a circle: its centre); -1 for a kind
// that cannot be transformed.
int pointsOf(int kind) {
  switch (kind) {
    case kPathCurveTo: return 3;
    case kPathLineTo:
    case kPathMoveTo:
    case kPathCircle: return 1;
    case kPathRect:
    case kPathCurveV:
    case kPathCurveY: return 2;
    case kPathClose: return 0;
    default: return -1;
  }
}

int transformSegments(PathOp* op, const FPMatrix* m) {
  // A circle stays a circle: its radius takes the mean scale of the matrix.
  float radiusScale = std::sqrt(std::fabs(m->a * m->d - m->b * m->c));
  for (; op; op = op->next) {
    int kind = pathOpKind(op);
    int points = pointsOf(kind);
    if (points < 0) return trvSetError(kErrNoSuchObject, "Invalid path op");
    // A point takes two values, so a segment holding fewer pairs than its kind calls for has just
    // those pairs mapped, and nothing past its values is touched.
    uint32_t available = pathOpCount(op) / 2;
    for (uint32_t i = 0; i < static_cast<uint32_t>(points) && i < available; ++i) {
      fpMatrixTransformXY(&op->values[2 * i], &op->values[2 * i + 1], m, op->values[2 * i], op->values[2 * i + 1]);
    }
    // The radius is the third value, after the centre. With a = 2, d = 8 and b = c = 0 the scale
    // is sqrt(16) = 4, so a radius of 3 becomes 12.
    if (kind == kPathCircle && pathOpCount(op) >= 3) op->values[2] *= radiusScale;
  }
  return 0;
}

// The unit square through the image's CTM.
void placeImage(VisObj* node) {
  const FPMatrix& ctm = fpVisImage(node)->info.ctm;
  const FPPoint corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // A CTM of 100 0 0 50 10 20 gives the corners (10,20), (10,70), (110,70) and (110,20).
  for (int i = 0; i < 4; ++i) fpMatrixTransformPoint(&node->quad.p[i], &ctm, &corners[i]);
  fpQuadBounds(&node->bbox, &node->quad);
}

}  // namespace

int fpVisTransform(FPPage* page, VisObj* node, const FPMatrix* matrix, float widthScale) {
  if (!node) return 0;
  switch (node->kind) {
    case kVisText: return fpTextTransform(page, node, matrix, widthScale);
    case kVisPath: return fpPathTransform(page, node, matrix, widthScale);
    case kVisImage:
    case kVisInlineImage: return fpImageTransform(page, node, matrix);
    case kVisTextGalley: return fpGalleyTransform(page, node, matrix, widthScale);
    default: return 0;
  }
}

int fpPathTransform(FPPage* page, VisObj* node, const FPMatrix* matrix, float widthScale) {
  if (!node) return 0;
  VisPath* path = fpVisPath(node);
  if (int rc = transformSegments(path->segments, matrix)) return rc;
  path->lineWidth *= widthScale;
  fpMatrixConcat(&path->ctm, &path->ctm, matrix);
  // Box and quad are worked out from the node, so they come after its points, width and CTM have
  // changed; the quad also needs the new box.
  fpPathGetBBox(&node->bbox, node);
  fpPathGetRotatedQuad(&node->quad, node, &node->bbox, 0, 0);
  markChanged(page, node);
  return 0;
}

int fpGradientPathTransform(FPPage* page, VisObj* node, const FPMatrix* matrix, float widthScale) {
  if (!node) return 0;
  if (int rc = fpPathTransform(page, node, matrix, widthScale)) return rc;
  fpVisPath(node)->restripe = 1;
  return 0;
}

int fpVisTransformClipRun(FPPage* page, VisObj* mask, const FPMatrix* matrix, float widthScale) {
  if (!mask) return 0;
  if (int rc = fpGradientPathTransform(page, mask, matrix, widthScale)) return rc;
  // The end is looked for before any stripe moves. Without one the loop below does not run, so the
  // rest of the page's list is not dragged along with the mask.
  VisObj* end = mask->next;
  while (end && !end->gradientEnd) end = end->next;
  // Stopping at end->next includes the end stripe itself: for mask, A, B with B marked, both A and
  // B move and the node after B stays.
  for (VisObj* node = mask->next; end && node != end->next; node = node->next)
    if (int rc = fpVisTransform(page, node, matrix, widthScale)) return rc;
  return 0;
}

int fpTextTransform(FPPage* page, VisObj* node, const FPMatrix* matrix, float widthScale) {
  if (!node) return 0;
  VisText* text = fpVisText(node);
  fpMatrixConcat(&text->textMatrix, &text->textMatrix, matrix);
  fpMatrixTransformQuad(&node->quad, matrix, &node->quad);
  fpQuadBounds(&node->bbox, &node->quad);
  FPCharString* glyphs = text->glyphs;
  for (int32_t i = 0; glyphs && i < glyphs->count; ++i) {
    FPCharEntry& entry = glyphs->entries[i];
    // Mapping an unset box would alter the marker that tells the character is still unplaced.
    if (fpTextBBoxIsUnset(&entry)) continue;
    fpMatrixTransformXY(&entry.x0, &entry.y0, matrix, entry.x0, entry.y0);
    fpMatrixTransformXY(&entry.x1, &entry.y1, matrix, entry.x1, entry.y1);
  }
  text->lineWidth *= widthScale;
  markChanged(page, node);
  return 0;
}

int fpImageTransform(FPPage* page, VisObj* node, const FPMatrix* matrix) {
  if (!node) return 0;
  // The walk begins with the node itself. Each strip has its own CTM, so moving the first one
  // alone would pull the merged picture apart.
  for (VisObj* strip = node; strip; strip = fpVisImage(strip)->nextStrip) {
    FPMatrix& ctm = fpVisImage(strip)->info.ctm;
    fpMatrixConcat(&ctm, &ctm, matrix);
    placeImage(strip);
  }
  markChanged(page, node);
  return 0;
}
