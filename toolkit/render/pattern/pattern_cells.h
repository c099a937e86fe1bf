#pragma once
// The pattern cells of a render: each tiling pattern's cell, drawn once for
// a device matrix, is kept for the fills that use the pattern again, a few
// of them and no more bytes than the render's band budget (the newest cell
// always kept), the least recently used going first. Cells are drawn only
// outside redirects (a pattern inside a cell or a glyph slot paints flat),
// so no redirect holds a cell that may go.
#include "render/context/rend_struct.h"

// The kept cell of `pattern` drawn for `device` (marked used), or null.
const RenderCell* renderCellFind(RendStruct* context, const FPDict* pattern, const FPMatrix* device);

// Keeps `cell` (a pattern cell whose pixels and mask the cache now owns)
// after freeing the least recently used cells other than the one in force
// while kRenderKeptCells are kept or the bytes with the new cell's pass
// the band budget.
void renderCellKeep(RendStruct* context, const RenderCell* cell);

// Frees every kept cell; the cell in force is cleared.
void renderCellsFree(RendStruct* context);
