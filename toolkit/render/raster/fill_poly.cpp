#include "render/raster/fill_poly.h"

#include <algorithm>
#include <climits>

#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/geometry/path_op.h"
#include "render/device/render_entries.h"
#include "render/raster/raster_range.h"
#include "render/raster/raster_scratch.h"
#include "render/raster/scan_horizontals.h"

namespace {

// Past this many moves per active edge on one row, the row is sorted.
constexpr uint64_t kShiftsPerEdge = 8;

struct Corner {
  int x, y;
};

// A non-horizontal edge: it covers the rows above its lower end up to its
// upper one.
struct ScanEdge {
  int topX, topY;
  int bottomX, bottomY;
  double slope;  // change of x per row going down
  int winding;   // +1 when the polygon runs downwards along it
  int order;     // its place among the polygon's edges
};

// An edge crossing the row being scanned, where it crosses it.
struct ActiveEdge {
  int x;
  int winding;
  const ScanEdge* edge;
};

struct EdgeTable {
  ScanEdge* edges;
  int count;
  int topY;     // the largest upper end
  int bottomY;  // the smallest lower end
};

bool sameCorner(Corner a, Corner b) { return a.x == b.x && a.y == b.y; }

// The rounded vertices with the closing point the fill adds, if any: the
// first point when there are no subpaths, else the first point of the
// last subpath (not for the stroker's closed pieces). Their number, or -1.
int roundCorners(RendStruct* context, int count, const FPPoint* points, int closed, Corner** out) {
  auto* corners = static_cast<Corner*>(
      renderScratch(context, kScratchCorners, static_cast<std::size_t>(count) + 1, sizeof(Corner), "EdgeTable"));
  if (!corners) return -1;
  for (int i = 0; i < count; ++i) corners[i] = {renderTruncRound(points[i].x), renderTruncRound(points[i].y)};
  int first = -1;
  if (context->contourCount == 0) {
    first = 0;
  } else if (!closed) {
    first = context->contourEnds[context->contourCount - 1] + 1;
  }
  int n = count;
  if (first >= 0 && first < count && !sameCorner(corners[count - 1], corners[first])) corners[n++] = corners[first];
  *out = corners;
  return n;
}

// Builds the edge table and the horizontal edges from the pairs of
// consecutive corners, leaving out the pairs that span two subpaths. The
// table's extent is the whole polygon's; it holds only the edges that
// cross a row of the band.
bool buildEdges(RendStruct* context, const Corner* corners, int n, int closed, EdgeTable* table,
                ScanHorizontals* horizontals) {
  table->edges = static_cast<ScanEdge*>(
      renderScratch(context, kScratchEdges, static_cast<std::size_t>(n), sizeof(ScanEdge), "EdgeTable Edges"));
  if (!table->edges) return false;
  table->count = 0;
  table->topY = 0;
  table->bottomY = INT_MAX;
  int low, high;
  renderBandRows(context, &low, &high);
  int end = 0;  // the next recorded subpath end
  for (int j = 1; j < n; ++j) {
    if (!closed) {
      while (end < context->contourCount && context->contourEnds[end] < j - 1) ++end;
      if (end < context->contourCount && context->contourEnds[end] == j - 1) continue;
    }
    Corner a = corners[j - 1], b = corners[j];
    if (a.y != b.y) {
      Corner top = a.y > b.y ? a : b, bottom = a.y > b.y ? b : a;
      double slope = double(bottom.x - top.x) / double(top.y - bottom.y);
      if (top.y >= low && bottom.y < high)
        table->edges[table->count++] = {top.x, top.y, bottom.x, bottom.y, slope, a.y > b.y ? 1 : -1, j};
      table->topY = std::max(table->topY, top.y);
      table->bottomY = std::min(table->bottomY, bottom.y);
    } else if (a.x != b.x) {
      horizontals->add(a.x, b.x, a.y);
    }
  }
  return true;
}

// How many horizontal edges the corners make on the band's rows, at most.
int bandHorizontals(const RendStruct* context, const Corner* corners, int n) {
  int low, high, count = 0;
  renderBandRows(context, &low, &high);
  for (int j = 1; j < n; ++j)
    count += corners[j].y == corners[j - 1].y && corners[j].x != corners[j - 1].x && corners[j].y >= low &&
             corners[j].y <= high;
  return count;
}

// One span between two crossings of a row; crossings on one pixel draw it.
void fillRun(RendStruct* context, int from, int to, int y, const FPColour* colour) {
  if (from == to) return renderPutPixel(context, from, y, colour);
  int left = renderSpanColumn(context, from), right = renderSpanColumn(context, to);
  renderPutSpan(context, left, y, right - left, colour);
}

void fillRow(RendStruct* context, const ActiveEdge* crossings, int count, int y, const FPColour* colour) {
  if (renderPaintEvenOdd(context->paintCode)) {
    for (int i = 0; i + 1 < count; i += 2) fillRun(context, crossings[i].x, crossings[i + 1].x, y, colour);
    return;
  }
  int winding = 0;
  for (int i = 0; i + 1 < count; ++i) {
    winding += crossings[i].winding;
    if (winding != 0) fillRun(context, crossings[i].x, crossings[i + 1].x, y, colour);
  }
}

// The order of crossings along a row: by x, equal ones in the order of the
// edge table, so that the order (and with it the pixels) is the same
// whichever row the scan started from and whichever band holds the row.
bool crossesBefore(const ActiveEdge& a, const ActiveEdge& b) { return a.x < b.x || (a.x == b.x && a.edge < b.edge); }

// Restores the order after the edges moved on by a row: edges seldom
// cross, so insertion costs a step per edge and one per crossing. Rows
// where many cross are sorted instead, so that no row costs more than a
// sort. The steps taken.
uint64_t keepSorted(ActiveEdge* active, int count) {
  uint64_t steps = static_cast<uint64_t>(count);
  const uint64_t cap = steps * kShiftsPerEdge;
  for (int i = 1; i < count; ++i) {
    ActiveEdge moving = active[i];
    int k = i;
    for (; k > 0 && crossesBefore(moving, active[k - 1]); --k) active[k] = active[k - 1];
    active[k] = moving;
    steps += static_cast<uint64_t>(i - k);
    if (steps > cap) {
      std::sort(active, active + count, crossesBefore);
      return cap;
    }
  }
  return steps;
}

ActiveEdge crossing(const ScanEdge* edge, int y) {
  return {renderTruncRound(edge->topX + edge->slope * (edge->topY - y)), edge->winding, edge};
}

// The active edges in crossing order, kept from row to row: edges that end
// above the row leave, the rest move on and are put back in order, and the
// edges that start on the row are sorted among themselves and merged in.
struct ActiveList {
  ActiveEdge* edges;  // room for every edge of the table
  ActiveEdge* spare;  // as much, for the merge
  int count;
  uint64_t steps;

  void advance(int y) {
    int kept = 0;
    for (int i = 0; i < count; ++i)
      if (edges[i].edge->bottomY < y) edges[kept++] = crossing(edges[i].edge, y);
    count = kept;
    steps += keepSorted(edges, count);
  }

  // Merges in the edges of `table` from `*next` on whose upper end lies on
  // or above row `y` (the table runs from the highest upper end down).
  void enter(const EdgeTable* table, int* next, int y) {
    int entering = 0;
    for (; *next < table->count && table->edges[*next].topY >= y; ++*next) {
      const ScanEdge* edge = &table->edges[*next];
      if (edge->bottomY < y) edges[count + entering++] = crossing(edge, y);
    }
    if (entering == 0) return;
    std::sort(edges + count, edges + count + entering, crossesBefore);
    std::merge(edges, edges + count, edges + count, edges + count + entering, spare, crossesBefore);
    std::swap(edges, spare);
    count += entering;
    steps += static_cast<uint64_t>(count);
  }
};

// Scans the rows of the band the edges cover, from the highest down. An
// edge's crossing on a row is taken from its upper end, so that it is the
// same whichever band the row falls into.
int scanRows(RendStruct* context, EdgeTable* table, const FPColour* colour) {
  int low, high;
  renderBandRows(context, &low, &high);
  int first = std::min(table->topY, high), last = std::max(table->bottomY + 1, low);
  if (first < last) return 0;
  ScanEdge* edges = table->edges;
  // Highest first, and otherwise in the polygon's order: a band holding
  // some of the edges keeps them in the order the whole polygon gives them.
  std::sort(edges, edges + table->count, [](const ScanEdge& a, const ScanEdge& b) {
    return a.topY > b.topY || (a.topY == b.topY && a.order < b.order);
  });
  const auto room = static_cast<std::size_t>(table->count);
  ActiveList active = {
      static_cast<ActiveEdge*>(renderScratch(context, kScratchActive, room, sizeof(ActiveEdge), "Active edge table")),
      static_cast<ActiveEdge*>(renderScratch(context, kScratchActiveMerge, room, sizeof(ActiveEdge), "spanTable")), 0,
      0};
  if (!active.edges || !active.spare) return trvGetError();
  int next = 0;
  for (int y = first; y >= last; --y) {
    active.advance(y);
    active.enter(table, &next, y);
    fillRow(context, active.edges, active.count, y, colour);
  }
  trvWorkAdd(active.steps);
  return 0;
}

}  // namespace

int renderPaintEvenOdd(int code) {
  return code == kPaintEOFillStroke || code == kPaintEOFill || code == kPaintEOClip ||
         code == kPaintGradientEOFillStroke || code == kPaintGradientEOFill;
}

int fillpoly(RendStruct* context, int count, const FPPoint* points, const FPColour* colour, int closed) {
  if (count < 2) return 0;
  Corner* corners;
  int n = roundCorners(context, count, points, closed, &corners);
  if (n < 0) return trvGetError();
  EdgeTable table;
  ScanHorizontals horizontals(context, bandHorizontals(context, corners, n));
  if (!horizontals.ready() || !buildEdges(context, corners, n, closed, &table, &horizontals)) return trvGetError();
  if (!horizontals.empty()) horizontals.draw(table.bottomY, colour);
  if (table.bottomY == INT_MAX) {  // no edge that is not horizontal
    renderPutPixel(context, corners[0].x, corners[0].y, colour);
    return 0;
  }
  return table.count > 0 ? scanRows(context, &table, colour) : 0;
}
