/*
 * Swaps an image node into another's place in the page list, scales it by a single factor to fit
 * the old box, centres it along the axis with room left, and copies the old graphics state.
 */
#include <cmath>

#include "core/geometry/rect.h"
#include "doc/content/image.h"
#include "doc/content/vis_list.h"
#include "edit/image/image_insert.h"

namespace {

FPRect normalised(FPRect r) {
  fpRectNormalise(&r);
  return r;
}

}  // namespace

void fpImageReplaceNode(VisObj* node, FPPage* page, VisObj* old, FPRect* outRect) {
  // The insertion relies on old->prev, so it comes before the unlinking.
  fpPageInsertVisAfter(page, old->prev, node);
  fpPageUnlinkVis(page, old);
  const FPRect r0 = normalised(old->bbox), r1 = normalised(node->bbox);
  const float w0 = r0.right - r0.left, h0 = r0.top - r0.bottom;
  const float w1 = r1.right - r1.left, h1 = r1.top - r1.bottom;
  float s = w1 > 0 ? w0 / w1 : 1;
  // Old box 200 by 100, new 400 by 400: s starts at 0.5, the height 200 exceeds 100, so s becomes
  // 0.25.
  if (h1 > 0 && s * h1 > h0) s = h0 / h1;
  float tx = r0.left, ty = r0.bottom;
  if (std::trunc(s * h1) == std::trunc(h0)) {
    tx = r0.left + w0 / 2 - w1 * s / 2;
  } else {
    ty = r0.bottom + h0 / 2 - h1 * s / 2;
  }
  FPMatrix& m = fpVisImage(node)->info.ctm;
  m = {m.a * s, m.b * s, m.c * s, m.d * s, m.e * s + tx, m.f * s + ty};
  fpImagePlace(node);
  // The new image is drawn in the old one's graphics state.
  node->clipParent = old->clipParent;
  node->extGState = old->extGState;
  node->extGStack = old->extGStack;
  node->extGDepth = old->extGDepth;
  FPRect both;
  fpRectUnion(&both, &old->bbox, &node->bbox);
  fpRectNormalise(&both);
  *outRect = {both.top + 4, both.left - 4, both.bottom - 4, both.right + 4};
}
