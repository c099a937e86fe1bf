#pragma once
// Character widths for placing text, in glyph units (thousandths of the
// text-space unit under the usual FontMatrix).
#include "fonts/font/font_record.h"

// The width of `code`: a CID-keyed font's W and DW; for built-in metrics the
// entry of the code's glyph name, else of the code (codes above 255, and
// codes without a name or named ".notdef", give 0); otherwise the Widths
// entry for a code within FirstChar..LastChar, and outside that range, for a
// code above 255 of a TrueType program, the glyph's advance width. 0 when
// nothing gives a width (a null font, a program that cannot be loaded).
float fpFontCharWidth(FPFont* font, int code);

// fpFontCharWidth; codes below 256 also store the value in the font's width cache.
float fpFontGetCharWidthCached(FPFont* font, int code);

// fpFontGetCharWidthCached, with 0 replaced by the font's default width.
float fpFontCharWidthOrDefault(FPFont* font, int code);

// 1 when the word spacing applies to `code`: a code 32 of one byte. A simple
// font's codes are single bytes; a CID-keyed font's code 32 is one only when
// its codes were split a byte at a time there (fpFontStringToCodes).
int fpFontCodeTakesWordSpacing(const FPFont* font, int code);
