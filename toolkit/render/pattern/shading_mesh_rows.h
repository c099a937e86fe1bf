#pragma once
// A mesh shading cut into device triangles once for a fill's matrix, each
// triangle made ready to draw and listed under the groups of page rows it
// meets, so that a band draws only the triangles that reach it and only
// fills their rows: a render's work grows with the triangles and the rows
// they cover, not with the triangles times the bands (a patch mesh across
// the page has about a million triangles, and a CMYK page in 1 KB bands has
// some two thousand bands).
#include <cstdint>
#include <vector>

#include "core/geometry/geometry_types.h"
#include "render/pattern/shading_mesh.h"

struct DevicePoint {
  double x, y;
};

struct DeviceVertex {
  DevicePoint p;
  MeshColour c;
};

// A triangle as a band draws it, worked out once a fill: its corners, twice
// its signed area and the page rows it meets (a band of one row meets each
// triangle of a patch mesh across the page some twenty times). The corners
// stay shared with the cells around: copied into each triangle they made the
// cut three times the size and its bands slower to read.
struct DeviceTriangle {
  int32_t firstRow, lastRow;  // first > last: none (no area, or off the page)
  uint32_t corners[3];        // in `vertices`
  double area;                // meshEdge of the corners
};

struct MeshRows {
  FPMatrix device;                   // shading space to device units, as cut
  double rowBase;                    // device y of the top edge of page row 0
  int32_t pageRows;                  // rows of the page
  int32_t groupRows;                 // page rows in one group
  std::vector<DeviceVertex> vertices;
  std::vector<DeviceTriangle> triangles;  // in drawing order
  std::vector<uint32_t> groupStart;       // each group's first place in `listed`, then the end
  std::vector<uint32_t> listed;           // the triangles meeting each group, in drawing order
};

// Cuts `mesh` into triangles in device units by `device` (patches into
// cells of a few device pixels), for a page of `pageRows` rows whose row 0
// has its top edge at device y `rowBase`, its rows grouped by at least
// `bandRows`. Triangles of no area or outside the page are listed under no
// group. 0, or 4 with `out` emptied.
int meshRowsCut(const MeshData& mesh, const FPMatrix& device, double rowBase, int32_t pageRows, int32_t bandRows,
                MeshRows* out);

// The triangles of `rows` that meet page rows first ... last (inclusive):
// each once, in drawing order, into `out` (replaced).
void meshRowsMeeting(const MeshRows& rows, int32_t first, int32_t last, std::vector<uint32_t>* out);

// Twice the signed area of the triangle a, b, p: positive when p lies to
// the left of a to b.
double meshEdge(DevicePoint a, DevicePoint b, DevicePoint p);

// The rows whose centres lie within the height of triangle `v`, on rows
// whose top edges are `base`, `base` - 1 ... in device y: first ... last,
// at least -1 and at most 10^9 (first > last when none).
void meshTriangleRows(const DeviceVertex v[3], double base, int32_t* first, int32_t* last);
