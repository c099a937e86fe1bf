#pragma once
// Type 42 fonts: a TrueType program as a PostScript font dictionary whose
// sfnts array carries, as hexadecimal strings, the tables an interpreter
// needs, for the fonts of EPS pictures.
#include <cstdint>
#include <string>

#include "core/base/buffer.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

// The longest string the glyf table is broken into: PostScript strings
// hold 65,535 bytes in many interpreters, and every string is of even
// length (an interpreter takes the last byte of an odd one for padding).
constexpr uint32_t kSfntsStringMax = 65534;

// Appends to `out` the Type 42 font of `font`, a simple TrueType font whose
// FontDescriptor `descriptor` holds the FontFile2 stream read as `raw`
// (kind 5, with its program bytes): FontName (BaseFont, else Name),
// Encoding and CharStrings from the font's glyph names of codes 0 to 255
// (each name to the code's glyph), FontBBox from head, and sfnts with the
// tables OS/2, cvt, fpgm, glyf, head, hhea, hmtx, loca, maxp, name, post,
// prep, cmap, vhea and vmtx under a new directory. Every name is escaped.
// Returns `out`, or null after freeing it: error 34 for a font without
// BaseFont and Name or a descriptor without FontFile2, 14 for a program
// that is not simple TrueType, 36 "Cannot parse font file" for a damaged
// directory, or 4. A table longer than kSfntsStringMax other than glyf
// (and a glyph of that length) is written as one longer string.
TRVBuffer* fpFontWriteType42(FPFont* font, FPDict* descriptor, RawFont* raw, TRVBuffer* out);

// The sfnts strings of the program `raw` into `text`: the new offset table
// and directory, then each kept table, the glyf table broken at glyph
// boundaries where it is longer than kSfntsStringMax. 0, or the errors of
// fpFontWriteType42.
int t42WriteTables(const RawFont* raw, std::string* text);
