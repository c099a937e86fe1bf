#pragma once
// Axial and radial shadings expanded into 50 path nodes of one colour each
// behind the shaded path, which becomes their clip; other shading types
// paint one flat colour.
#include "core/geometry/geometry_types.h"
#include "render/context/rend_struct.h"

// A shading pattern (PatternType 2) as the fill of `node`: its shading read
// with the pattern's Matrix into the pattern's space, then expanded. `out`
// becomes the colour the shaded path itself is filled with. 0, or error 3
// for an unreadable pattern or shading, 4 for a node that cannot be made.
int shadingPatternExpand(FPColour* in, RendStruct* context, FPColour* out, const FPRect* box, VisObj* node, int mode);

// A shading painted with sh: as shadingPatternExpand with the matrix in
// force at sh.
int shadingExpand(const FPMatrix* nodeMatrix, RendStruct* context, FPColour* out, FPColour* in, const FPRect* box,
                  VisObj* node, int mode);

// The two ends of the line y = slope x + intercept cut to `box` (top edge
// first, then bottom).
void perpendicularInBox(float slope, float intercept, const FPRect* box, FPPoint ends[2]);

// The space a pattern's Matrix maps into: the default space of the content
// `node` belongs to, the page's or, inside a form, the form's (page units).
FPMatrix patternSpace(const RendStruct* context, const VisObj* node);
