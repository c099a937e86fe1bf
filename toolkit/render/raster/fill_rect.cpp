#include "render/raster/fill_rect.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/rect_overlap.h"
#include "doc/content/vis_clip.h"
#include "doc/page/page_boxes.h"
#include "render/device/render_entries.h"
#include "render/ops/render_clip.h"
#include "render/raster/raster_range.h"

namespace {

bool sameWithin(float a, float b) { return std::fabs(a - b) <= 0.0001f; }

}  // namespace

void fillRect(RendStruct* context, const FPPoint* p, const FPColour* colour) {
  float y0 = p[0].y, y1 = sameWithin(p[0].y, p[3].y) ? p[1].y : p[3].y;
  float x0 = p[0].x, x1 = sameWithin(p[0].x, p[1].x) ? p[3].x : p[1].x;
  int bottom = renderRound(std::min(y0, y1)), top = renderRound(std::max(y0, y1));
  int left = renderRound(std::min(x0, x1)), right = renderRound(std::max(x0, x1));
  // A rectangle thinner than a pixel (a rule drawn as a filled box) keeps
  // one row or column rather than vanishing.
  if (top == bottom) --bottom;
  if (right == left) ++right;
  if (!context->cellTarget && !fpVisIsClipPath(context->currentNode)) {
    FPRect crop, rect = {float(top), float(left), float(bottom), float(right)};
    renderScaleBox(context, fpPageGetCropBox(context->page), &crop);
    if (!fpRectOverlap(&rect, &crop)) return;
  }
  if (context->drawingIntoClipMap || !context->clipMapActive) {
    renderPutRect(context, float(left), float(right), float(bottom), float(top), colour);
    return;
  }
  // The rows the rectangle writer covers (above the bottom edge up to the
  // top one), so that a clip of another shape never changes its size;
  // only those of the band.
  int low, high;
  renderBandRows(context, &low, &high);
  int first = renderSpanColumn(context, left), end = renderSpanColumn(context, right);
  for (int y = std::max(bottom + 1, low); y <= std::min(top, high); ++y)
    renderPutSpan(context, first, y, end - first, colour);
}
