/*
 * Turns a path's contours into filled quadrilaterals, caps and joins. strokeWidePath sets up one
 * parameter block and walks the contours; strokePolyline then takes each contour segment by
 * segment, and drawGenLine both fills a segment and hands back its quadrilateral. A join needs the
 * quadrilaterals on both sides of its point, so it is drawn after the later segment, and the first
 * one is kept for closing the contour. The parameter block is shared by the contours, with
 * `closed` set anew for each one that has segments.
 */
#include "render/raster/wide_line.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/rect_overlap.h"
#include "doc/page/page_boxes.h"
#include "render/ops/render_clip.h"
#include "render/raster/fill_centres.h"
#include "render/raster/path_raster.h"
#include "render/raster/raster_contours.h"
#include "render/raster/raster_range.h"
#include "render/raster/wide_cap.h"
#include "render/raster/wide_join.h"

namespace {

// The arguments are both x values, then both y values. From (0,0) to (10,0) with half 2 the angle
// is 0 and n is (0,-2), giving (0,-2), (0,2), (10,2), (10,-2).
WideQuad quadOf(float x0, float x1, float y0, float y1, float half) {
  const double angle = std::atan2(double(y1) - y0, double(x1) - x0);
  const float nx = static_cast<float>(half * std::sin(angle)), ny = static_cast<float>(-half * std::cos(angle));
  WideQuad quad = {{{x0 + nx, y0 + ny}, {x0 - nx, y0 - ny}, {x1 - nx, y1 - ny}, {x1 + nx, y1 + ny}, {}}};
  quad.corner[4] = quad.corner[0];
  return quad;
}

// The quadrilateral's corners in reverse order (3, 2, 1, 0).
WideQuad reversed(const WideQuad& quad) {
  WideQuad out = {{quad.corner[3], quad.corner[2], quad.corner[1], quad.corner[0], quad.corner[3]}};
  return out;
}

bool meetsCropBox(const RendStruct* context, const WideQuad& quad) {
  FPRect box = {quad.corner[0].y, quad.corner[0].x, quad.corner[0].y, quad.corner[0].x};
  for (int i = 1; i < 4; ++i) {
    box.top = std::fmax(box.top, quad.corner[i].y);
    box.bottom = std::fmin(box.bottom, quad.corner[i].y);
    box.left = std::fmin(box.left, quad.corner[i].x);
    box.right = std::fmax(box.right, quad.corner[i].x);
  }
  FPRect crop;
  // The crop box is scaled first, so that it is compared in the same units as the corners.
  renderScaleBox(context, fpPageGetCropBox(context->page), &crop);
  return fpRectOverlap(&box, &crop);
}

// A subpath of one place: under round caps the pen's disc; the other caps
// lack the direction they would take.
int drawDot(RendStruct* context, const WideLineParams* params, const FPColour* colour, FPPoint centre) {
  if (params->cap == 1) fillDotCentres(context, centre.x, centre.y, params->pen / 2, colour);
  return 0;
}

int strokeContour(RendStruct* context, const FPPoint* points, int count, void* user) {
  auto* stroke = static_cast<std::pair<WideLineParams*, const FPColour*>*>(user);
  return strokePolyline(context, stroke->first, stroke->second, points, count);
}

}  // namespace

int strokeWidePath(RendStruct* context, const PathRasterState* state, const FPColour* colour,
                   const RasterPoint* points) {
  WideLineParams params = {};
  params.join = state->lineJoin >= 0 && state->lineJoin <= 2 ? state->lineJoin : 2;
  params.cap = state->lineCap == 1 || state->lineCap == 2 ? state->lineCap : 0;
  // A product below 1 is raised to 1, so half the pen is never less than half a pixel.
  params.pen = std::max(static_cast<float>(renderBoundDevice(double(state->lineWidth) * context->xScale)), 1.0f);
  params.width = static_cast<unsigned>(params.pen + 0.5f);
  params.miterLimit = state->miterLimit;
  std::pair<WideLineParams*, const FPColour*> stroke = {&params, colour};
  return renderEachContour(context, points, state->count, strokeContour, &stroke, "enumpolys wideline");
}

int strokePolyline(RendStruct* context, WideLineParams* params, const FPColour* colour, const FPPoint* points,
                   int count) {
  if (count < 2) return 0;
  if (std::all_of(points + 1, points + count, [&](const FPPoint& p) { return p.x == points[0].x && p.y == points[0].y; }))
    return drawDot(context, params, colour, points[0]);
  // Only exact equality closes a subpath. A line out and back (A, B, A) has three points and so
  // counts as closed: it gets no caps, but a join at A.
  params->closed = count > 2 && points[0].x == points[count - 1].x && points[0].y == points[count - 1].y;
  WideQuad first = {}, previous = {}, current = {};
  for (int i = 0; i + 1 < count; ++i) {
    // With two points the single segment is both first and last, so it asks for both caps.
    if (int rc = drawGenLine(params, context, colour, points[i].x, points[i + 1].x, points[i].y, points[i + 1].y,
                             i == 0, i + 2 == count, params->closed, &current))
      return rc;
    if (i == 0) {
      first = current;
    } else if (int rc = drawWideJoin(&current, &previous, context, params, colour, points[i].x, points[i].y)) {
      return rc;
    }
    previous = current;
  }
  if (!params->closed) return 0;
  // Reversing puts the last segment's end at corners 0 and 1 and the first one's start at corners
  // 2 and 3, where drawWideJoin looks for the vertex. The sides still pair up: corners 0 and 3
  // stay on one side of the line, 1 and 2 on the other.
  const WideQuad last = reversed(current), start = reversed(first);
  return drawWideJoin(&last, &start, context, params, colour, points[0].x, points[0].y);
}

int drawGenLine(const WideLineParams* params, RendStruct* context, const FPColour* colour, float x0, float x1,
                float y0, float y1, int startCap, int endCap, int closed, WideQuad* quad) {
  const float half = params->pen / 2;
  *quad = quadOf(x0, x1, y0, y1, half);
  if ((startCap || endCap) && (params->cap == 1 || params->cap == 2) && !closed)
    return drawCappedSegment(params, context, colour, *quad, startCap, endCap);
  // Capped segments have returned before this test, which knows only the bare quadrilateral and
  // not how far a cap reaches. A segment left out here has still set `quad`, which the joins next
  // to it need.
  if (!context->cellTarget && !meetsCropBox(context, *quad)) return 0;
  return fillPolyCentres(context, 4, quad->corner, colour);
}
