#pragma once
// A shading dictionary read for expansion: its type, the matrix into page
// space, its colour space and the two ends of its axis or circles with the
// function that colours the way between them.
#include <cstdint>

#include "core/functions/math_func.h"
#include "doc/colour/colour_record.h"
#include "render/context/rend_struct.h"

constexpr int kShadingAxial = 2;
constexpr int kShadingRadial = 3;

struct ShadingRecord {
  int32_t shadingType;
  FPMatrix matrix;      // shading space to page space
  FPColour* colour;     // the shading's colour space; steps fill its components
  float x0, y0, r0;     // the start, in page space
  float x1, y1, r1;     // the end
  float t0, t1;         // Domain
  MathFunc** functions;  // one, or one a colour component (the page's, read once per parse)
  int32_t functionCount;
};

// The dictionary of a shading pattern's /Shading (a dictionary, or a
// stream's dictionary); null when it has none.
FPDict* shadingPatternDict(FPDict* pattern);

// Reads `shading` (a dictionary) with `matrix`; the colour space and
// functions live in the page's chain, each function object read once per
// page parse. Axis, Domain and Function are read for
// axial and radial shadings only. 0, or error 3 with the message of what is
// missing, or a colour space's or function's error.
int shadingRead(RendStruct* context, FPDict* shading, const FPMatrix* matrix, ShadingRecord* out);

// The shading's colour at t: its colour space record with the function's
// outputs as components. 0 or the function's error.
int shadingStepColour(const ShadingRecord* shading, float t, FPColour* out);
