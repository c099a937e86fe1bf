#pragma once
// Glyph outlines of text nodes as path nodes: what the renderer draws when
// it builds a glyph itself (text in clipping modes, fonts FreeType cannot
// open, its own hinting).
#include "doc/content/vis_obj.h"
#include "fonts/font/raw_font.h"
#include "fonts/outline/glyph_outline.h"

// Fills `outline` for character `code` of the text node's font, whose
// program is `raw`, and returns the path node made from it (taken from the
// outline's chain, valid until its reset). `column` is the font's
// base-encoding kind. Null for a Type 3 program (its glyphs run their
// procedures), for a glyph that draws nothing, and with the error status set
// for a glyph that fails (fpGlyphOutlineBuild, the fallback font's errors).
VisObj* fpGlyphPathBuild(FPDoc* doc, const VisObj* textNode, RawFont* raw, GlyphOutline* outline, int code,
                         int column);

// A new path node (from the outline's chain) whose segments are the
// outline's elements, painted as the text node's render mode paints (stroke
// for modes 1 and 5, fill and stroke for 2 and 6, clip for 7, fill
// otherwise) with its colours and line parameters. Null when the outline has
// no elements, or with error 4 when the chain is exhausted.
VisObj* fpGlyphPathToVisObj(const VisObj* textNode, GlyphOutline* outline);
