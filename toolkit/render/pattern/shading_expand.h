#pragma once
// Axial and radial shadings expanded into 50 path nodes of one colour each
// behind the shaded path, which becomes their clip; other shading types
// leave the path as one node of one flat colour. The shaded path keeps the
// shading as its painting colour and the stamp of its run
// (render/pattern/shading_run.h): while the run is as made, the painter
// paints the shading itself through the path.
#include "core/geometry/geometry_types.h"
#include "render/context/rend_struct.h"

// A shading as a paint: its dictionary, its data stream object (a mesh's)
// or null, the matrix from shading space to page space, and the flat grey
// of a type that is not expanded.
struct ShadingSource {
  FPDict* dict;
  const FPObj* data;
  FPMatrix toPage;
  float flat;
};

// Expands `source`, the shading of the colour `in`, behind the path `node`
// (box `box`). `out` becomes the colour the shaded path itself is filled
// with. 0, or error 3 for an unreadable shading, 4 for a node that cannot
// be made.
int shadingExpand(RendStruct* context, const ShadingSource* source, const FPColour* in, FPColour* out,
                  const FPRect* box, VisObj* node);

// The two ends of the line y = slope x + intercept cut to `box` (top edge
// first, then bottom).
void perpendicularInBox(float slope, float intercept, const FPRect* box, FPPoint ends[2]);
