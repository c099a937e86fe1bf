#include "render/raster/fill_centres.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/base/error_status.h"
#include "render/device/render_entries.h"
#include "render/raster/raster_range.h"
#include "render/raster/round_arc.h"

namespace {

// Where an edge crosses a row's centre line, and which way it runs.
struct Crossing {
  double x;
  int winding;
};

// The row of pixels whose centres lie on y (as a device row), and the
// column of those at x.
double rowCentre(int row) { return row - 0.5; }

// The columns whose centres lie after `left` up to `right`: a centre on
// the boundary between two pieces, or on both sides of a pen a whole
// number of pixels wide, counts once, on the right, as a line one pixel
// wide on a pixel edge is drawn (and other renderers draw it). False when
// there is none.
bool centreColumns(double left, double right, double* first, double* last) {
  *first = std::floor(renderBoundDevice(left) - 0.5) + 1;
  *last = std::floor(renderBoundDevice(right) - 0.5);
  return *last >= *first;
}

void fillCentreSpan(RendStruct* context, double left, double right, int row, const FPColour* colour) {
  double first, last;
  if (!centreColumns(left, right, &first, &last)) return;
  const int from = renderSpanColumn(context, static_cast<int64_t>(first));
  const int to = renderSpanColumn(context, static_cast<int64_t>(last) + 1);
  if (to > from) renderPutSpan(context, from, row, to - from, colour);
}

// The rows from `low` to `high` whose centres lie from `bottom` to `top`.
bool rowsWithin(int low, int high, double bottom, double top, int* first, int* last) {
  const double from = std::max<double>(low, std::ceil(renderBoundDevice(bottom) + 0.5));
  const double to = std::min<double>(high, std::floor(renderBoundDevice(top) + 0.5));
  if (to < from) return false;
  *first = static_cast<int>(from);
  *last = static_cast<int>(to);
  return true;
}

// The rows of the band whose centres lie from `bottom` to `top`.
bool bandRowsWithin(const RendStruct* context, double bottom, double top, int* first, int* last) {
  int low, high;
  renderBandRows(context, &low, &high);
  return rowsWithin(low, high, bottom, top, first, last);
}

// The lowest and the highest y of the points.
void verticalExtent(int count, const FPPoint* points, double* bottom, double* top) {
  *bottom = *top = points[0].y;
  for (int i = 1; i < count; ++i) {
    *bottom = std::min<double>(*bottom, points[i].y);
    *top = std::max<double>(*top, points[i].y);
  }
}

// Whether the edge from `a` to `b` crosses the row of centres at `y`: it
// holds its lower end and not its upper one, so that a centre level with a
// corner is counted once.
bool crosses(const FPPoint& a, const FPPoint& b, double y) {
  return a.y != b.y && y >= std::min<double>(a.y, b.y) && y < std::max<double>(a.y, b.y);
}

double crossingX(const FPPoint& a, const FPPoint& b, double y) {
  return a.x + (y - a.y) * (double{b.x} - a.x) / (double{b.y} - a.y);
}

// Hands `emit(left, right, row)` the stretches of each row from `first` to
// `last` that the polygon holds by the nonzero rule.
template <class Emit>
void eachInsideStretch(int count, const FPPoint* points, int first, int last, Emit emit) {
  std::vector<Crossing> crossings;
  crossings.reserve(static_cast<std::size_t>(count));
  for (int row = first; row <= last; ++row) {
    const double y = rowCentre(row);
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const FPPoint& a = points[i];
      const FPPoint& b = points[(i + 1) % count];
      if (crosses(a, b, y)) crossings.push_back({crossingX(a, b, y), a.y < b.y ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].winding;
      if (winding != 0) emit(crossings[i].x, crossings[i + 1].x, row);
    }
  }
}

// Whether the polygon holds any pixel's centre, in whichever band: worked
// out row by row, for small polygons.
bool holdsACentre(int count, const FPPoint* points) {
  double bottom, top;
  verticalExtent(count, points, &bottom, &top);
  int first, last;
  if (!rowsWithin(INT_MIN, INT_MAX, bottom, top, &first, &last)) return false;
  bool holds = false;
  eachInsideStretch(count, points, first, last, [&holds](double left, double right, int) {
    double from, to;
    holds = holds || centreColumns(left, right, &from, &to);
  });
  return holds;
}

// The edge of the disc's corners (anticlockwise, the first repeated last)
// starting at corner `edge` that crosses the row at `y`, or -1. The side
// the edges belong to is walked from the one last taken, a corner at a time
// in `step` (1 up the right side, -1 up the left) until `end`, the edge past
// its top.
int sideCrossing(const FPPoint* corners, int n, int* edge, int step, int end, double y) {
  while (*edge != end && y >= std::max<double>(corners[*edge].y, corners[*edge + 1].y)) *edge = (*edge + step + n) % n;
  return *edge != end && crosses(corners[*edge], corners[*edge + 1], y) ? *edge : -1;
}

// Fills a disc's corners a row at a time from its two sides, each walked up
// once: the pixels fillPolyCentres gives them, without visiting every edge
// on every row (a large pen's round joins have hundreds).
void fillDiscCorners(RendStruct* context, int count, const FPPoint* corners, const FPColour* colour) {
  const int n = count - 1;
  int top = 0, bottom = 0;
  for (int i = 1; i < n; ++i) {
    if (corners[i].y > corners[top].y) top = i;
    if (corners[i].y < corners[bottom].y) bottom = i;
  }
  int first, last;
  if (!bandRowsWithin(context, corners[bottom].y, corners[top].y, &first, &last)) return;
  int right = bottom, left = (bottom + n - 1) % n;
  for (int row = first; row <= last; ++row) {
    const double y = rowCentre(row);
    const int r = sideCrossing(corners, n, &right, 1, top, y);
    const int l = sideCrossing(corners, n, &left, -1, (top + n - 1) % n, y);
    if (r < 0 || l < 0) continue;
    const double xr = crossingX(corners[r], corners[r + 1], y), xl = crossingX(corners[l], corners[l + 1], y);
    fillCentreSpan(context, std::min(xl, xr), std::max(xl, xr), row, colour);
  }
}

}  // namespace

int fillPolyCentres(RendStruct* context, int count, const FPPoint* points, const FPColour* colour) {
  if (count < 3) return 0;
  double bottom, top;
  verticalExtent(count, points, &bottom, &top);
  int first = 0, last = 0;
  if (!bandRowsWithin(context, bottom, top, &first, &last)) return 0;
  eachInsideStretch(count, points, first, last, [context, colour](double left, double right, int row) {
    fillCentreSpan(context, left, right, row, colour);
  });
  return 0;
}

void fillDiscCentres(RendStruct* context, float centreX, float centreY, float radius, const FPColour* colour) {
  if (!(radius > 0)) return;
  FPPoint corners[4 * kArcPieces + 1];
  fillDiscCorners(context, circleCorners({centreX, centreY}, radius, corners), corners, colour);
}

void fillDotCentres(RendStruct* context, float centreX, float centreY, float radius, const FPColour* colour) {
  FPPoint corners[4 * kArcPieces + 1];
  const int count = radius > 0 ? circleCorners({centreX, centreY}, radius, corners) : 0;
  // From a radius of a pixel on, the dot holds the square on its corners,
  // and with it the nearest pixel centre (on its edge at the most, which
  // one side of it paints).
  if (count > 0 && (radius >= 1 || holdsACentre(count, corners))) {
    fillDiscCorners(context, count, corners, colour);
    return;
  }
  int low, high;
  renderBandRows(context, &low, &high);
  const double column = std::floor(renderBoundDevice(centreX)), below = std::floor(renderBoundDevice(centreY));
  const int row = static_cast<int>(below) + 1;
  if (row >= low && row <= high) renderPutPixel(context, static_cast<int>(column), row, colour);
}
