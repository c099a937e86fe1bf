/*
 * Turns device coordinates into band columns and rows and passes what is left after clipping to
 * the context's current operations. The renderPut functions find the row with renderBandRowOf or
 * the same subtraction; pixels, coverage rows and spans then also consult the clip map through
 * visibleAt. The putBand helpers make the final call and, for a transparent paint, put it between
 * renderAlphaSave and renderAlphaBlend. While drawingIntoClipMap is set, all of this is bypassed
 * and the operation gets the caller's coordinates.
 */
#include "render/device/render_entries.h"

#include <algorithm>
#include <cmath>

#include "render/paint/paint_alpha.h"

namespace {

// The current pixel operation on band pixel (column, row), blended when the
// paint is transparent.
void putBandPixel(RendStruct* context, int column, int row, const FPColour* colour) {
  // Save, draw and blend must name the same pixels in this order, as drawing replaces what the
  // band held.
  if (!renderAlphaBlends(context)) return context->curPixel(context, column, row, colour);
  renderAlphaSave(context, column, row, 1);
  context->curPixel(context, column, row, colour);
  renderAlphaBlend(context, column, row, 1);
}

void putBandSpan(RendStruct* context, int column, int row, int count, const FPColour* colour) {
  if (!renderAlphaBlends(context)) return context->curSpan(context, column, row, count, colour);
  renderAlphaSave(context, column, row, count);
  context->curSpan(context, column, row, count, colour);
  renderAlphaBlend(context, column, row, count);
}

// Band rows y0 to y1 - 1; a transparent paint row by row.
void putBandRect(RendStruct* context, int x0, int x1, int y0, int y1, const FPColour* colour) {
  if (!renderAlphaBlends(context)) return context->curRect(context, x0, x1, y0, y1, colour);
  // The first row can be negative, because renderPutRect subtracts firstRow from a row that may
  // lie above the band.
  for (int y = std::max(y0, 0); y < y1; ++y) {
    renderAlphaSave(context, x0, y, x1 - x0);
    // One row at a time, so that the rows drawn are exactly those just saved.
    context->curRect(context, x0, x1, y, y + 1, colour);
    renderAlphaBlend(context, x0, y, x1 - x0);
  }
}

// Without a map everything is visible. The index is not checked, so callers must first bring
// column and row inside the band.
bool visibleAt(const RendStruct* context, int column, int bandRow) {
  return !context->clipMaps.map1 || context->clipMaps.map1[int64_t{bandRow} * context->clipStride + column] != 0;
}

// Float to int for coordinates, saturating so that a huge value cannot overflow.
int truncToInt(float value) {
  // Written as a negation so that NaN, which fails every comparison, also ends here instead of
  // reaching the cast.
  if (!(value > -2e9f)) return -2000000000;
  if (value > 2e9f) return 2000000000;
  return static_cast<int>(value);
}

}  // namespace

// Rows count downwards while y counts upwards. With outHeight 100, devBottom 0 and band rows 40 to
// 59, y = 60 gives 0, y = 41 gives 19 and y = 40 gives -1.
int renderBandRowOf(const RendStruct* context, int64_t y) {
  int64_t row = int64_t{context->outHeight} + context->devBottom - y;
  if (row < context->firstRow || row >= context->endRow) return -1;
  return static_cast<int>(row - context->firstRow);
}

// Device row y spans y - 1 to y, so the bottom edge is excluded and the top included, the reverse
// of the columns' left and right.
int renderOutsideClip(const RendStruct* context, int x, int y) {
  return x < context->clipLeft || x >= context->clipRight || y <= context->clipBottom || y > context->clipTop;
}

void renderPutPixel(RendStruct* context, int x, int y, const FPColour* colour) {
  if (context->drawingIntoClipMap) return context->curPixel(context, x, y, colour);
  if (renderOutsideClip(context, x, y)) return;
  int row = renderBandRowOf(context, y);
  int64_t column = int64_t{x} - context->devLeft;
  if (row < 0 || column < 0 || column >= context->outWidth) return;
  // Must follow the range tests above, since visibleAt indexes the map unchecked.
  if (!visibleAt(context, static_cast<int>(column), row)) return;
  putBandPixel(context, static_cast<int>(column), row, colour);
}

// Overwrites ink->coverage as it goes, so afterwards the caller's colour holds the coverage of the
// last byte drawn.
void renderPutCoverageRow(RendStruct* context, int x, int y, const uint8_t* coverage, int count, FPColour* ink) {
  if (context->drawingIntoClipMap) {
    for (int j = 0; j < count; ++j) {
      if (coverage[j] == 0xFF) continue;
      ink->coverage = coverage[j];
      context->curPixel(context, x + j, y, ink);
    }
    return;
  }
  if (y <= context->clipBottom || y > context->clipTop) return;
  int row = renderBandRowOf(context, y);
  if (row < 0) return;
  // The bytes whose columns lie within the clip rectangle and the band.
  int64_t first = std::max<int64_t>({0, int64_t{context->clipLeft} - x, int64_t{context->devLeft} - x});
  // With x = 10, count = 20, a clip from 15 to 25 and a band from 0 to 100, first is 5 and end is
  // 15, which draws columns 15 to 24. If nothing overlaps, end is not above first and the loop
  // does not run.
  int64_t end = std::min<int64_t>({count, int64_t{context->clipRight} - x,
                                   int64_t{context->devLeft} + context->outWidth - x});
  for (int64_t j = first; j < end; ++j) {
    if (coverage[j] == 0xFF) continue;
    int column = static_cast<int>(x + j - context->devLeft);
    if (!visibleAt(context, column, row)) continue;
    ink->coverage = coverage[j];
    putBandPixel(context, column, row, ink);
  }
}

void renderPutSpan(RendStruct* context, int x, int y, int count, const FPColour* colour) {
  if (context->drawingIntoClipMap) return context->curSpan(context, x, y, count, colour);
  int64_t start = x, length = count;
  // A coarse test: spans that merely touch the clip's left or right edge pass, and the length test
  // further down drops them.
  if (start > context->clipRight || start + length < context->clipLeft || y < context->clipBottom ||
      y > context->clipTop)
    return;
  if (start < context->clipLeft) {
    length -= context->clipLeft - start;
    start = context->clipLeft;
  }
  if (start + length >= context->clipRight) length = context->clipRight - start;
  int row = renderBandRowOf(context, y);
  if (row < 0) return;
  int64_t column = start - context->devLeft;
  if (column < 0) {
    // column is negative here, so this shortens the span: column -3 with length 10 leaves 7 pixels
    // from column 0.
    length += column;
    column = 0;
  }
  length = std::min<int64_t>(length, context->outWidth - column);
  if (length <= 0) return;
  int first = static_cast<int>(column), end = static_cast<int>(column + length);
  if (!context->clipMapActive || !context->clipMaps.map1) return putBandSpan(context, first, row, end - first, colour);
  // Runs of visible pixels only.
  for (int c = first; c < end;) {
    while (c < end && !visibleAt(context, c, row)) ++c;
    // For visibility 0 1 1 0 1 the runs are columns 1 to 2 and column 4.
    int runStart = c;
    while (c < end && visibleAt(context, c, row)) ++c;
    // The run is empty when the span ends in hidden pixels.
    if (c > runStart) putBandSpan(context, runStart, row, c - runStart, colour);
  }
}

void renderPutRect(RendStruct* context, float x0, float x1, float yBottom, float yTop, const FPColour* colour) {
  if (context->drawingIntoClipMap)
    return context->curRect(context, truncToInt(x0), truncToInt(x1), truncToInt(yTop), truncToInt(yBottom), colour);
  float top = std::min(yTop, context->clipRect.top);
  float bottom = std::max(yBottom, context->clipRect.bottom);
  float left = std::max(x0, context->clipRect.left);
  float right = std::min(x1, context->clipRect.right);
  // The negated comparisons also turn away NaN coordinates.
  if (!(top > bottom) || !(right > left)) return;
  float base = static_cast<float>(context->outHeight) + static_cast<float>(context->devBottom);
  // Subtracting from base flips the axis, so the top edge gives the smaller row.
  float topRow = std::max(base - top, 0.0f);
  float bottomRow = std::min(base - bottom, static_cast<float>(context->endRow));
  float leftColumn = std::max(left - context->devLeft, 0.0f);
  float rightColumn = std::min(right - context->devLeft, static_cast<float>(context->outWidth));
  if (!(bottomRow > topRow) || !(rightColumn > leftColumn)) return;
  // Truncation takes in the whole first row but leaves out a partly covered last one. With base
  // 100, yTop 30.5 and yBottom 20, rows 69 to 79 are drawn; a firstRow of 50 makes that 19 up to,
  // not including, 30.
  putBandRect(context, truncToInt(leftColumn), truncToInt(rightColumn), truncToInt(topRow) - context->firstRow,
              truncToInt(bottomRow) - context->firstRow, colour);
}

void renderPutRow(RendStruct* context, const uint8_t* bytes, int count, int x, int y) {
  if (context->drawingIntoClipMap) return context->device.rowCopy(context, bytes, count, x, y);
  int row = renderBandRowOf(context, y);
  int64_t column = int64_t{x} - context->devLeft;
  // A row that starts left of the band is dropped whole, not trimmed.
  if (row < 0 || column < 0 || column >= context->outWidth) return;
  // Asked once, so that the save and the blend always come as a pair.
  const bool blends = renderAlphaBlends(context);
  if (blends) renderAlphaSave(context, static_cast<int>(column), row, count);
  context->device.rowCopy(context, bytes, count, static_cast<int>(column), row);
  if (blends) renderAlphaBlend(context, static_cast<int>(column), row, count);
}

// A missing map reads as 0 here, whereas visibleAt takes it as fully visible. y is a band row, not
// a device row.
int renderClipMapAt(const RendStruct* context, int x, int y) {
  if (!context->clipMaps.map1 || x < 0 || x >= context->clipStride || y < 0 || y >= context->bandRows) return 0;
  return context->clipMaps.map1[int64_t{y} * context->clipStride + x];
}

// Positions outside an existing mask read as 0, like pixels the cell writers never marked.
int renderCellMaskAt(const RendStruct* context, int column, int row) {
  const RenderCell& cell = context->cell;
  if (!cell.mask) return 1;
  if (column < 0 || column >= cell.maskStride || row < 0 || row >= cell.rows) return 0;
  return cell.mask[int64_t{row} * cell.maskStride + column];
}
