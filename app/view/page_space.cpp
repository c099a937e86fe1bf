/*
 * Carries rectangles, points and quads between a page's own space and its upright space. Each
 * conversion hands its value and one core mapping to mappedBy, which reads the page's QuadSpace
 * anew and returns the mapped copy, so nothing is cached between calls.
 */
#include "view/page_space.h"

#include <algorithm>

#include "core/geometry/quad_space.h"
#include "doc/page/page_boxes.h"

namespace {

QuadSpace spaceOf(const FPPage* page) {
  QuadSpace space{};
  fpPageCopyQuadSpace(page, &space);
  return space;
}

// `value` taken through one of the page space's mappings.
template <typename Value>
Value mappedBy(const FPPage* page, Value value, void (*map)(const QuadSpace*, Value*)) {
  // The mapping writes through its pointer, so it works on the by-value parameter and the caller's
  // value stays as it was.
  const QuadSpace space = spaceOf(page);
  map(&space, &value);
  return value;
}

}  // namespace

FPRect uprightRectToPage(const FPPage* page, FPRect rect) { return mappedBy(page, rect, quadSpaceRectToPage); }
FPRect pageRectToUpright(const FPPage* page, FPRect rect) { return mappedBy(page, rect, quadSpaceRectToUpright); }
FPPoint uprightPointToPage(const FPPage* page, FPPoint point) { return mappedBy(page, point, quadSpacePointToPage); }
FPPoint pagePointToUpright(const FPPage* page, FPPoint point) { return mappedBy(page, point, quadSpacePointToUpright); }
FPQuad uprightQuadToPage(const FPPage* page, FPQuad quad) { return mappedBy(page, quad, quadSpaceQuadToPage); }
FPQuad pageQuadToUpright(const FPPage* page, FPQuad quad) { return mappedBy(page, quad, quadSpaceQuadToUpright); }

FPRect grownRect(FPRect rect, float by) {
  // FPRect lists top, left, bottom, right, with y up. Top 10, left 50, bottom 30, right 20 grown
  // by 2 gives 32, 18, 8, 52.
  return {std::max(rect.top, rect.bottom) + by, std::min(rect.left, rect.right) - by,
          std::min(rect.top, rect.bottom) - by, std::max(rect.left, rect.right) + by};
}
