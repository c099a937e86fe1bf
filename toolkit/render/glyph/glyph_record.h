#pragma once
// The glyph part of a path state record: how a glyph outline's coordinates
// reach device space.
#include "render/context/rend_struct.h"
#include "render/raster/path_raster.h"

// Fills the record's glyph fields from the context (renderPathRecordSetup).
// Outside glyph-outline mode the glyph scale is 1. In it: the glyph matrix
// is the current stored font's for a cached glyph, else the font matrix
// (the program dictionary's FontMatrix, else the font record's) times the
// text node's matrix without translation; the glyph scale is the device's
// oversampling; the pen starts at the glyph origin of glyph space. The
// outlines of the context's glyph program are deltas unless it is the
// fallback font.
void renderPathRecordSetup(RendStruct* context, const VisObj* textNode, FPFont* font, PathRasterState* state);
