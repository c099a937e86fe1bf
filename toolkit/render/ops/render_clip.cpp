/*
 * Keeps the clipping of the band being drawn, as a device rectangle and two byte maps, and tells
 * which boxes can be skipped. For a path clip, renderClipMapBegin clears the scratch map, map2;
 * with the clip-map writers in place, drawing then sets ones there, and renderClipCombine merges
 * them into map1. The device writers have to be put back before normal drawing resumes. Box clips
 * only narrow the rectangle, which also bounds how much of the maps is cleared or merged. Device y
 * grows upwards while map rows count downwards from the top.
 */
#include "render/ops/render_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "core/geometry/transform.h"
#include "core/objects/dict_find.h"
#include "core/filters/stream_record.h"
#include "doc/content/vis_obj.h"
#include "doc/page/rect_array.h"
#include "core/geometry/rect_overlap.h"
#include "render/ops/render_state.h"

namespace {

// Clip-map 2 position of a device point, or -1 outside the band or width.
int64_t clipMapOffset(const RendStruct* context, int64_t x, int64_t y) {
  // With outHeight 100, devBottom 0 and devLeft 0, the point (5, 30) is row 70, column 5; in a
  // band from row 64 with a stride of 50 that is byte 305.
  int64_t row = int64_t{context->outHeight} + context->devBottom - y;
  int64_t column = x - context->devLeft;
  if (row < context->firstRow || row >= context->endRow || column < 0 || column >= context->outWidth) return -1;
  return (row - context->firstRow) * context->clipStride + column;
}

void clipPixel(RendStruct* context, int x, int y, const FPColour*) {
  int64_t offset = clipMapOffset(context, x, y);
  if (offset >= 0) context->clipMaps.map2[offset] = 1;
}

void clipSpan(RendStruct* context, int x, int y, int count, const FPColour*) {
  int64_t row = int64_t{context->outHeight} + context->devBottom - y;
  if (row < context->firstRow || row >= context->endRow) return;
  // Clamped to the output width: x -3 with count 10 and devLeft 0 covers columns 0 to 6. The
  // 64-bit sums cannot overflow for coordinates near the int limits.
  int64_t first = std::max<int64_t>(int64_t{x} - context->devLeft, 0);
  int64_t end = std::min<int64_t>(int64_t{x} + count - context->devLeft, context->outWidth);
  if (end > first)
    std::memset(context->clipMaps.map2 + (row - context->firstRow) * context->clipStride + first, 1,
                static_cast<std::size_t>(end - first));
}

// Device rows above the lower y up to the upper one, columns x0 up to x1,
// as the band's rectangle writers cover them.
void clipRect(RendStruct* context, int x0, int x1, int yA, int yB, const FPColour*) {
  int64_t base = int64_t{context->outHeight} + context->devBottom;
  int64_t firstRow = std::max<int64_t>(base - std::max(yA, yB), context->firstRow);
  int64_t endRow = std::min<int64_t>(base - std::min(yA, yB), context->endRow);
  int64_t first = std::max<int64_t>(int64_t{x0} - context->devLeft, 0);
  int64_t end = std::min<int64_t>(int64_t{x1} - context->devLeft, context->outWidth);
  if (end <= first) return;
  for (int64_t row = firstRow; row < endRow; ++row)
    std::memset(context->clipMaps.map2 + (row - context->firstRow) * context->clipStride + first, 1,
                static_cast<std::size_t>(end - first));
}

}  // namespace

// Rounds halves away from zero and limits the result to plus or minus 2,000,000,000, inside int's
// range. The negated test also catches NaN, which fails the comparison and so becomes
// -2,000,000,000.
int renderRound(float value) {
  if (!(value > -2e9f)) return -2000000000;
  if (value > 2e9f) return 2000000000;
  return static_cast<int>(std::lround(value));
}

// With clear set, zeroes map2 inside the clip rectangle; otherwise merges map2 into map1 there.
// Bytes outside the rectangle are left as they were.
void renderClipCombine(RendStruct* context, int clear) {
  int64_t base = int64_t{context->outHeight} + context->devBottom;
  int64_t rowFirst = std::max<int64_t>(base - context->clipTop, context->firstRow);
  int64_t rowLast = std::min<int64_t>(base - context->clipBottom, int64_t{context->endRow} - 1);
  int64_t column = int64_t{context->clipLeft} - context->devLeft;
  int64_t columnEnd = std::min<int64_t>(context->clipStride, int64_t{context->clipRight} - context->devLeft);
  column = std::max<int64_t>(column, 0);
  if (rowFirst > rowLast || columnEnd <= column) {
    if (!clear) context->clipMap1InSync = 0;
    return;
  }
  std::size_t width = static_cast<std::size_t>(columnEnd - column);
  // When clipMap1InSync is set, the merge overwrites map1 and then clears the flag; later merges
  // AND the bytes, keeping a pixel only where both maps have 1.
  bool copy = context->clipMap1InSync;
  for (int64_t row = rowFirst; row <= rowLast; ++row) {
    int64_t offset = (row - context->firstRow) * context->clipStride + column;
    uint8_t* scratch = context->clipMaps.map2 + offset;
    if (clear) {
      std::memset(scratch, 0, width);
    } else if (copy) {
      std::memcpy(context->clipMaps.map1 + offset, scratch, width);
    } else {
      uint8_t* map = context->clipMaps.map1 + offset;
      for (std::size_t i = 0; i < width; ++i) map[i] &= scratch[i];
    }
  }
  if (!clear && copy) context->clipMap1InSync = 0;
}

int renderClipMapBegin(RendStruct* context) {
  // A map shared with the saved state must not be altered, or restoring that state would bring
  // back the wrong clip.
  if (context->clipMapShared && context->depth > 0) {
    uint8_t* copy = renderTakeClipMap(context);
    if (!copy) return trvGetError();
    context->clipMaps.map1 = copy;
    context->clipMapShared = 0;
    context->clipMap1InSync = 1;
    uint8_t* scratch = context->clipMaps.map2;
    // The saved map stands in as map2 for one merge, which copies it into the new map. That merge
    // also clears the flag set above, so the coming path intersects with the saved clip instead of
    // replacing it.
    context->clipMaps.map2 = context->states[context->depth - 1].clipMap;
    renderClipCombine(context, 0);
    context->clipMaps.map2 = scratch;
  }
  renderClipCombine(context, 1);
  return 0;
}

int renderClipIsEmpty(const RendStruct* context) {
  const FPRect& r = context->clipRect;
  return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0;
}

void renderClipMakeEmpty(RendStruct* context) {
  fpRectClear(&context->clipRect);
  context->clipTop = context->clipBottom = context->clipLeft = context->clipRight = 0;
}

void renderClipToBox(RendStruct* context, const FPRect* box) {
  if (renderClipIsEmpty(context)) return;
  FPRect clip = context->clipRect;
  // A rectangle without height or width also becomes the empty form, which later boxes cannot
  // widen again.
  if (!fpRectIntersect(&clip, &context->clipRect, box) || clip.top == clip.bottom || clip.left == clip.right)
    return renderClipMakeEmpty(context);
  context->clipRect = clip;
  context->clipTop = renderRound(clip.top);
  context->clipBottom = renderRound(clip.bottom);
  context->clipLeft = renderRound(clip.left);
  context->clipRight = renderRound(clip.right);
}

void renderUseClipMapWriters(RendStruct* context) {
  context->curPixel = clipPixel;
  context->curSpan = clipSpan;
  context->curRect = clipRect;
  context->drawingIntoClipMap = 1;
}

void renderUseDeviceWriters(RendStruct* context) {
  context->curPixel = context->device.pixel;
  context->curSpan = context->device.span;
  context->curRect = context->device.rect;
  context->drawingIntoClipMap = 0;
}

void renderUsePatternWriters(RendStruct* context) {
  renderUseDeviceWriters(context);
  // Pattern writers are used as a set: if one of the three is missing, the device writers just set
  // stay.
  if (!context->device.patternPixel || !context->device.patternSpan || !context->device.rectBySpans) return;
  context->curPixel = context->device.patternPixel;
  context->curSpan = context->device.patternSpan;
  context->curRect = context->device.rectBySpans;
}

void renderScaleBox(const RendStruct* context, const FPRect* box, FPRect* out) {
  out->top = box->top * context->yScale;
  out->bottom = box->bottom * context->yScale;
  out->left = box->left * context->xScale;
  out->right = box->right * context->xScale;
  fpRectNormalise(out);
}

int renderBoxVisible(const RendStruct* context, const FPQuad* quad) {
  if (renderClipIsEmpty(context)) return 0;
  FPRect box = {quad->p[0].y, quad->p[0].x, quad->p[0].y, quad->p[0].x};
  for (const FPPoint& p : quad->p) fpRectAddPoint(&p, &box);
  FPRect scaled;
  renderScaleBox(context, &box, &scaled);
  fpRectGrow(&scaled, kRenderRoundingReach, kRenderRoundingReach);
  return fpRectOverlap(&scaled, &context->clipRect);
}

int renderRunVisible(const RendStruct* context, const FPQuad* quad) {
  const float height = std::hypot(quad->p[1].x - quad->p[0].x, quad->p[1].y - quad->p[0].y);
  FPRect box;
  fpQuadBBox(&box, quad);
  // Glyphs can reach beyond their run's box, so it grows by twice the length of its first side, 24
  // units for 12.
  fpRectGrow(&box, 2 * height, 2 * height);
  FPQuad grown;
  fpQuadFromRect(&grown, &box);
  return renderBoxVisible(context, &grown);
}

int renderStrokeVisible(const RendStruct* context, const FPRect* box, float width) {
  if (renderClipIsEmpty(context)) return 0;
  FPRect scaled;
  renderScaleBox(context, box, &scaled);
  const float grow = 2 * width + kRenderRoundingReach;
  fpRectGrow(&scaled, grow, grow);
  return fpRectOverlap(&scaled, &context->clipRect);
}

int renderBoxInBand(const RendStruct* context, const FPRect* box) {
  FPRect scaled;
  renderScaleBox(context, box, &scaled);
  float base = static_cast<float>(context->outHeight) + static_cast<float>(context->devBottom);
  // The top edge gives the smaller row, since rows count downwards; both are widened by the
  // rounding reach.
  float topRow = base - scaled.top - kRenderRoundingReach, bottomRow = base - scaled.bottom + kRenderRoundingReach;
  return bottomRow >= static_cast<float>(context->firstRow) && topRow <= static_cast<float>(context->endRow);
}

void renderClipToForm(RendStruct* context, const VisObj* node) {
  const VisForm* form = fpVisForm(node);
  FPArray* array = form->formStream ? fpDictFindArray(form->formStream->dict, "BBox") : nullptr;
  FPRect bbox;
  if (!array || fpRectFromArray(&bbox, array) != 0) {
    trvClearError();  // a form without a usable box is not clipped
    return;
  }
  fpRectNormalise(&bbox);
  FPQuad quad;
  fpQuadFromRect(&quad, &bbox);
  // A rotated box becomes a slanted quad, and its bounds are what is clipped to, so the clip can
  // be larger than the form's own box.
  fpMatrixTransformQuad(&quad, &form->invokeMatrix, &quad);
  FPRect box, scaled;
  fpQuadBounds(&box, &quad);
  renderScaleBox(context, &box, &scaled);
  renderClipToBox(context, &scaled);
}
