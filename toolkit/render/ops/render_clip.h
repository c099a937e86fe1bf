#pragma once
// The clip machinery of a band: a clip rectangle in device units and two
// one-byte-per-pixel clip maps (1 = visible). A clip path is drawn into
// clip map 2 through the clip-map writers and merged into clip map 1 over
// the clip region; visibility tests let drawing code skip what the clip
// hides.
#include "render/context/rend_struct.h"

// Clears clip map 2 over the clip region (`clear` 1), or merges it into clip
// map 1 there: copied when clip map 1 is in sync (all visible), else ANDed.
void renderClipCombine(RendStruct* context, int clear);

// Readies the maps for a clip path about to be drawn into clip map 2: clip
// map 1 gets a copy of its own (the saved map's bytes over the clip region)
// when a saved state shares it, and clip map 2 is cleared over the region.
// 0, or error 4.
int renderClipMapBegin(RendStruct* context);

// Intersects the clip rectangle with `box` (device units): an empty clip
// stays empty, an empty intersection empties it; the integer clip is the
// new rectangle rounded half away from zero.
void renderClipToBox(RendStruct* context, const FPRect* box);

// Intersects the clip rectangle with the form's /BBox mapped by the matrix
// it was invoked with (the box around it when the form is turned): what
// the form draws shows only inside its box. A form without a usable box is
// not clipped.
void renderClipToForm(RendStruct* context, const VisObj* node);

// Empties the clip: the rectangle and the integer clip become zeros.
void renderClipMakeEmpty(RendStruct* context);

// 1 when the clip rectangle is four zeros.
int renderClipIsEmpty(const RendStruct* context);

// Makes the clip-map writers the current operations (drawing a clip path
// into clip map 2), or puts the device's slots 0, 3 and 4 back.
void renderUseClipMapWriters(RendStruct* context);
void renderUseDeviceWriters(RendStruct* context);
// Makes the device's pattern slots (5, 6 and 7), which read the pattern
// cell in force, the current operations; the plain slots where a device
// has none.
void renderUsePatternWriters(RendStruct* context);

// 1 when the quad's box, scaled to device units and grown by the rounding
// pixel, meets the clip rectangle; 0 when the clip is empty.
int renderBoxVisible(const RendStruct* context, const FPQuad* quad);
// The same for a text run's quad grown by twice its height all round:
// glyphs may draw well beyond their run's box (a math font's large operator
// below the font's descent), and a band must draw what one band draws.
int renderRunVisible(const RendStruct* context, const FPQuad* quad);

// 1 when the page-space `box`, scaled and grown by twice `width` (device
// units) and the pixel that rounding may add on every side, meets the clip
// rectangle; 0 when the clip is empty.
int renderStrokeVisible(const RendStruct* context, const FPRect* box, float width);

// 1 when the page-space `box` in output rows, grown by the rounding pixel,
// overlaps the band's rows.
int renderBoxInBand(const RendStruct* context, const FPRect* box);

// `box` scaled by the context's scales into `out`.
void renderScaleBox(const RendStruct* context, const FPRect* box, FPRect* out);

// How far outside a shape's exact outline its pixels may lie once its
// points are rounded to whole pixels: visibility tests grow boxes by it,
// so that a band never leaves out a row that rounding put into it.
constexpr float kRenderRoundingReach = 1;

// Rounds half away from zero to an int, saturating far outside the int range.
int renderRound(float value);
