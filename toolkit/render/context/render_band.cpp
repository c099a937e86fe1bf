/*
 * Cuts the output into horizontal stripes that fit a byte budget and carries each band from empty
 * buffers to the sink. renderBeginBand settles scale, size and device frame at band 1 only, then
 * allocates and clears the buffers; renderEndBand dithers if asked and hands the band on. One
 * band's endRow is the next one's first row, so bands must run in order from number 1. Allocation
 * overwrites the buffer pointers without freeing them, so the previous band's memory must be given
 * back first.
 */
#include "render/context/render_band.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/colour/dither.h"
#include "render/ops/render_clip.h"
#include "render/glyph/glyph_cache.h"
#include "render/ops/render_state.h"
#include "render/paint/paint_alpha.h"

namespace {

// Scale = requested size / area size; a zero area size leaves the requested
// size as the scale. The output size is the area times the scale, rounded.
int renderScaleFromSize(RendStruct* context, const FPRect* area) {
  // A request of 1224 by 1584 for an area of 612 by 792 gives scales of 2 and an output of exactly
  // the requested size.
  float height = area->top - area->bottom;
  float width = area->right - area->left;
  context->yScale = height != 0 ? context->requestedHeight / height : context->requestedHeight;
  context->xScale = width != 0 ? context->requestedWidth / width : context->requestedWidth;
  double outHeight = std::trunc(double{height} * context->yScale + 0.5);
  double outWidth = std::trunc(double{width} * context->xScale + 0.5);
  // Negated tests also refuse a NaN size. Both sizes are whole by now, so the limit itself passes
  // and one pixel more fails, which keeps the casts below within int32_t.
  if (!(outHeight < kRenderMaxPixels + 1.0) || !(outWidth < kRenderMaxPixels + 1.0))
    return trvSetError(kErrOutOfRange, "output too large (%.0f x %.0f pixels)", outWidth, outHeight);
  context->outHeight = outHeight > 0 ? static_cast<int32_t>(outHeight) : 0;
  context->outWidth = outWidth > 0 ? static_cast<int32_t>(outWidth) : 0;
  return 0;
}

// The geometry settled once, at band 1.
int setUpFirstBand(RendStruct* context, const FPRect* cropBox) {
  FPRect area = context->area ? *context->area : *cropBox;
  fpRectNormalise(&area);
  // A view whose xScale is already set keeps it, together with the output size held in the
  // context; a file render derives both from the request.
  if (context->fileRender || !(context->xScale > 0)) {
    if (int rc = renderScaleFromSize(context, &area)) return rc;
  }
  glyphCacheCheckScale(context);
  context->devTop = renderRound(area.top * context->yScale);
  context->devBottom = renderRound(area.bottom * context->yScale);
  context->devLeft = renderRound(area.left * context->xScale);
  context->devRight = renderRound(area.right * context->xScale);
  // The edges are rounded one by one, so the frame can come out a row short: scaled edges at 10.4
  // and 0.6 make 10 output rows, but round to 10 and 1. The top then moves up to 11.
  if (int64_t{context->devTop} - context->devBottom < context->outHeight)
    context->devTop = context->devBottom + context->outHeight;
  if (context->outHeight <= 0 || context->outWidth <= 0)
    return trvSetError(kErrOutOfRange, "zero height or width of output");
  renderComputeStripes(context);
  context->clipStride = context->outWidth;
  return 0;
}

// Asks for at least one byte, because a zero-byte request may return null and would pass for a
// lack of memory.
uint8_t* allocBlock(int64_t size, const char* tag) {
  return static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(std::max<int64_t>(size, 1)), tag));
}

// Clears the pointers as well as freeing them, so it can run after a partly failed allocation and
// again at the end of the render.
void freeBlocks(RendStruct* context) {
  std::free(context->band);
  std::free(context->clipMaps.map1);
  std::free(context->clipMaps.map2);
  std::free(context->clipMaps.spare);
  context->band = nullptr;
  context->clipMaps = RenderClipMaps{};
  renderAlphaFree(context);
}

// The byte that stands for blank paper: no ink in CMYK, full intensity otherwise.
uint8_t clearByte(int code) { return code == kDeviceCMYK ? 0x00 : 0xFF; }

// Dithers the band row by row, reading it as one byte a pixel. ditherRow outlives the band so that
// the error of its last row flows into the next band without a seam; the work row lasts for this
// call only.
int ditherBand(RendStruct* context) {
  int width = context->outWidth;
  if (!context->ditherRow) {
    context->ditherRow = static_cast<int32_t*>(trvMalloc(sizeof(int32_t) * std::size_t(width), "rend dither1"));
    if (!context->ditherRow) return trvGetError();
    std::memset(context->ditherRow, 0, sizeof(int32_t) * std::size_t(width));
    context->ditherClean = false;
  }
  auto* work = static_cast<int32_t*>(trvMalloc(sizeof(int32_t) * std::size_t(width), "rend dither2"));
  if (!work) return trvGetError();
  std::memset(work, 0, sizeof(int32_t) * std::size_t(width));
  for (int row = 0; row < context->bandRows; ++row)
    fpDitherRowTo1Bit(context->band + int64_t{row} * width, context->ditherRow, work, width, false,
                      &context->ditherClean);
  std::free(work);
  context->device.bitsPerPixel = 1;
  return 0;
}

}  // namespace

// Row bytes are rounded up to whole bytes. With 3000-byte rows, a height of 1000 and a budget of
// 900000, a stripe has 300 rows, the full stripes cover 900 and there are 4 stripes, the last of
// 100 rows.
void renderComputeStripes(RendStruct* context) {
  int64_t rowBytes = (int64_t{context->device.bitsPerPixel} * context->outWidth + 7) / 8;
  if (rowBytes == 0) return;
  int64_t height = context->outHeight;
  int64_t rows = rowBytes * height <= context->budget ? height : context->budget / rowBytes;
  // A budget smaller than one row still gives one row, which also keeps the divisions below from
  // dividing by zero.
  rows = std::clamp<int64_t>(rows, 1, std::max<int64_t>(height, 1));
  context->rowBytes = rowBytes;
  context->stripeRows = static_cast<int32_t>(rows);
  context->fullStripeRows = static_cast<int32_t>(height / rows * rows);
  context->stripeCount = static_cast<int32_t>(height / rows + (height % rows ? 1 : 0));
}

int renderAllocBand(RendStruct* context) {
  // firstRow still describes the previous band here; renderBeginBand updates it only after this
  // call.
  int32_t first = context->bandNumber == 1 ? 0 : context->endRow;
  for (;;) {
    // A band holds the stripe's rows, or the rows left when fewer: the
    // stripes shrink when memory runs short, and the final stripe may then
    // be drawn in several bands.
    int32_t rows = std::min(context->stripeRows, context->outHeight - first);
    context->bandRows = rows;
    context->bandSize = context->rowBytes * rows;
    context->clipMaps.size = static_cast<std::size_t>(int64_t{context->clipStride} * rows);
    context->band = allocBlock(context->bandSize, "ImageMemoryWrite");
    // Each map is tried only if the block before it was had, so testing the last one covers all
    // three.
    context->clipMaps.map1 = context->band ? allocBlock(int64_t(context->clipMaps.size), "clipmap1") : nullptr;
    context->clipMaps.map2 = context->clipMaps.map1 ? allocBlock(int64_t(context->clipMaps.size), "clipmap2") : nullptr;
    if (context->clipMaps.map2) return 0;
    freeBlocks(context);
    // Half the band that could not be had, down to a row.
    if (rows <= 1) return trvSetError(kErrOutOfMemory, "stripes too large");
    // Starts from the smaller of budget and band: halving a budget of 64000000 would not shrink a
    // band of 3000000 bytes, whereas this leaves 1500000.
    context->budget = std::min(context->budget, context->bandSize) / 2;
    renderComputeStripes(context);
  }
}

int renderBeginBand(RendStruct* context, const FPRect*, const FPRect* cropBox) {
  if (context->bandNumber == 1) {
    if (int rc = setUpFirstBand(context, cropBox)) return rc;
  }
  if (int rc = renderAllocBand(context)) return rc;
  std::memset(context->band, clearByte(context->device.code), static_cast<std::size_t>(context->bandSize));
  std::memset(context->clipMaps.map1, 1, context->clipMaps.size);
  std::memset(context->clipMaps.map2, 0, context->clipMaps.size);
  // The map is all visible, so the first clip can replace it instead of being intersected with it.
  context->clipMap1InSync = 1;
  context->clipMapActive = 0;
  // Must precede the next assignment, which overwrites the previous band's end.
  context->firstRow = context->bandNumber == 1 ? 0 : context->endRow;
  context->endRow = context->firstRow + context->bandRows;
  FPRect& band = context->bandRect;
  band.top = static_cast<float>(context->devTop - context->firstRow);
  band.left = static_cast<float>(context->devLeft);
  band.right = static_cast<float>(context->devRight);
  band.bottom = static_cast<float>(std::min(context->devTop - context->endRow, context->devBottom));
  // The clip starts a rounding pixel above and below the band's rows (the
  // drawing entries keep to those rows anyway): a clip path whose edge lies
  // within a pixel of the band then clips as it does in a taller band, the
  // row it rounds into included.
  context->clipRect = band;
  context->clipRect.top += kRenderRoundingReach;
  context->clipRect.bottom -= kRenderRoundingReach;
  context->clipTop = renderRound(context->clipRect.top);
  context->clipBottom = renderRound(context->clipRect.bottom);
  context->clipLeft = renderRound(band.left);
  context->clipRight = renderRound(band.right);
  return 0;
}

int renderEndBand(RendStruct* context) {
  // Keeps the error already recorded, which tells more than the generic one set here.
  if (!context->band) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "Render bitmap");
  if (context->device.dither) {
    if (int rc = ditherBand(context)) return rc;
  }
  return context->sink.write ? context->sink.write(context) : 0;
}

void renderFreeBandMemory(RendStruct* context) {
  // The stack goes first: a saved state may hold the same clip map 1 as the context, whose pointer
  // freeBlocks clears.
  renderFreeStateStack(context);
  freeBlocks(context);
}
