#pragma once
// The path operation: one path node filled, stroked and applied as a clip.
#include "render/context/rend_struct.h"
#include "render/raster/path_raster.h"

// Slot 2: draws the path node: its fill, its stroke (and, with
// show-clip-outlines, a clipping path's outline), then its clip. With
// `outline` (glyph outlines, paths of glyph procedures and pattern cells) a
// path that does not clip is drawn as an outline, finely flattened: a
// glyph's own outline (of `textNode` in `font`) through the glyph families
// into its slot or at its origin. 0, the error of a paint or a polygon
// operation, or 26 when part of the path cannot be drawn yet (a clip that
// cannot be drawn empties the clip instead of leaving it wider).
int renderPathOp(RendStruct* context, VisObj* textNode, FPFont* font, VisObj* node, int outline);

// Fills `state` for `node`: the context's point buffer emptied, the line
// widths (device width = width x vertical scale), the fills-or-clips flag,
// cap, join and flatness of the node, and the scales.
void renderPathRecordNew(RendStruct* context, VisObj* node, PathRasterState* state);

// Paint codes that fill (1, 3, 5, 6, 17, 20 to 23) and that clip (18 to 23).
int renderPaintFills(int code);
int renderPaintClips(int code);
