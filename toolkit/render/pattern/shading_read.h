#pragma once
// A shading dictionary read for painting: its type, its colour space and
// functions, and the geometry of its type in shading space (the space of
// the content that uses it): the function's domain, the axis, the circles,
// or the packing of a mesh's data.
#include <cstdint>

#include "core/functions/math_func.h"
#include "doc/colour/colour_record.h"
#include "render/context/rend_struct.h"

enum ShadingType : int32_t {
  kShadingFunction = 1,
  kShadingAxial = 2,
  kShadingRadial = 3,
  kShadingFreeMesh = 4,
  kShadingLatticeMesh = 5,
  kShadingCoonsMesh = 6,
  kShadingTensorMesh = 7,
};

// The Decode pairs of a mesh: x, y, and one pair a colour value.
constexpr int kMeshMaxDecode = 2 * (2 + kColourMaxComponents);

struct ShadingRecord {
  int32_t shadingType;
  FPColour* colour;          // the shading's colour space; functions' outputs or a mesh's values fill it
  MathFunc** functions;      // one, or one a colour component (the page's, read once per parse); none for a
                             // mesh without Function
  int32_t functionCount;
  uint8_t hasBBox;
  FPRect bbox;               // shading space
  // Axial and radial shadings.
  float coords[6];           // x0 y0 x1 y1, or x0 y0 r0 x1 y1 r1
  float t0, t1;              // Domain
  uint8_t extend[2];         // paint before the start, after the end
  // Function-based shadings.
  float domain[4];           // x0 x1 y0 y1
  FPMatrix functionMatrix;   // domain space to shading space
  // Meshes.
  const FPObj* data;         // the stream object holding the vertices
  int32_t bitsPerCoordinate, bitsPerComponent, bitsPerFlag;
  int32_t verticesPerRow;    // lattice meshes
  float decode[kMeshMaxDecode];
  int32_t values;            // colour values a vertex carries: 1 (t) with a Function, else the colour's count
};

// The dictionary of a shading pattern's /Shading (a dictionary, or a
// stream's dictionary); null when it has none.
FPDict* shadingPatternDict(FPDict* pattern);

// The /Shading object of a shading pattern: a dictionary or a stream.
const FPObj* shadingPatternObject(FPDict* pattern);

// Reads the shading `dict`, whose data (a mesh's) is the stream object
// `data` or null; the colour space and functions live in the page's chain,
// each function object read once per page parse.
// 0, or error 3 with the message of what is missing or damaged, or a colour
// space's or function's error.
int shadingRead(RendStruct* context, FPDict* dict, const FPObj* data, ShadingRecord* out);

// The shading's colour for the function inputs `in` (one, or two for a
// function-based shading): its colour space record with the function's
// outputs as components. 0 or the function's error.
int shadingFunctionColour(const ShadingRecord* shading, const float* in, int inputs, FPColour* out);
