#pragma once
// Tiling patterns: the pattern's content drawn once, at device resolution,
// into a cell of one step by the other by the normal display-list walk
// redirected into the cell, then painted from the cell repeated at the
// steps by the device's pattern writers.
#include "render/context/rend_struct.h"

// Largest cell side and cell size in pixels: a cell of steps along the
// device's axes holds the start of each larger tile, a turned one is drawn
// at a lower resolution.
constexpr int32_t kCellMaxSide = 8192;
constexpr int64_t kCellMaxPixels = int64_t{1} << 23;

// Most copies of the pattern's content drawn into one cell (content many
// steps wide overlaps itself that often); the copies painted first are
// left out.
constexpr int kCellMaxCopies = 256;

// Draws the tiling pattern of the Pattern colour `in` (its stream and
// dictionary), used by `node`, into a cell that becomes the context's cell
// in force and is kept among the render's cells (pattern_cells.h); the
// pattern's Matrix maps into the default space of the content around
// `node`. A cell kept for the same pattern and device matrix is used again. `out` becomes the plain colour the pattern writers paint a
// stencil in: the underlying colour of an uncoloured pattern, else black.
// 0; error 3 for a pattern that cannot be read, 16 "pattern buffer" when
// the cell cannot be allocated, 4, or the walk's error.
int tilingPatternRender(RendStruct* context, FPColour* out, FPColour* in, VisObj* node);
