#include "render/pattern/shading_mesh_rows.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/base/error_status.h"

namespace {

DevicePoint apply(const FPMatrix& m, FPPoint q) {
  const DevicePoint p = {q.x, q.y};
  return {m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f};
}

// Cells of a patch along each side: about one every four device pixels of
// its control polygon's size, within bounds.
int patchCells(const FPMatrix& m, const MeshPatch& patch, std::size_t patches) {
  double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
  for (const auto& column : patch.p)
    for (const FPPoint& q : column) {
      const DevicePoint p = apply(m, q);
      left = std::min(left, p.x), right = std::max(right, p.x), bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
  const double size = std::max(right - left, top - bottom);
  // All patches together keep to about a million triangles.
  const double most = std::max(2.0, std::sqrt(5e5 / double(std::max<std::size_t>(patches, 1))));
  return static_cast<int>(std::clamp(std::ceil(size / 4), 1.0, std::min(64.0, most)));
}

// The triangle of vertices a, b, c made ready: its area and the page rows
// it meets, none for a triangle of no area.
void addTriangle(MeshRows* out, uint32_t a, uint32_t b, uint32_t c) {
  DeviceTriangle t = {1, 0, {a, b, c}, 0};
  const DeviceVertex v[3] = {out->vertices[a], out->vertices[b], out->vertices[c]};
  t.area = meshEdge(v[0].p, v[1].p, v[2].p);
  if (t.area != 0 && std::isfinite(t.area)) {
    meshTriangleRows(v, out->rowBase, &t.firstRow, &t.lastRow);
    t.firstRow = std::max(t.firstRow, 0), t.lastRow = std::min(t.lastRow, out->pageRows - 1);
  }
  out->triangles.push_back(t);
}

void cutTriangles(const MeshData& mesh, MeshRows* out) {
  for (const MeshTriangle& t : mesh.triangles) {
    const auto first = static_cast<uint32_t>(out->vertices.size());
    for (const MeshVertex& v : t.v) out->vertices.push_back({apply(out->device, v.p), v.c});
    addTriangle(out, first, first + 1, first + 2);
  }
}

// A patch as cells of two triangles, from v = 0 up and u = 0 on, so that
// where it folds over itself the larger v, then the larger u, shows.
void cutPatch(const MeshPatch& patch, int cells, MeshRows* out) {
  const auto first = static_cast<uint32_t>(out->vertices.size());
  const auto side = static_cast<uint32_t>(cells + 1);
  for (int j = 0; j <= cells; ++j) {
    const float v = static_cast<float>(j) / cells;
    for (int i = 0; i <= cells; ++i) {
      const float u = static_cast<float>(i) / cells;
      out->vertices.push_back({apply(out->device, meshPatchPoint(patch, u, v)), meshPatchColour(patch, u, v)});
    }
  }
  for (uint32_t j = 1; j < side; ++j) {
    for (uint32_t i = 0; i + 1 < side; ++i) {
      const uint32_t below = first + (j - 1) * side + i, above = first + j * side + i;
      addTriangle(out, below, below + 1, above);
      addTriangle(out, below + 1, above + 1, above);
    }
  }
}

// Lists each triangle under the groups of rows it meets. The groups are at
// least a band tall and at least a quarter as tall as the triangles on
// average, so the list holds at most about six entries a triangle, and a
// band of one row walks few triangles that miss it.
void listByRows(MeshRows* out, int32_t bandRows) {
  int64_t covered = 0, met = 0;
  for (const DeviceTriangle& t : out->triangles)
    if (t.firstRow <= t.lastRow) covered += t.lastRow - t.firstRow + 1, ++met;
  const int64_t mean = met ? (covered + 4 * met - 1) / (4 * met) : 1;
  out->groupRows = static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>(bandRows, mean), 1, std::max(out->pageRows, 1)));
  const int32_t groups = (out->pageRows + out->groupRows - 1) / out->groupRows;
  out->groupStart.assign(std::size_t(groups) + 1, 0);
  for (const DeviceTriangle& t : out->triangles)
    for (int32_t g = t.firstRow / out->groupRows; t.firstRow <= t.lastRow && g <= t.lastRow / out->groupRows; ++g)
      ++out->groupStart[g + 1];
  for (int32_t g = 0; g < groups; ++g) out->groupStart[g + 1] += out->groupStart[g];
  out->listed.resize(out->groupStart.back());
  std::vector<uint32_t> next(out->groupStart.begin(), out->groupStart.end() - 1);
  for (std::size_t k = 0; k < out->triangles.size(); ++k) {
    const DeviceTriangle& t = out->triangles[k];
    for (int32_t g = t.firstRow / out->groupRows; t.firstRow <= t.lastRow && g <= t.lastRow / out->groupRows; ++g)
      out->listed[next[g]++] = static_cast<uint32_t>(k);
  }
}

}  // namespace

double meshEdge(DevicePoint a, DevicePoint b, DevicePoint p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

void meshTriangleRows(const DeviceVertex v[3], double base, int32_t* first, int32_t* last) {
  const double top = std::max({v[0].p.y, v[1].p.y, v[2].p.y}), bottom = std::min({v[0].p.y, v[1].p.y, v[2].p.y});
  *first = static_cast<int32_t>(std::ceil(std::clamp(base - top - 0.5, -1.0, 1e9)));
  *last = static_cast<int32_t>(std::floor(std::clamp(base - bottom - 0.5, -1.0, 1e9)));
}

int meshRowsCut(const MeshData& mesh, const FPMatrix& device, double rowBase, int32_t pageRows, int32_t bandRows,
                MeshRows* out) {
  *out = MeshRows{device, rowBase, std::max(pageRows, 0), 1, {}, {}, {}, {}};
  try {
    std::vector<int> cells;
    std::size_t vertices = 3 * mesh.triangles.size(), triangles = mesh.triangles.size();
    for (const MeshPatch& patch : mesh.patches) {
      cells.push_back(patchCells(device, patch, mesh.patches.size()));
      vertices += std::size_t(cells.back() + 1) * (cells.back() + 1);
      triangles += 2 * std::size_t(cells.back()) * cells.back();
    }
    out->vertices.reserve(vertices);
    out->triangles.reserve(triangles);
    cutTriangles(mesh, out);
    for (std::size_t k = 0; k < mesh.patches.size(); ++k) cutPatch(mesh.patches[k], cells[k], out);
    listByRows(out, bandRows);
  } catch (const std::bad_alloc&) {
    *out = MeshRows{};
    return trvSetError(kErrOutOfMemory, "mesh shading triangles");
  }
  return 0;
}

// How far ahead a walk over triangles asks for the ones it will read.
constexpr uint32_t kAhead = 8;

void meshRowsMeeting(const MeshRows& rows, int32_t first, int32_t last, std::vector<uint32_t>* out) {
  out->clear();
  first = std::max(first, 0), last = std::min(last, rows.pageRows - 1);
  if (first > last || rows.groupStart.size() < 2) return;
  const int32_t from = first / rows.groupRows, to = last / rows.groupRows;
  for (int32_t g = from; g <= to; ++g) {
    const uint32_t end = rows.groupStart[g + 1];
    for (uint32_t k = rows.groupStart[g]; k < end; ++k) {
      // The triangles lie far apart: asking for one some places ahead
      // hides most of the wait for memory.
      if (k + kAhead < end) __builtin_prefetch(&rows.triangles[rows.listed[k + kAhead]]);
      const uint32_t t = rows.listed[k];
      if (rows.triangles[t].firstRow <= last && rows.triangles[t].lastRow >= first) out->push_back(t);
    }
  }
  if (from == to) return;
  std::sort(out->begin(), out->end());
  out->erase(std::unique(out->begin(), out->end()), out->end());
}
