/*
 * Bounds device coordinates, rows and columns so that the integer pixel loops neither overflow nor
 * run far outside the band or clip.
 */
#include "render/raster/raster_range.h"

#include <algorithm>
#include <cmath>

#include "render/context/rend_struct.h"

double renderBoundDevice(double value) {
  // Tested first because clamp would let a NaN through, and converting that to int is undefined.
  if (std::isnan(value)) return 0;
  const double limit = static_cast<double>(kRasterDeviceLimit);
  return std::clamp(value, -limit, limit);
}

// Halves go up for positive values (2.5 gives 3), but -2.7 gives -2, as the cast drops the
// fraction toward zero.
int renderTruncRound(double value) { return static_cast<int>(renderBoundDevice(value) + 0.5); }

void renderBandRows(const RendStruct* context, int* low, int* high) {
  // Output row = output height + device bottom - y; the band holds the
  // output rows from its first row up to its end row.
  int64_t base = int64_t{context->outHeight} + context->devBottom;
  int64_t top = base - context->firstRow, bottom = base - context->endRow + 1;
  *high = static_cast<int>(std::clamp<int64_t>(top, -kRasterDeviceLimit, kRasterDeviceLimit));
  *low = static_cast<int>(std::clamp<int64_t>(bottom, -kRasterDeviceLimit, kRasterDeviceLimit));
}

int renderSpanColumn(const RendStruct* context, int64_t x) {
  int64_t left = std::max<int64_t>(int64_t{context->clipLeft} - 1, -kRasterDeviceLimit);
  int64_t right = std::min<int64_t>(int64_t{context->clipRight} + 1, kRasterDeviceLimit);
  // The inner max keeps the bounds ordered when the clip is empty, which clamp requires.
  return static_cast<int>(std::clamp(x, left, std::max(left, right)));
}
