#include "render/raster/hairline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/device/render_entries.h"
#include "render/raster/raster_range.h"

namespace {

// Steps of a line `delta` long: (|delta| + 0.5) truncated. Lines between
// points within the device limit are at most twice the limit long.
int64_t stepsOf(double delta) {
  const double longest = 2.0 * static_cast<double>(kRasterDeviceLimit);
  return static_cast<int64_t>(std::min(std::fabs(delta), longest) + 0.5);
}

// The first k of first ... last for which `reached(k)` holds (it holds for
// every k after it too), or last + 1.
template <class Reached>
int64_t firstReached(int64_t first, int64_t last, Reached reached) {
  while (first <= last) {
    int64_t middle = first + (last - first) / 2;
    if (reached(middle)) {
      last = middle - 1;
    } else {
      first = middle + 1;
    }
  }
  return first;
}

// Narrows first ... last to the steps whose coordinate `at(k)`, which moves
// monotonically with k (upwards when `rising`), lies within low ... high.
template <class At>
void narrowSteps(int64_t* first, int64_t* last, bool rising, int low, int high, At at) {
  int64_t from = *first, to = *last;
  if (rising) {
    *first = firstReached(from, to, [&](int64_t k) { return at(k) >= low; });
    *last = firstReached(from, to, [&](int64_t k) { return at(k) > high; }) - 1;
  } else {
    *first = firstReached(from, to, [&](int64_t k) { return at(k) <= high; });
    *last = firstReached(from, to, [&](int64_t k) { return at(k) < low; }) - 1;
  }
}

struct Visible {
  int lowRow, highRow;
  int leftColumn, rightColumn;
};

Visible visibleOf(const RendStruct* context) {
  Visible v;
  renderBandRows(context, &v.lowRow, &v.highRow);
  v.leftColumn = renderSpanColumn(context, INT64_MIN);
  v.rightColumn = renderSpanColumn(context, INT64_MAX);
  return v;
}

// A column less than a pixel wide: rows from `start`, `count` of them.
void drawColumn(RendStruct* context, double x, double start, int64_t count, const FPColour* colour) {
  int column = renderTruncRound(x);
  if (count == 0) return renderPutPixel(context, column, renderTruncRound(start), colour);
  Visible v = visibleOf(context);
  auto row = [&](int64_t i) { return renderTruncRound(start + double(i)); };
  int64_t first = 0, last = count - 1;
  narrowSteps(&first, &last, true, v.lowRow, v.highRow, row);
  for (int64_t i = first; i <= last; ++i) renderPutPixel(context, column, row(i), colour);
}

// A row less than a pixel high: one span from `start`, `count` pixels long.
void drawRow(RendStruct* context, double y, double start, int64_t count, const FPColour* colour) {
  int row = renderTruncRound(y);
  if (count == 0) return renderPutPixel(context, renderTruncRound(start), row, colour);
  int64_t from = renderTruncRound(start);
  int left = renderSpanColumn(context, from), right = renderSpanColumn(context, from + count);
  renderPutSpan(context, left, row, right - left, colour);
}

// The midpoint line: at step k the longer axis has moved k pixels and the
// shorter one m(k) = ceil((2 k |minor| - |major|) / (2 |major|)) pixels,
// which is where the running decision value of the midpoint algorithm puts
// it, worked out for each step so that any band starts at the same pixels.
void drawSloped(RendStruct* context, double x0, double y0, double dx, double dy, const FPColour* colour) {
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const double major = std::fabs(xMajor ? dx : dy), minor = std::fabs(xMajor ? dy : dx);
  const double sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  auto minorSteps = [&](int64_t k) {
    return k == 0 ? 0.0 : std::max(0.0, std::ceil((2 * minor * double(k) - major) / (2 * major)));
  };
  auto column = [&](int64_t k) { return renderTruncRound(x0 + sx * (xMajor ? double(k) : minorSteps(k))); };
  auto row = [&](int64_t k) { return renderTruncRound(y0 + sy * (xMajor ? minorSteps(k) : double(k))); };
  Visible v = visibleOf(context);
  int64_t first = 0, last = stepsOf(major) - 1;
  narrowSteps(&first, &last, sy > 0, v.lowRow, v.highRow, row);
  narrowSteps(&first, &last, sx > 0, v.leftColumn, v.rightColumn, column);
  for (int64_t k = first; k <= last; ++k) renderPutPixel(context, column(k), row(k), colour);
}

}  // namespace

void drawHairline(RendStruct* context, const FPColour* colour, float x0, float y0, float x1, float y1) {
  const double dx = double(x1) - x0, dy = double(y1) - y0;
  if (std::fabs(dx) < 1) {
    if (y0 <= y1) return drawColumn(context, x0, y0, stepsOf(dy), colour);
    return drawColumn(context, x0, double(y1) + 1, stepsOf(dy), colour);
  }
  if (std::fabs(dy) < 1) {
    if (x0 <= x1) return drawRow(context, y0, x0, stepsOf(dx), colour);
    return drawRow(context, y0, double(x1) + 1, stepsOf(dx), colour);
  }
  drawSloped(context, x0, y0, dx, dy, colour);
}

void drawPolyline(RendStruct* context, int count, const FPPoint* points, const FPColour* colour) {
  for (int i = 1; i < count; ++i)
    drawHairline(context, colour, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}
