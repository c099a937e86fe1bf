#include "render/raster/fill_circle.h"

#include <algorithm>
#include <cmath>

#include "render/device/render_entries.h"
#include "render/raster/path_raster.h"
#include "render/raster/raster_range.h"

namespace {

// The rounded half-widths of the circle's rows, w(k) for k = 0 ... n.
struct CircleRows {
  double radiusSquared;
  int n;

  int w(int k) const {
    double rest = radiusSquared - double(k) * k;
    if (!(rest >= 0.0001)) return 0;
    return static_cast<int>(std::sqrt(rest) + 0.5);
  }

  // The largest k of 0 ... last whose w(k) is at least `height`, or -1
  // (w never grows with k).
  int widest(int last, int height) const {
    if (last < 0 || w(0) < height) return -1;
    int low = 0, high = last;
    while (low < high) {
      int middle = low + (high - low + 1) / 2;
      if (w(middle) >= height) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return low;
  }
};

void span(RendStruct* context, int cx, int half, int y, const FPColour* colour) {
  int left = renderSpanColumn(context, int64_t{cx} - half), right = renderSpanColumn(context, int64_t{cx} + half);
  renderPutSpan(context, left, y, right - left, colour);
}

// The cap row `height` above the centre takes the widest k below n whose
// w(k) is that height and changes at the next k (k = 0 draws no pixel).
int capAbove(const CircleRows& rows, int height) {
  int k = rows.widest(rows.n - 1, height);
  if (k < 0 || rows.w(k) != height) return 0;
  return k < rows.n - 1 || rows.w(k) != rows.w(k + 1) ? k : 0;
}

// The cap row `height` below the centre takes the widest k up to n whose
// w(k) is that height.
int capBelow(const CircleRows& rows, int height) {
  int k = rows.widest(rows.n, height);
  return k >= 0 && rows.w(k) == height ? k : 0;
}

}  // namespace

void fillCircle(RendStruct* context, float centreX, float centreY, float radius, const FPColour* colour) {
  const double r = renderBoundDevice(radius);
  const CircleRows rows = {r * r, static_cast<int>(r * 0.70710677 + 0.5)};
  if (rows.n < 1) return;
  const int cx = renderTruncRound(centreX), cy = renderTruncRound(centreY);
  int low, high;
  renderBandRows(context, &low, &high);
  const int reach = rows.w(0);
  for (int y = std::max(low, cy - reach); y <= std::min(high, cy + reach); ++y) {
    const int height = y - cy;
    if (std::abs(height) <= rows.n) span(context, cx, rows.w(std::abs(height)), y, colour);
    const int cap = height > 0 ? capAbove(rows, height) : capBelow(rows, -height);
    if (cap > 0) span(context, cx, cap, y, colour);
  }
}

int fillCirclePath(RendStruct* context, const PathRasterState* state, const FPColour* colour) {
  fillCircle(context, static_cast<float>(renderBoundDevice(double(state->circleCentre.x) * context->xScale)),
             static_cast<float>(renderBoundDevice(double(state->circleCentre.y) * context->yScale)),
             static_cast<float>(renderBoundDevice(double(state->circleRadius) * context->xScale)), colour);
  return 0;
}
