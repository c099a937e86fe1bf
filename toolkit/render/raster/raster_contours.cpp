/*
 * Cuts a converted point list at the context's recorded subpath ends and passes each piece,
 * without its closing-only points, to a callback.
 */
#include "render/raster/raster_contours.h"

#include "core/base/error_status.h"
#include "render/raster/raster_scratch.h"

namespace {

int drawContour(RendStruct* context, const RasterPoint* points, int from, int to, RenderContourDraw draw,
                void* user, const char* tag) {
  if (from > to) return 0;
  // Each contour reuses the same scratch slot, so the callback may not keep the pointer after it
  // returns.
  auto* kept = static_cast<FPPoint*>(
      renderScratch(context, kScratchPolyline, static_cast<std::size_t>(to - from + 1), sizeof(FPPoint), tag));
  if (!kept) return trvGetError();
  int count = 0;
  for (int i = from; i <= to; ++i)
    if (!points[i].implicitClose) kept[count++] = {points[i].x, points[i].y};
  return draw(context, kept, count, user);
}

}  // namespace

int renderEachContour(RendStruct* context, const RasterPoint* points, int count, RenderContourDraw draw, void* user,
                      const char* tag) {
  int from = 0;
  for (int j = 0; j < context->contourCount; ++j) {
    int end = context->contourEnds[j];
    if (end >= count) break;
    if (int rc = drawContour(context, points, from, end, draw, user, tag)) return rc;
    from = end + 1;
  }
  // With ends 4 and 9 and 12 points, this draws 10 to 11; had the last end been 11, the range
  // would be empty and nothing drawn.
  return drawContour(context, points, from, count - 1, draw, user, tag);
}
