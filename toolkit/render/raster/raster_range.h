#pragma once
// Keeping rasteriser coordinates inside what the integer pixel code can
// hold: device coordinates are bounded before any conversion to an int,
// and drawing loops run over the rows of the current band only.
#include <cstdint>

struct RendStruct;

// Page coordinates of a path beyond this many units (some 3.5 km) are
// taken at this distance: such a path is still drawn where it crosses the
// page, and every later product stays finite.
constexpr float kRasterMaxCoordinate = 1e7f;

// Device coordinates are kept within this many pixels of the origin, far
// outside any picture the band memory can hold, so that sums and
// differences of two of them still fit an int.
constexpr int64_t kRasterDeviceLimit = int64_t{1} << 28;

// `value` bounded to the device limit; a value that is not a number becomes 0.
double renderBoundDevice(double value);

// (value + 0.5) truncated toward zero, after bounding to the device limit.
int renderTruncRound(double value);

// The device rows y (low <= y <= high) whose pixels fall into the band
// being drawn; low > high when none do.
void renderBandRows(const RendStruct* context, int* low, int* high);

// `x` bounded to one pixel outside the clip rectangle's columns on either
// side: what a span needs of a column that may lie far off the picture.
int renderSpanColumn(const RendStruct* context, int64_t x);
