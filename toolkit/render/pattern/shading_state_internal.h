#pragma once
// What the render keeps of the shadings it paints: each shading read once
// per device with its colours made ready, and the shading in use with the
// matrices of its current fill.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "render/pattern/shading_mesh.h"
#include "render/pattern/shading_mesh_rows.h"
#include "render/pattern/shading_read.h"

// Places along a function's domain whose colours are kept; samples of a
// function-based shading's domain along each side.
constexpr int kShadeRampSize = 256;
constexpr int kShadeGridSide = 65;

// One shading read for one device.
struct ShadeEntry {
  const FPDict* dict;
  uint8_t device;                // the device code its colours were made for
  bool unreadable;               // reading or converting it failed: it paints nothing
  ShadingRecord record;
  FPColour plain;                // the colour at the start of the function's domain, else black
  FPColour deviceColour;         // a device colour: the model and count of the colours below
  std::vector<FPColour> ramp;    // device colours from t0 to t1 (axial, radial, meshes with a function)
  std::vector<FPColour> grid;    // device colours over the domain, row by row from y0 (function-based)
  MeshData mesh;                 // meshes: colours are device components, or places on the ramp
};

// The shading of the fill being drawn.
struct ShadeUse {
  std::shared_ptr<const ShadeEntry> entry;  // null: the fill paints nothing
  FPMatrix device;      // shading space to device units
  FPMatrix toShading;   // device units to shading space
  FPMatrix toDomain;    // function-based shadings: device units to the function's domain
  // Meshes: band columns left ... left + width - 1 and rows top ... top +
  // rows - 1, drawn into `pixels` (the device's components, then 1 where
  // the mesh paints).
  int32_t left, top, width, rows;
  std::vector<uint8_t> pixels;
};

// A mesh cut for one fill's matrix, kept for the bands after the first.
struct ShadeMeshCut {
  std::shared_ptr<const ShadeEntry> entry;
  MeshRows rows;
};

struct RenderShades {
  std::deque<std::shared_ptr<const ShadeEntry>> entries;
  std::deque<std::shared_ptr<const ShadeMeshCut>> cuts;  // the newest last
  std::vector<uint32_t> meeting;                         // the band's triangles of the mesh being drawn
  ShadeUse use;
};

// Reads `dict` (with its data `data`) for the context's device and makes its
// colours ready, converting them as the fill of `node` converts colours.
// 0 or the error of reading or converting.
int shadeEntryBuild(RendStruct* context, FPDict* dict, const FPObj* data, VisObj* node, ShadeEntry* out);

// The colour the shading in use gives band pixel (column, row): false where
// it paints nothing.
bool shadeColourAt(const RendStruct* context, const ShadeUse& use, int column, int row, FPColour* out);

// Draws `mesh`, the mesh of the shading in use cut for its matrix, into the
// use's pixels over the band columns and rows of `area` (device units) that
// the band holds, listing the triangles it draws in `meeting`. 0 or 4.
int shadeMeshDraw(const RendStruct* context, const FPRect& area, const MeshRows& mesh, std::vector<uint32_t>* meeting,
                  ShadeUse* use);
