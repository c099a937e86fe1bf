#pragma once
// The caps of a wide line's open ends, filled together with their segment
// as one polygon.
#include "render/raster/wide_line.h"

// Fills the segment of `quad` with its wanted caps. Projecting: the capped
// end's corners move out by half the width along the segment. Round: the
// capped end's corners are joined by the half circle of half the width
// around the end, flattened in page units. 0, or error 4.
int drawCappedSegment(const WideLineParams* params, RendStruct* context, const FPColour* colour,
                      const WideQuad& quad, int startCap, int endCap);
