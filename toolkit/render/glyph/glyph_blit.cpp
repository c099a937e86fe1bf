/*
 * Draws one cached glyph slot at the context's glyph origin. glyphBlit takes one of two paths:
 * blitFile writes the bitmap row by row through the context's current pixel writer, while blitView
 * hands it to the view's callbacks, or brackets blitFile with the offscreen pair. Each path has
 * its own rule for choosing between the full and the coverage bitmap, and glyphShownColumns
 * follows both rules so that a caller can learn the columns without drawing.
 */
#include "render/glyph/glyph_blit.h"

#include <cmath>
#include <cstdlib>

#include "core/geometry/rect_overlap.h"
#include "render/device/render_entries.h"
#include "render/ops/render_clip.h"

namespace {

struct Bitmap {
  const uint8_t* pixels;
  int width, rows, xOffset, yOffset;
};

Bitmap fullOf(const GlyphSlot* slot) { return {slot->bitmap, slot->width, slot->rows, slot->xOffset, slot->yOffset}; }

Bitmap coverageOf(const GlyphSlot* slot) {
  return {slot->coverage, slot->coverageWidth, slot->coverageRows, slot->coverageXOffset, slot->coverageYOffset};
}

bool smoothed(const RendStruct* context, const GlyphSlot* slot) {
  return slot->coverage && context->smoothingOn && context->device.bitsPerPixel != 1 && context->device.coveragePixel;
}

// Rounds halves upwards, so 2.5 gives 3 and -2.5 gives -2. The clamp comes before the cast because
// converting a double outside the range of int is undefined, and it leaves room to add a row index
// to the result.
int pixelOrigin(float value) {
  double v = std::floor(double{value} + 0.5);
  return v < -1e9 ? -1000000000 : v > 1e9 ? 1000000000 : static_cast<int>(v);
}

void blitPixels(RendStruct* context, const Bitmap& bitmap, FPColour ink) {
  const int x0 = pixelOrigin(context->glyphOriginX + static_cast<float>(bitmap.xOffset));
  const int y0 = pixelOrigin(context->glyphOriginY + static_cast<float>(bitmap.yOffset));
  // Rows whose device y falls outside the band are passed over.
  const int64_t base = int64_t{context->outHeight} + context->devBottom;
  for (int i = 0; i < bitmap.rows; ++i) {
    // Device y counts upwards and band rows count downwards: with outHeight 100, devBottom 0 and
    // y0 10, bitmap row 0 lands on row 90 and row 1 on row 89.
    const int64_t row = base - (int64_t{y0} + i);
    // The band limits do not apply while a clip map is the target, so then each row is passed on.
    if (!context->drawingIntoClipMap && (row < context->firstRow || row >= context->endRow)) continue;
    renderPutCoverageRow(context, x0, y0 + i, bitmap.pixels + int64_t{i} * bitmap.width, bitmap.width, &ink);
  }
}

// The pixel writer in force is put back afterwards: a tiling pattern's
// must last for the node's next glyph. It also stays for smoothed glyphs
// while a pattern paints, each inked pixel painted whole.
void blitFile(RendStruct* context, const GlyphSlot* slot, const FPColour* colour) {
  const bool smooth = smoothed(context, slot);
  // Leaves before the writer is touched, so this exit has nothing to put back.
  if (!smooth && !slot->bitmap) return;
  const auto writer = context->curPixel;
  if (smooth && !context->tilingPaint) context->curPixel = context->device.coveragePixel;
  blitPixels(context, smooth ? coverageOf(slot) : fullOf(slot), *colour);
  context->curPixel = writer;
}

bool isBlack(const FPColour* colour) {
  return std::fabs(colour->comps[0]) <= 0.0001f && std::fabs(colour->comps[1]) <= 0.0001f &&
         std::fabs(colour->comps[2]) <= 0.0001f;
}

// The view's callbacks take band positions and colours with their three
// components inverted.
void blitView(RendStruct* context, const GlyphSlot* slot, const FPColour* colour) {
  // The view gets the coverage bitmap whenever the slot has one, whatever the smoothing switch
  // says; blitFile also asks the context and the device.
  const Bitmap bitmap = slot->coverage ? coverageOf(slot) : fullOf(slot);
  const float x = context->glyphOriginX + static_cast<float>(bitmap.xOffset);
  const float y = context->glyphOriginY + static_cast<float>(bitmap.yOffset);
  // The rectangle's order is top, left, bottom, right, with y upwards, so the top edge is y plus
  // the rows.
  const FPRect box = {y + static_cast<float>(bitmap.rows), x, y, x + static_cast<float>(bitmap.width)};
  if (!fpRectOverlap(&box, &context->clipRect)) return;
  FPColour inverted = *colour;
  for (int i = 0; i < 3; ++i) inverted.comps[i] = 255 - colour->comps[i];
  // Turns y over into rows counted down from the band's first: outHeight 800, devBottom 0,
  // firstRow 200 and y 500 give 100.
  const FPPoint position = {x - static_cast<float>(context->devLeft),
                            static_cast<float>(context->outHeight) - (y - static_cast<float>(context->devBottom)) -
                                static_cast<float>(context->firstRow)};
  const RenderDeviceCallbacks& out = context->glyphOutput;
  // The position is the glyph's lower left corner, so its rows reach towards smaller y and its
  // columns towards larger x.
  const bool inside = position.y - static_cast<float>(bitmap.rows) >= 0 && position.y < static_cast<float>(context->outHeight) &&
                      position.x >= 0 && position.x + static_cast<float>(bitmap.width) <= static_cast<float>(context->outWidth);
  if (out.coverageChar && (slot->coverage || (isBlack(colour) && inside))) {
    out.coverageChar(context, &position, bitmap.rows, bitmap.width, bitmap.pixels, &inverted);
    return;
  }
  // Only a slot without a coverage bitmap gets here, since glyphBlit has already found
  // coverageChar set. The size asked for includes the offsets: yOffset -3 with 20 rows asks for
  // 23.
  if (out.beginOffscreen)
    out.beginOffscreen(context, &position, std::abs(bitmap.yOffset) + bitmap.rows, std::abs(bitmap.xOffset) + bitmap.width,
                       &inverted);
  blitFile(context, slot, colour);
  if (out.endOffscreen) out.endOffscreen();
}

// Glyphs go to the view's glyph callbacks when it gave them; otherwise they
// are drawn into the band, as in a file render.
bool toViewCallbacks(const RendStruct* context) { return !context->fileRender && context->glyphOutput.coverageChar; }

}  // namespace

void glyphShownColumns(const RendStruct* context, const GlyphSlot* slot, int* width, int* xOffset) {
  // Must stay in step with the choices in blitView and blitFile, or the columns reported would
  // differ from those drawn.
  const bool coverage = toViewCallbacks(context) ? slot->coverage != nullptr : smoothed(context, slot);
  const Bitmap shown = coverage || !slot->bitmap ? coverageOf(slot) : fullOf(slot);
  *width = shown.width;
  *xOffset = shown.xOffset;
}

int glyphBlit(RendStruct* context, const GlyphSlot* slot, const FPColour* colour) {
  if (!slot->bitmap && !slot->coverage) return 0;
  if (toViewCallbacks(context))
    blitView(context, slot, colour);
  else
    blitFile(context, slot, colour);
  return 0;
}
