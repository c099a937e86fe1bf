#include "render/raster/fill_centres.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/error_status.h"
#include "render/device/render_entries.h"
#include "render/raster/raster_range.h"

namespace {

// Where an edge crosses a row's centre line, and which way it runs.
struct Crossing {
  double x;
  int winding;
};

// The row of pixels whose centres lie on y (as a device row), and the
// column of those at x.
double rowCentre(int row) { return row - 0.5; }

// The columns whose centres lie after `left` up to `right`, painted: a
// centre on the boundary between two pieces, or on both sides of a pen a
// whole number of pixels wide, is painted once, on the right as a line one
// pixel wide on a pixel edge is drawn (and other renderers draw it).
void fillCentreSpan(RendStruct* context, double left, double right, int row, const FPColour* colour) {
  const double first = std::floor(renderBoundDevice(left) - 0.5) + 1, last = std::floor(renderBoundDevice(right) - 0.5);
  if (last < first) return;
  const int from = renderSpanColumn(context, static_cast<int64_t>(first));
  const int to = renderSpanColumn(context, static_cast<int64_t>(last) + 1);
  if (to > from) renderPutSpan(context, from, row, to - from, colour);
}

// The rows of the band whose centres lie from `bottom` to `top`.
bool bandRowsWithin(const RendStruct* context, double bottom, double top, int* first, int* last) {
  int low, high;
  renderBandRows(context, &low, &high);
  const double from = std::max<double>(low, std::ceil(renderBoundDevice(bottom) + 0.5));
  const double to = std::min<double>(high, std::floor(renderBoundDevice(top) + 0.5));
  if (to < from) return false;
  *first = static_cast<int>(from);
  *last = static_cast<int>(to);
  return true;
}

}  // namespace

int fillPolyCentres(RendStruct* context, int count, const FPPoint* points, const FPColour* colour) {
  if (count < 3) return 0;
  double bottom = points[0].y, top = points[0].y;
  for (int i = 1; i < count; ++i) {
    bottom = std::min<double>(bottom, points[i].y);
    top = std::max<double>(top, points[i].y);
  }
  int first = 0, last = 0;
  if (!bandRowsWithin(context, bottom, top, &first, &last)) return 0;
  std::vector<Crossing> crossings;
  crossings.reserve(static_cast<std::size_t>(count));
  for (int row = first; row <= last; ++row) {
    const double y = rowCentre(row);
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const FPPoint& a = points[i];
      const FPPoint& b = points[(i + 1) % count];
      // Each edge holds its lower end and not its upper one, so that a
      // centre level with a corner is counted once.
      const double low = std::min<double>(a.y, b.y), high = std::max<double>(a.y, b.y);
      if (a.y == b.y || y < low || y >= high) continue;
      const double x = a.x + (y - a.y) * (double{b.x} - a.x) / (double{b.y} - a.y);
      crossings.push_back({x, a.y < b.y ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].winding;
      if (winding != 0) fillCentreSpan(context, crossings[i].x, crossings[i + 1].x, row, colour);
    }
  }
  return 0;
}

void fillDiscCentres(RendStruct* context, float centreX, float centreY, float radius, const FPColour* colour) {
  if (!(radius > 0)) return;
  int first = 0, last = 0;
  if (!bandRowsWithin(context, double{centreY} - radius, double{centreY} + radius, &first, &last)) return;
  for (int row = first; row <= last; ++row) {
    const double dy = rowCentre(row) - centreY;
    const double reach = double{radius} * radius - dy * dy;
    if (reach < 0) continue;
    const double half = std::sqrt(reach);
    fillCentreSpan(context, centreX - half, centreX + half, row, colour);
  }
}

void fillDotCentres(RendStruct* context, float centreX, float centreY, float radius, const FPColour* colour) {
  // The pixel holding the centre has the nearest pixel centre of all.
  const double column = std::floor(renderBoundDevice(centreX)), below = std::floor(renderBoundDevice(centreY));
  if (std::hypot(column + 0.5 - centreX, below + 0.5 - centreY) < radius)
    return fillDiscCentres(context, centreX, centreY, radius, colour);
  int low, high;
  renderBandRows(context, &low, &high);
  const int row = static_cast<int>(below) + 1;
  if (row >= low && row <= high) renderPutPixel(context, static_cast<int>(column), row, colour);
}
