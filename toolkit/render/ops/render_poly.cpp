/*
 * Turns raster points into pixels for the drawing and filling slots of the operations table.
 * Drawing splits the points into contours and hands each one on as a polyline. Filling drops nodes
 * outside the crop box, copies the coordinates to scratch memory and then chooses between the
 * rectangle filler, a single span and the scan converter. That choice reads the context's current
 * node, so it must be the node the points came from.
 */
#include "render/ops/render_poly.h"

#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "doc/content/path_shape.h"
#include "doc/content/vis_clip.h"
#include "doc/page/page_boxes.h"
#include "render/device/render_entries.h"
#include "render/ops/render_clip.h"
#include "render/raster/fill_poly.h"
#include "render/raster/fill_rect.h"
#include "render/raster/hairline.h"
#include "render/raster/raster_contours.h"
#include "render/raster/raster_range.h"
#include "render/raster/raster_scratch.h"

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
  // The rectangle test looks at the node, not at the points, so `wide` has to rule it out: strokes
  // of wide pens arrive with it set while the node itself may be a rectangle.
  if (!wide && count >= 4 && node && node->kind == kVisPath && fpPathIsRectangle(node)) {
    fillRect(context, p, colour);
    return 0;
  }
  // Such points enclose no area. With x 4, 9 and 6 on y 10, the span runs on row 10 from the
  // column of 4 to that of 9, its length being their difference.
  if (isLevelLine(p, count)) {
    float low = p[0].x, high = p[0].x;
    for (int i = 1; i < count; ++i) low = std::min(low, p[i].x), high = std::max(high, p[i].x);
    int left = renderSpanColumn(context, renderRound(low)), right = renderSpanColumn(context, renderRound(high));
    renderPutSpan(context, left, renderRound(p[0].y), right - left, colour);
    return 0;
  }
  return fillpoly(context, count, p, colour, 0);
}

int drawContour(RendStruct* context, const FPPoint* points, int count, void* user) {
  drawPolyline(context, count, points, static_cast<const FPColour*>(user));
  return 0;
}

}  // namespace

int drawPoly(RendStruct* context, RasterPoint* points, int count, const FPColour* colour) {
  if (!context->band) return noBand();
  // The copy gives a non-const address to pass as the user pointer, which drawContour casts back
  // to a colour.
  FPColour ink = *colour;
  return renderEachContour(context, points, count, drawContour, &ink, "drawPoly1");
}

int fillPoly(RendStruct* context, RasterPoint* points, int count, const FPColour* colour, int wide) {
  if (!context->band) return noBand();
  const VisObj* node = context->currentNode;
  if (!context->cellTarget && node && !fpVisIsClipPath(node)) {
    // The crop box's corners may come in any order.
    FPRect crop = *fpPageGetCropBox(context->page);
    fpRectNormalise(&crop);
    if (!fpRectOverlap(&node->bbox, &crop)) return 0;
  }
  if (count <= 0) return 0;
  auto* p = static_cast<FPPoint*>(
      renderScratch(context, kScratchPolygon, static_cast<std::size_t>(count), sizeof(FPPoint), "fillPoly3"));
  if (!p) return trvGetError();
  // Working on a copy lets the repeated closing point be dropped without changing the caller's
  // array.
  for (int i = 0; i < count; ++i) p[i] = {points[i].x, points[i].y};
  // A closing point that repeats the one before it is not an edge.
  if (count > 2 && p[count - 1].x == p[count - 2].x && p[count - 1].y == p[count - 2].y) --count;
  return fillPoints(context, p, count, colour, wide);
}
