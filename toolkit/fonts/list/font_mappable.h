#pragma once
// The characters a TrueType program maps: what the renderer searches to
// turn the glyphs of a CID TrueType font back into Unicode.
#include <cstdint>

#include "fonts/font/raw_font.h"

// A new heap array (tag "fpFontEditGetTrueTypeMappableChars", the caller
// frees it) of the codes the program's character map covers, `*count`
// entries: with format 4 segments every code from each segment's start to
// its end (segments ending below their start are passed over); else every
// code whose code-table entry is neither 0 nor 0xFFFF. Null with a count of
// 0 when there is none (or with error 4).
uint16_t* fpFontEditGetTrueTypeMappableChars(const RawFont* raw, int32_t* count);
