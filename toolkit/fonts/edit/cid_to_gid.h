#pragma once
// The CID-to-glyph map of a TrueType program turned into a CID font for
// editing: CIDs 0 to 255 stand for the WinAnsiEncoding characters of those
// codes, higher CIDs for the Unicode value equal to the CID.
#include <cstdint>

#include "fonts/font/raw_font.h"

// No text of its own in the error table.
constexpr int kErrNoCharacterMap = 42;

// A new heap array of `*count` glyph indices by CID (the caller frees it).
// Under a Unicode character map (neither of platform 1 nor of encoding 0),
// CIDs below 256 take the glyph of the Unicode value of their WinAnsi
// character. With a per-code glyph table (formats 0 and 6) the map has its
// size; otherwise the format 4 segments decide: the map reaches the largest
// end code (and, under a Unicode map, at least CID 255), each covered code
// taking its glyph. Null with error 14
// "fpFontAddCidToGidMap font not truetype cid" for another kind of program,
// 42 "No cmap table in truetype font" without table or segments, or 4.
uint16_t* fontCidToGidMap(const RawFont* raw, int32_t* count);
