#pragma once
// The caps of a wide line's open ends, filled together with their segment
// as one polygon.
#include "render/raster/wide_line.h"

// Fills the segment of `quad` with its wanted caps. Projecting: the capped
// end's corners move out by half the width along the segment. Round: the
// capped end's corners are joined by the half circle of half the width
// around the end, a polygon with its corners on the circle
// (render/raster/round_arc.h). Returns 0.
int drawCappedSegment(const WideLineParams* params, RendStruct* context, const FPColour* colour,
                      const WideQuad& quad, int startCap, int endCap);
