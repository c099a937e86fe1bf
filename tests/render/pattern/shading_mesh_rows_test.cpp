// A mesh cut once for a fill and listed by the page rows its triangles
// meet: every band gets exactly the triangles whose height holds one of its
// row centres, each once and in drawing order, however the bands and the
// row groups fall, and the lists stay a small multiple of the triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "render/pattern/shading_mesh_rows.h"

namespace {

constexpr int32_t kPageRows = 100;
constexpr double kRowBase = 100;  // row r's centre lies at 99.5 - r

MeshVertex at(float x, float y) { return {{x, y}, {}}; }

// Triangles of every height: tall and short, on the page and off it, flat.
MeshData triangles() {
  MeshData mesh;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-20, 120), height(0, 12);
  for (int k = 0; k < 300; ++k) {
    const float x = place(random), y = place(random), h = k % 5 == 0 ? place(random) : height(random);
    mesh.triangles.push_back({{at(x, y), at(x + 5, y + h), at(x + 9, y + h / 2)}});
  }
  mesh.triangles.push_back({{at(0, 50), at(10, 50), at(20, 50)}});    // no area
  mesh.triangles.push_back({{at(0, -10), at(10, 110), at(20, 0)}});   // over the whole page
  mesh.triangles.push_back({{at(0, 50.2f), at(10, 50.3f), at(5, 50.4f)}});  // between two row centres
  return mesh;
}

// The triangles whose height holds the centre of one of rows first ... last.
std::vector<uint32_t> meetingByHand(const MeshData& mesh, int32_t first, int32_t last) {
  std::vector<uint32_t> out;
  for (uint32_t t = 0; t < mesh.triangles.size(); ++t) {
    const MeshVertex* v = mesh.triangles[t].v;
    const double area = (v[1].p.x - v[0].p.x) * (v[2].p.y - v[0].p.y) - (v[1].p.y - v[0].p.y) * (v[2].p.x - v[0].p.x);
    const double low = std::min({v[0].p.y, v[1].p.y, v[2].p.y}), high = std::max({v[0].p.y, v[1].p.y, v[2].p.y});
    bool meets = false;
    for (int32_t row = std::max(first, 0); row <= std::min(last, kPageRows - 1); ++row)
      meets = meets || (kRowBase - row - 0.5 >= low && kRowBase - row - 0.5 <= high);
    if (meets && area != 0) out.push_back(t);
  }
  return out;
}

TEST(MeshRows, EachBandMeetsTheTrianglesThatReachItOnceInOrder) {
  const MeshData mesh = triangles();
  const FPMatrix identity = {1, 0, 0, 1, 0, 0};
  for (const int32_t bandRows : {1, 3, 7, 40, 100}) {
    MeshRows rows;
    ASSERT_EQ(meshRowsCut(mesh, identity, kRowBase, kPageRows, bandRows, &rows), 0);
    EXPECT_GE(rows.groupRows, bandRows);
    EXPECT_LE(rows.listed.size(), 6 * mesh.triangles.size()) << "bands of " << bandRows;
    std::vector<uint32_t> meeting;
    // Bands from the top, and windows that straddle groups and the page's ends.
    for (int32_t first = -5; first < kPageRows + 5; first += bandRows) {
      for (const int32_t last : {first + bandRows - 1, first + 2 * bandRows + 3}) {
        meshRowsMeeting(rows, first, last, &meeting);
        EXPECT_EQ(meeting, meetingByHand(mesh, first, last)) << "bands of " << bandRows << ", rows " << first << " to " << last;
      }
    }
  }
}

// A patch becomes a grid of cells whose corners lie on it in device units,
// cells first along u, then up v.
TEST(MeshRows, APatchIsCutIntoCellsOnItsSurface) {
  MeshPatch patch = {};
  for (int u = 0; u < 4; ++u)
    for (int v = 0; v < 4; ++v) patch.p[u][v] = {10.0f * u, 10.0f * v};
  MeshData mesh;
  mesh.patches.push_back(patch);
  const FPMatrix twice = {2, 0, 0, 2, 0, 0};
  MeshRows rows;
  ASSERT_EQ(meshRowsCut(mesh, twice, kRowBase, kPageRows, 1, &rows), 0);
  const std::size_t cells = std::lround(std::sqrt(rows.triangles.size() / 2.0));
  ASSERT_EQ(rows.triangles.size(), 2 * cells * cells);
  EXPECT_EQ(cells, 15u);  // 60 device units at one cell each 4
  const DeviceVertex& last = rows.vertices[rows.triangles.back().corners[1]];
  EXPECT_NEAR(last.p.x, 60, 1e-3);
  EXPECT_NEAR(last.p.y, 60, 1e-3);
  const DeviceVertex& first = rows.vertices[rows.triangles.front().corners[0]];
  EXPECT_NEAR(first.p.x, 0, 1e-3);
  EXPECT_NEAR(first.p.y, 0, 1e-3);
  // Each cell's triangles are ready to draw: their area and the page rows
  // their heights hold (row r's centre at 99.5 - r).
  for (const DeviceTriangle& t : rows.triangles) {
    const DevicePoint a = rows.vertices[t.corners[0]].p, b = rows.vertices[t.corners[1]].p, c = rows.vertices[t.corners[2]].p;
    EXPECT_DOUBLE_EQ(t.area, meshEdge(a, b, c));
    const double low = std::min({a.y, b.y, c.y}), high = std::max({a.y, b.y, c.y});
    EXPECT_EQ(t.firstRow, static_cast<int32_t>(std::ceil(kRowBase - high - 0.5)));
    EXPECT_EQ(t.lastRow, static_cast<int32_t>(std::floor(kRowBase - low - 0.5)));
  }
}

}  // namespace
