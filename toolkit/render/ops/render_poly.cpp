#include "render/ops/render_poly.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/rect_overlap.h"
#include "doc/content/path_shape.h"
#include "doc/content/vis_clip.h"
#include "doc/page/page_boxes.h"
#include "render/device/render_entries.h"
#include "render/ops/render_clip.h"
#include "render/ops/render_seams.h"
#include "render/raster/fill_rect.h"

namespace {

int noBand() { return trvSetError(kErrDoesNotExist, "render offscreen is NULL"); }

bool sameY(float a, float b) { return std::fabs(a - b) <= 0.0001f; }

// Equal y within 0.0001 for two points, or for three.
bool isLevelLine(const FPPoint* p, int count) {
  if (count == 2) return sameY(p[0].y, p[1].y);
  return count == 3 && sameY(p[1].y, p[0].y) && sameY(p[2].y, p[0].y);
}

int fillPoints(RendStruct* context, const FPPoint* p, int count, const FPColour* colour, int wide) {
  const VisObj* node = context->currentNode;
  if (!wide && count >= 4 && node && node->kind == kVisPath && fpPathIsRectangle(node)) {
    fillRect(context, p, colour);
    return 0;
  }
  if (isLevelLine(p, count)) {
    float low = p[0].x, high = p[0].x;
    for (int i = 1; i < count; ++i) low = std::min(low, p[i].x), high = std::max(high, p[i].x);
    int left = renderRound(low);
    renderPutSpan(context, left, renderRound(p[0].y), renderRound(high) - left, colour);
    return 0;
  }
  return renderSeamFillPolygon();
}

}  // namespace

int drawPoly(RendStruct* context, RasterPoint*, int, const FPColour*) {
  if (!context->band) return noBand();
  return renderSeamThinLine();
}

int fillPoly(RendStruct* context, RasterPoint* points, int count, const FPColour* colour, int wide) {
  if (!context->band) return noBand();
  const VisObj* node = context->currentNode;
  if (!context->cellTarget && node && !fpVisIsClipPath(node) &&
      !fpRectOverlap(&node->bbox, fpPageGetCropBox(context->page)))
    return 0;
  if (count <= 0) return 0;
  auto* p = static_cast<FPPoint*>(trvMalloc(sizeof(FPPoint) * static_cast<std::size_t>(count), "fillPoly3"));
  if (!p) return trvGetError();
  for (int i = 0; i < count; ++i) p[i] = {points[i].x, points[i].y};
  // A closing point that repeats the one before it is not an edge.
  if (count > 2 && p[count - 1].x == p[count - 2].x && p[count - 1].y == p[count - 2].y) --count;
  int rc = fillPoints(context, p, count, colour, wide);
  std::free(p);
  return rc;
}
