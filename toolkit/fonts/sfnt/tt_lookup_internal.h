#pragma once
// Character codes and Unicode values to TrueType glyph indices, through the
// character map, glyph names and glyph count that the TrueType reader keeps.
// These serve the toolkit's own outlines, subsets, widths and writers;
// FreeType keeps its own maps for drawing.
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

// The glyph of `code` through the format 4 segments (0 when none). Symbol
// maps (3,0) take codes in 0xF000 + code.
int ttCmapLookup(const TTTables* tt, int code);

// 1 when a format 4 segment sends `code` to glyph 0 by its delta (a
// subset whose glyph 0 is a real glyph), which ttCmapLookup cannot tell
// from a code the map lacks; else 0.
int ttCmapMapsToGlyphZero(const TTTables* tt, int code);

// The glyph of `code` through the chosen subtable: the segments for format
// 4, else the code table; -1 for a code the map does not hold.
int ttCmapGlyphId(const TTTables* tt, int code);

// The glyph whose post name is `name`, or -1 when the font has no names or
// none matches.
int ttPostNameIndex(const TTTables* tt, const char* name);

// The glyph of `code` (0 to 255, or a two-byte code) of a simple TrueType
// font whose base-encoding kind is `baseKind` (FPEncodingKind). `glyphName`
// is the code's glyph name in the font, used for kinds 4 to 6, whose glyphs
// are found by their post names; null when it has none. 0 when none.
int ttSimpleCodeToGlyphId(const TTTables* tt, int baseKind, int code, const char* glyphName);

// The glyph of CID `cid` through the font's CID-to-glyph map (the CID itself
// without one); 0 when it falls outside the map or the glyph count of `tt`,
// the font's program.
int ttCIDToGlyphId(const TTTables* tt, const FPFont* font, int cid);

// The glyph of a Unicode value that the editing engine wants to show:
// unchanged when the face's charmap is a Unicode one (`faceIsUnicode`) or
// the value is no single PDFDocEncoding byte, else that byte's MacRoman code.
// 0 when none.
int ttUnicodeToGlyphIdIn(const TTTables* tt, int faceIsUnicode, int unicode);
