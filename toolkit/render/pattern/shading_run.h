#pragma once
// Whether a shaded path paints its shading itself. A shading's expansion
// (render/pattern/shading_expand.h) leaves in the display list what the
// editing engine and the content writer work on: the shaded path, which
// keeps the shading as its painting colour, and for axial and radial
// shadings the run of step nodes it clips. The painter paints the shading
// pixel by pixel through the shaded path, and passes over the run's steps,
// while the path and its run are exactly as the expansion made them: the
// stamp kept in the path at the expansion covers the path (its segments,
// CTM, paint code, colours, painting colour, visibility) and every node of
// the run in order (kind, segments, colours, widths, CTM, visibility, end
// marker). Once any of them changes (recoloured, moved, hidden, removed,
// or a node added to the run) the run paints as its nodes say.
#include <cstdint>

#include "doc/content/vis_obj.h"
#include "render/context/rend_struct.h"

// Keeps the stamp of `shaded` and its run as they are now.
void shadingRunStampSet(VisObj* shaded);

// Whether the path `node` paints the shading it keeps itself. The answer
// for the path asked last is kept in the context: a render changes no node.
bool shadingRunPaintsItself(RendStruct* context, const VisObj* node);

// Whether `node` is a step of a run whose shaded path paints itself.
bool shadingRunStepPassedOver(RendStruct* context, const VisObj* node);
