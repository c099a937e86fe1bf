/*
 * Runs one drawing into a grey byte buffer and then puts the surrounding paint's state back, also
 * when a step fails. The buffer is wrapped in a cell, the context is redirected into that cell,
 * and placeBand then gives it the band's geometry, so that a byte of the buffer and a pixel of the
 * band with the same index cover the same spot.
 */
#include "render/paint/paint_mask_band.h"

#include <cstring>

#include "render/glyph/glyph_slot.h"
#include "render/pattern/shading_paint.h"

namespace {

// The band of the render the mask is drawn for.
struct BandFrame {
  int32_t left, bottom, width, rows;
};

// The band's device geometry, so that the cell's pixels are the band's.
void placeBand(RendStruct* context, const BandFrame& band) {
  context->devLeft = band.left, context->devRight = band.left + band.width;
  context->devBottom = band.bottom, context->devTop = band.bottom + band.rows;
  context->bandRect = {static_cast<float>(context->devTop), static_cast<float>(band.left),
                       static_cast<float>(band.bottom), static_cast<float>(context->devRight)};
  context->clipRect = context->bandRect;
  context->clipTop = context->devTop, context->clipBottom = band.bottom;
  context->clipLeft = band.left, context->clipRight = context->devRight;
}

}  // namespace

int maskDrawGrey(RendStruct* context, uint8_t* pixels, uint8_t backdrop, const std::function<int()>& draw) {
  // Measured before the redirect changes these fields. Rows count down from the top: with
  // outHeight 800, devBottom 0, endRow 100 and 100 band rows, bottom is 700 and the top edge 800.
  const BandFrame band = {context->devLeft, context->outHeight + context->devBottom - context->endRow,
                          context->outWidth, context->bandRows};
  const auto size = static_cast<std::size_t>(int64_t{band.width} * band.rows);
  std::memset(pixels, backdrop, size);
  RenderCell cell = {};
  cell.coloured = 1;
  cell.pixels = pixels;
  cell.width = cell.maskStride = band.width;
  cell.rows = band.rows;
  cell.dataSize = size;
  const ColourDevice pageDevice = context->device;
  const uint8_t tilingPaint = context->tilingPaint;
  ShadingPaintKeep shading(context);
  const int16_t paintCode = context->paintCode;
  VisObj* previous = context->previousNode;
  int rc = renderSelectDevice(context, kDeviceGrey);
  if (rc == 0) {
    // The redirect's scope closes before the page's device is put back below, so it ends while the
    // grey device is still selected.
    SlotRedirect redirect(context);
    rc = redirect.enterCell(&cell);
    if (rc == 0) {
      placeBand(context, band);
      rc = draw();
    }
  }
  context->device = pageDevice;
  context->tilingPaint = tilingPaint;
  context->paintCode = paintCode;
  context->previousNode = previous;
  return rc;
}

