#pragma once
// Copying a cached glyph's bitmap into the band at the glyph origin, or
// handing it to the view's glyph callbacks.
#include "render/context/rend_struct.h"
#include "render/glyph/glyph_cache.h"

// Blits `slot` at the context's glyph origin in `colour` (components
// 0..255). File renders write it pixel by pixel through the drawing entries
// (the coverage bitmap with the device's coverage writer when the text is
// smoothed and the device has more than one bit a pixel, else the full
// bitmap, where every pixel that is not 0xFF is ink). View renders pass
// the coverage bitmap (or a black glyph wholly on the output) to the
// coverage-character callback, anything else through an offscreen pair.
// Nothing for a slot without bitmaps. 0.
int glyphBlit(RendStruct* context, const GlyphSlot* slot, const FPColour* colour);

// The width and x offset of the bitmap glyphBlit would show of the slot.
void glyphShownColumns(const RendStruct* context, const GlyphSlot* slot, int* width, int* xOffset);
