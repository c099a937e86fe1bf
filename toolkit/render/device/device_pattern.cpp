// The writer slots that every byte device shares: the pattern slots (each
// band pixel takes the pixel of the pattern cell in force that covers it,
// the cell repeating from its origin in both directions, or through its
// matrix when the pattern turns it), rectangles by spans, and the
// colour-to-bytes conversions.
#include <cmath>
#include <cstdint>

#include "render/device/device_writers.h"

namespace {

int positiveModulo(int64_t value, int modulus) {
  int64_t m = value % modulus;
  return static_cast<int>(m < 0 ? m + modulus : m);
}

// Where `offset` (a device unit from the first tile's start) lies inside its
// tile: tile k starts at k steps rounded half up, once from the exact
// product, so that tiles never drift from where the pattern puts them.
int64_t offsetInTile(int64_t offset, double period) {
  const auto start = [period](int64_t k) { return static_cast<int64_t>(std::floor(k * period + 0.5)); };
  auto k = static_cast<int64_t>(std::floor(offset / period));
  if (start(k) > offset) --k;
  else if (start(k + 1) <= offset) ++k;
  return offset - start(k);
}

// The cell row and column under band pixel (x, y); false when there is no
// cell to read or the cell's mask leaves the pixel unpainted.
bool cellPosition(const RendStruct* context, int x, int y, int* row, int* column) {
  const RenderCell& cell = context->cell;
  if (!cell.pixels || cell.rows <= 0 || cell.width <= 0) return false;
  int64_t deviceY = int64_t{context->outHeight} + context->devBottom - (int64_t{context->firstRow} + y);
  int64_t deviceX = int64_t{context->devLeft} + x;
  if (cell.kind == kCellPatternMatrix) {
    // The pixel's centre in cell units: cell x c lies in column floor(c),
    // cell y c in row rows - ceil(c), as the cell's writers placed them.
    const FPPoint centre = {static_cast<float>(deviceX) + 0.5f, static_cast<float>(deviceY) - 0.5f};
    const double cx = double{cell.matrix.a} * centre.x + double{cell.matrix.c} * centre.y + cell.matrix.e;
    const double cy = double{cell.matrix.b} * centre.x + double{cell.matrix.d} * centre.y + cell.matrix.f;
    if (!(std::fabs(cx) < 1e15) || !(std::fabs(cy) < 1e15)) return false;
    *row = positiveModulo(cell.rows - static_cast<int64_t>(std::ceil(cy)), cell.rows);
    *column = positiveModulo(static_cast<int64_t>(std::floor(cx)), cell.width);
  } else {
    // Rows count down from the top of a tile whose bottom edge is the
    // origin less the cell's rows; the pixel's own bottom edge is deviceY - 1.
    const int64_t bottom = static_cast<int64_t>(cell.originY) - cell.rows;
    const double xPeriod = cell.xPeriod > 0 ? cell.xPeriod : cell.width;
    const double yPeriod = cell.yPeriod > 0 ? cell.yPeriod : cell.rows;
    *row = static_cast<int>(cell.rows - 1 - offsetInTile(deviceY - 1 - bottom, yPeriod));
    *column = static_cast<int>(offsetInTile(deviceX - static_cast<int64_t>(cell.originX), xPeriod));
    if (*row < 0 || *column >= cell.width) return false;
  }
  if (!cell.mask) return true;
  int64_t maskOffset = int64_t{*row} * cell.maskStride + *column;
  return maskOffset >= 0 && maskOffset < int64_t{cell.rows} * cell.maskStride && cell.mask[maskOffset] != 0;
}

// A one-bit cell: the bit of the pixel and whether its whole byte is clear.
bool cellBit(const RenderCell& cell, int row, int column, int* bit, bool* byteClear) {
  int64_t offset = int64_t{row} * ((cell.width + 7) / 8) + column / 8;
  if (offset >= static_cast<int64_t>(cell.dataSize)) return false;
  uint8_t byte = cell.pixels[offset];
  *bit = (byte >> (7 - column % 8)) & 1;
  *byteClear = byte == 0;
  return true;
}

}  // namespace

void devicePatternPixel(RendStruct* context, int x, int y, const FPColour* colour, int pixelBytes) {
  int row, column;
  if (!cellPosition(context, x, y, &row, &column)) return;
  const RenderCell& cell = context->cell;
  FPColour painted = *colour;
  if (pixelBytes == 0) {
    int bit;
    bool byteClear;
    if (!cellBit(cell, row, column, &bit, &byteClear)) return;
    if (cell.coloured) {
      painted.comps[0] = static_cast<float>(bit * 255);
    } else {
      if (!byteClear) return;
      painted.comps[0] = 255;
    }
    context->device.targetPixel(context, x, y, &painted);
    return;
  }
  int64_t offset = (int64_t{row} * cell.width + column) * pixelBytes;
  if (offset + pixelBytes > static_cast<int64_t>(cell.dataSize)) return;
  const uint8_t* source = cell.pixels + offset;
  if (cell.coloured) {
    for (int i = 0; i < pixelBytes; ++i) painted.comps[i] = source[i];
  } else if (source[0] != 0) {
    return;
  }
  context->device.targetPixel(context, x, y, &painted);
}

void deviceRectBySpans(RendStruct* context, int x0, int x1, int y0, int y1, const FPColour* colour) {
  for (int y = y0; y < y1; ++y) context->curSpan(context, x0, y, x1 - x0, colour);
}

uint8_t* deviceRGBColourBytes(uint8_t* out, const FPColour* colour) {
  for (int i = 0; i < 3; ++i) out[i] = deviceRoundByte(colour->comps[i]);
  return out + 3;
}

uint8_t* deviceGreyColourBytes(uint8_t* out, const FPColour* colour) {
  out[0] = deviceRoundByte(colour->comps[0]);
  return out + 1;
}

uint8_t* deviceCMYKColourBytes(uint8_t* out, const FPColour* colour) {
  for (int i = 0; i < 4; ++i) out[i] = deviceRoundByte(colour->comps[i]);
  return out + 4;
}
