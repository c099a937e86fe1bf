#pragma once
// The preparation of a page before each band's walk: once per page the
// paints of its paths are set up and long runs of near-identical fills are
// marked to be skipped on one-bit output; later renders only refresh the
// paths whose paint was marked changed.
#include "render/context/rend_struct.h"

// 0, or the error of a paint set-up or of the editing engine's hooks.
int renderPreparePaths(RendStruct* context, Render* walker);

// For one-bit output only (else `node` itself): counts the fills after
// `node` that repeat it (renderSameFill); when at least 50 follow and their
// colours were not all exactly equal, `node` and each of them get the skip
// mark. Returns the last node counted, or `node`.
VisObj* renderFillRunEnd(RendStruct* context, VisObj* node);

// 1 when `candidate` is a filled path (paint code 5 or 6) whose fill has the
// colour-space kind of `previous`'s and components within 0.005 of them
// (any difference clears `*allEqual`), with the same segment kinds in the
// same order.
int renderSameFill(VisObj* candidate, RendStruct* context, VisObj* previous, int* allEqual);
