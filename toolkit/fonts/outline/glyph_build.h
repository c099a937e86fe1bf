#pragma once
// Building one glyph's outline from a font's program: the glyph program of
// a character code is found by name (or CID), run through the charstring
// interpreter or read from the TrueType data, and its hints turned into the
// stem edges, snapped stem width and alignments the renderer reads.
#include "core/objects/object.h"
#include "fonts/outline/glyph_outline.h"

struct FPFont;
struct RawFont;

// Fills the outline of character `code` (its low 16 bits) of `font`, whose
// program is `raw` (Type 1, CFF, CID-keyed CFF, TrueType or CID TrueType),
// taking everything from the outline's chain; `column` is the base-encoding
// column that turns a glyph name back into a code. 0 when the outline is
// built (it may have no elements: a glyph found nowhere, or one that draws
// nothing); otherwise the glyph failed and the error status says why (the
// charstring or TrueType errors, 26 for a program kind drawn some other
// way). Accented characters (seac, and the endchar form of Type 2) are drawn
// from their base and accent glyphs into the one outline.
int fpGlyphOutlineBuild(FPDoc* doc, FPFont* font, RawFont* raw, GlyphOutline* outline, int code, int column);

// Fills the outline of the glyph named `name` of a Type 1 or CFF program
// (kinds 2 and 3), as fpGlyphOutlineBuild does for a code that names it.
// 0 (no elements when the program has no such glyph), or the run's error.
int fpGlyphOutlineNamed(FPDoc* doc, RawFont* raw, GlyphOutline* outline, const char* name);

// Fills the outline of glyph `glyph` (its index in the CharStrings INDEX)
// of a CFF program (kinds 3 and 8; a CID-keyed one with its font
// dictionary's Private dictionary). 0, error 19 for a glyph outside the
// program, or the run's error.
int fpGlyphOutlineOfCFFGlyph(FPDoc* doc, RawFont* raw, GlyphOutline* outline, int32_t glyph);

// The glyph program of a numbered glyph name for `code` in a CharStrings
// dictionary: names such as G41, g41, C65 in the font's numbering style,
// trying the code that `glyphName` has in `column` first (when it is a name
// other than ".notdef") and `code` second. Null when none is present;
// else the name found goes to `nameOut` (kNumberedNameSize bytes) unless
// it is null.
constexpr int kNumberedNameSize = 16;
FPObj* charGlyphLookup(FPDict* charStrings, const char* glyphName, int code, int numbering, int column,
                       char* nameOut = nullptr);
