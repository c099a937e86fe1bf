/*
 * Picks the enclosing form's matrix before the page's.
 */
#include "render/pattern/pattern_space.h"

#include "doc/content/vis_obj.h"
#include "doc/page/page_record.h"

FPMatrix patternSpace(const RendStruct* context, const VisObj* node) {
  if (node && node->formParent) return fpVisForm(node->formParent)->invokeMatrix;
  const FPMatrix& base = context->page->baseMatrix;
  // A zero linear part would collapse the pattern to a point.
  if (base.a == 0 && base.b == 0 && base.c == 0 && base.d == 0) return {1, 0, 0, 1, 0, 0};
  return base;
}
