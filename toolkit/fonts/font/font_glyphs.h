#pragma once
// Codes of a font record to glyphs of its program: the TrueType lookups the
// toolkit's own outlines, subsets and writers use, and the glyph bitmaps
// FreeType draws for the renderer.
#include "fonts/font/font_record.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/font/raw_font.h"

// The glyph of `code` of a simple TrueType font through its character map,
// glyph names and base-encoding kind; 0 when none.
int fpFontCodeToGlyphId(FPFont* font, RawFont* raw, int code);

// The CID of a CID-keyed font's code: what its Encoding CMap gives, or the
// code itself under an Identity encoding (or without a CMap).
int fpFontCodeToCID(FPFont* font, int code);

// 1 when a CID-keyed font's codes are its CIDs: its dictionary has no
// Encoding, or an Encoding name containing "Identity" (an embedded CMap
// stream is not one).
int fpFontHasIdentityEncoding(FPFont* font);

// The glyph of `code` of a CID TrueType font: a non-Identity Encoding CMap's
// CID for the code, else its CID-to-glyph map (the code itself without one);
// 0 for a result at or beyond the glyph count.
int ttCodeToGlyphId(const TTTables* tt, FPFont* font, int code);

// The glyph the editing engine would show for `unicode` in the font's
// embedded TrueType program; 0 when none.
int ttUnicodeToGlyphId(FPFont* font, RawFont* raw, int unicode);

// The position of the font's glyph name for `code` (below 256) in the raw
// font's own Encoding array, where Type 1 and CFF faces with an Adobe
// charmap find the glyph: "quoteright", "quoteleft" and "f_l" also as
// "apostrophemod", "commaturnedmod" and "fl". The code itself when the code
// has no name or the Encoding lacks it (the program's own glyph at the code
// is then drawn).
int fpFontEncodingIndex(const FPFont* font, const RawFont* raw, int code);

// Draws `code` of the font with its face (fpFTRenderGlyphIndex for the
// results): the code's glyph by the raw font's kind and the face's charmap
// (Type 1 and CFF programs by the code's glyph name first).
// Null (size 0, no error) for 0xFFFE, for a code without glyph and for kinds
// FreeType does not draw; null with FreeType's error otherwise.
uint8_t* fpFTGlyphByCode(FPDoc* doc, FPFont* font, FT_Face face, int code, int* width, int* rows, FTStroke stroke);

// Renders glyph `glyph` for `code` of the font; a glyph without outline makes
// the code one of the font's space codes. Results as fpFTRenderGlyphIndex.
uint8_t* fpFTRenderGlyph(int glyph, FT_Face face, FPDoc* doc, int code, FPFont* font, int* width, int* rows,
                         FTStroke stroke);
