#pragma once
// The per-glyph tables of a CFF program: charset (a string ID or CID per
// glyph), the custom Encoding of a simple font and the FDSelect of a
// CID-keyed one. Ranges that run past the glyph count, codes past 255 and
// font dictionary indices past the FDArray refuse the program.
#include <cstdint>

#include "core/objects/object.h"
#include "fonts/cff/cff_dict_internal.h"

// The charset at `offset` (0, 1 and 2: the predefined ones) for `glyphs`
// glyphs, into a new heap block (tag "charsets array"). 0, or error 36, or 4.
int cffCharsetRead(const uint8_t* data, uint32_t size, int32_t offset, int32_t glyphs, uint16_t** charset);

// The FDSelect at `offset` for `glyphs` glyphs and `fdCount` font
// dictionaries, into a new heap block (tag "fdselect array"); glyphs that no
// range covers take font dictionary 0. 0, or error 36, or 4.
int cffFDSelectRead(const uint8_t* data, uint32_t size, int32_t offset, int32_t glyphs, int32_t fdCount,
                    uint8_t** fdSelect);

// The Encoding at `offset` (0: StandardEncoding; 1: ExpertEncoding) as 256
// glyph names, from the
// per-glyph names (`names[glyph]`), into a new array of the document. Sets
// `*rangeFormat` for an encoding in ranges. 0, or error 36, or 4.
int cffEncodingRead(FPDoc* doc, const uint8_t* data, uint32_t size, int32_t offset, const char* const* names,
                    int32_t glyphs, FPArray** encoding, int32_t* rangeFormat);
