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

}  // namespace

FPRect uprightRectToPage(const FPPage* page, FPRect rect) {
  const QuadSpace space = spaceOf(page);
  quadSpaceRectToPage(&space, &rect);
  return rect;
}

FPRect pageRectToUpright(const FPPage* page, FPRect rect) {
  const QuadSpace space = spaceOf(page);
  quadSpaceRectToUpright(&space, &rect);
  return rect;
}

FPPoint uprightPointToPage(const FPPage* page, FPPoint point) {
  const QuadSpace space = spaceOf(page);
  quadSpacePointToPage(&space, &point);
  return point;
}

FPPoint pagePointToUpright(const FPPage* page, FPPoint point) {
  const QuadSpace space = spaceOf(page);
  quadSpacePointToUpright(&space, &point);
  return point;
}

FPQuad uprightQuadToPage(const FPPage* page, FPQuad quad) {
  const QuadSpace space = spaceOf(page);
  quadSpaceQuadToPage(&space, &quad);
  return quad;
}

FPQuad pageQuadToUpright(const FPPage* page, FPQuad quad) {
  const QuadSpace space = spaceOf(page);
  quadSpaceQuadToUpright(&space, &quad);
  return quad;
}

FPRect grownRect(FPRect rect, float by) {
  return {std::max(rect.top, rect.bottom) + by, std::min(rect.left, rect.right) - by,
          std::min(rect.top, rect.bottom) - by, std::max(rect.left, rect.right) + by};
}
