#pragma once
// Drawing text nodes: the font program and character string chosen for a
// node, glyphs drawn from the font's FreeType face or from the toolkit's own
// outlines through the glyph cache, greeking of tiny text, the marker dot of
// control characters, hollow boxes for a font without any program, and text
// used as a clip.
#include "render/context/rend_struct.h"

// Draws a text node (the walk's entry). A control-character node (`control`)
// is drawn from outlines at once. A font without a program of its own draws
// with the fallback font, or as hollow boxes when there is none either; a
// font whose program FreeType cannot open draws from its own outlines; text
// smaller than the greeking size is a grey bar; render mode 3 draws nothing.
// 0, or the error that stopped the node (memory, a failed walk of a glyph
// procedure); a glyph that cannot be made is left out and the text goes on.
int renderTextNode(RendStruct* context, VisObj* node, const RenderOps* operations, int control);

// Slot 1: the node's glyphs drawn from the font's face, filled in the fill
// colour for modes 0, 2, 4 and 6 and stroked in the stroke colour for modes
// 1, 2, 5 and 6; Type 3 and fallback programs go to renderTextOutlines.
// Filled glyphs come from the glyph cache. 0 or the error code.
int renderTextOp(RendStruct* context, VisObj* node, const FPQuad* quad, FPFont* font, RawFont* program,
                 const FPCharString* chars);

// The node's glyphs drawn from the toolkit's own outlines (or Type 3 glyph
// procedures): cached for filled text (modes 0 and 4) that is not a skewed
// Type 3 font, else drawn straight into the band as paths. 0 or the error code.
int renderTextOutlines(RendStruct* context, VisObj* node, const FPQuad* quad, FPFont* font, RawFont* program,
                       const FPCharString* chars);

// Text of one clip run (consecutive text nodes of one text object that
// clips, from `first`): each node is painted as its mode asks, the outlines
// of the nodes whose mode clips (4 to 7) are gathered, and the gathered
// path then clips what follows until the state is restored. A run that
// gathers nothing leaves the clip empty. 0 or the error code.
int renderTextClipRun(VisObj* first, VisObj* last, RendStruct* context, const RenderOps* operations);

// The small square (2 device pixels) that marks a control character of the
// node: centred on the node's box, 1/2.5 of its height above its bottom, in
// the first default colour. Nothing without a position.
void renderMarkerDot(RendStruct* context, const VisObj* node, const FPPoint* position);
