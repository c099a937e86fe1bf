#pragma once
// Glyph outlines in the path rasteriser: the glyph families of callbacks,
// which map glyph coordinates through the glyph matrix (the fonts' own
// outlines give each point as a delta from the one before; the fallback
// font's procedures give them whole), and the placing of a glyph's points:
// into the bitmap of its glyph slot, sized to fit, or at the glyph origin
// in the band for a glyph drawn without the cache.
#include "doc/content/path_walk.h"
#include "render/raster/path_raster.h"

// The callbacks for glyph outlines (`user` is the PathRasterState): each
// coordinate times the glyph scale, added to the pen when the state is
// relative (else taken as the pen), and mapped through the glyph matrix;
// the points then go into the path as the absolute callbacks put them. A
// moveto after an open subpath closes it first.
const FPPathCallbacks* renderGlyphPathCallbacks();

typedef int (*GlyphPointsDraw)(PathRasterState* state, int fill, const FPColour* colour, int wide);

// Places the converted points of a glyph outline and draws them with
// `draw`. Drawn without the cache (the context's uncached flag, or no slot
// being made): moved by the glyph origin (an uncached substitute glyph
// centred on it) into the band. Drawn into its slot: the slot's bitmap is
// sized to the points' box (each side + 1, made even; "charMap", with the
// half-size "charMap2" when the text is smoothed on a device of more than
// one bit), its offsets are the box's corner rounded, and the context is
// redirected into the slot while the points are drawn.
// A glyph whose bitmap cannot be made is left empty. A glyph already placed
// (the stroke after the fill) is drawn where it is. 0 or the draw's error.
int renderDrawGlyphPoints(PathRasterState* state, int fill, const FPColour* colour, int wide, GlyphPointsDraw draw);
