#pragma once
// The data of a mesh shading (types 4 to 7) read into triangles and
// patches in shading space, each vertex with its colour: the device
// components (0 ... 255) its colour converts to, or, for a mesh coloured by
// a function, its place between the ends of the function's domain (0 ... 1).
#include <cstdint>
#include <functional>
#include <vector>

#include "core/geometry/geometry_types.h"
#include "render/pattern/shading_read.h"

// Colour values a vertex keeps: device components (at most CMYK's four).
constexpr int kMeshColourValues = 4;

// Bounds on what one mesh may hold, whatever its data says.
constexpr std::size_t kMeshMaxDataBytes = std::size_t{1} << 26;
constexpr std::size_t kMeshMaxTriangles = std::size_t{1} << 20;
constexpr std::size_t kMeshMaxPatches = std::size_t{1} << 18;

struct MeshColour {
  float v[kMeshColourValues];
};

struct MeshVertex {
  FPPoint p;
  MeshColour c;
};

struct MeshTriangle {
  MeshVertex v[3];
};

// A bicubic patch: its 16 control points p[u][v] (a Coons patch's inner
// four made from its edges) and the colours of its corners (u, v) = (0, 0),
// (0, 1), (1, 1), (1, 0).
struct MeshPatch {
  FPPoint p[4][4];
  MeshColour corner[4];
};

struct MeshData {
  std::vector<MeshTriangle> triangles;
  std::vector<MeshPatch> patches;
};

// Turns a vertex's colour values in the shading's colour space into the
// colour it keeps. 0 or the conversion's error.
using MeshColourConvert = std::function<int(const float* values, MeshColour* out)>;

// Reads the data of the mesh `shading` (the record of shadingRead). Data cut
// short ends the mesh at its last whole triangle or patch; data beyond
// kMeshMaxDataBytes, or more triangles or patches than the bounds, are left
// out. 0, or error 3 for a stream that cannot be read, 4, or the
// conversion's error.
int meshRead(const ShadingRecord& shading, const MeshColourConvert& convert, MeshData* out);

// The point of `patch` at (u, v), each from 0 to 1.
FPPoint meshPatchPoint(const MeshPatch& patch, float u, float v);

// The colour of `patch` at (u, v): its corners' colours mixed bilinearly.
MeshColour meshPatchColour(const MeshPatch& patch, float u, float v);
