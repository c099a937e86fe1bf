#pragma once
// What the two glyph pipelines share: the device size of a text node and
// the tests on it (greeking, smoothing, too large for the cache), the
// paints of a node, and the marks drawn instead of glyphs.
#include "render/context/rend_struct.h"

// Text whose em is taller than this many device pixels is drawn from
// outlines straight into the band: its glyph bitmaps would be too large to
// cache.
constexpr float kTextMaxCachedPixels = 1024;

// The program a font draws with: its own (also one FreeType cannot open),
// else the fallback font; null when neither can be had.
RawFont* renderTextProgram(RendStruct* context, FPFont* font);

// The node's em in device pixels (its text height times the vertical scale).
float renderTextDevicePixels(const RendStruct* context, const VisObj* node);

// Draws the node as a grey bar over the middle half of its quad when the
// greeking size g is set and the text is no taller than g device pixels
// (Type 3 fonts: g halved and the first side of the quad measured). 1 when
// the bar replaced the text, else 0.
int renderTextGreek(RendStruct* context, VisObj* node, bool type3);

// Whether the node is anti-aliased: the smoothing limit s (halved for Type 3
// fonts) is set and the text is no taller than s device pixels.
bool renderTextSmoothing(const RendStruct* context, const VisObj* node, bool type3);

// The device colours the node paints with: `fills` and `strokes` say which
// of them its mode uses, in its own colours or in the change colour when the
// document shows changes and the node is one of them (never for the control
// font). The fill's writers and transparency are left in force. 0, or the
// paint selection's error (nothing is then drawn).
int renderTextPaints(RendStruct* context, VisObj* node, FPColour* fill, FPColour* stroke, bool* fills, bool* strokes);

// The writers a stroke pass draws with (a stroke's paint is always plain),
// put back after a fill pass that may have painted a tiling pattern.
void renderTextStrokeWriters(RendStruct* context);

// 1 when the node's mode fills its glyphs (0, 2, 4, 6) or strokes them (1, 2, 5, 6).
int renderTextModeFills(const VisObj* node);
int renderTextModeStrokes(const VisObj* node);
// 1 when the node's mode adds its glyphs to the clip (4 to 7).
int renderTextModeClips(const VisObj* node);

// Every character of the node as a hollow box: a closed outline 500 x 500
// glyph units from the character's start, in black. For a font without any
// program. 0 or the error code.
int renderHollowBoxes(RendStruct* context, VisObj* node, const FPCharString* chars);

// Sets the glyph origin for `entry` showing `slot`: the character's start;
// for a substitute program on upright text, so that the glyph is centred on
// the character's own width (the substitute's widths need not be the font's).
void renderGlyphOrigin(RendStruct* context, const VisObj* node, const RawFont* program, const FPCharEntry& entry,
                       const GlyphSlot* slot);

// 1 for a character that no glyph places (all four points 0).
bool renderCharUnplaced(const FPCharEntry* entry);

// Whether the character `code` of the node, whose glyph draws nothing, is
// marked with the dot: a character the editor made or touched (bit 0x10)
// whose glyph is missing. A blank (a space of its font, a soft space, a
// deleted glyph) draws nothing, as the page saved draws nothing there.
bool renderMarksEmptyGlyph(const VisObj* node, uint32_t code);
