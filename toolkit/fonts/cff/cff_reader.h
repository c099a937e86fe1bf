#pragma once
// Reading CFF font programs (FontFile3 of Subtype Type1C, CIDFontType0C, or
// OpenType with a CFF table) into raw fonts that read like parsed Type 1
// fonts: a program dictionary with FontInfo, Private, CharStrings and
// Encoding, plus the glyph programs, subroutines, charset and font
// dictionaries the Type 2 charstrings need. The program is read once into
// memory; every offset, count and index in it is checked against its length.
#include <cstdint>

#include "core/objects/object.h"
#include "fonts/font/raw_font.h"

// The largest number of glyphs a CFF program may have.
constexpr int32_t kCFFMaxGlyphs = 65535;

// The program in `bytes` (owned by the document's main chain, kept by the
// raw font as its program bytes) as a new raw font of kind 3, or 8 when it is
// CID-keyed; the font of a font set chosen by `wantedName` (exactly, then by
// the name without its subset tag contained in it, else the first). Owned by
// the caller (fpRawFontFree). Null with error 36 "Damaged CFF program: ..."
// for a program that fails a check, or 4.
RawFont* cffParse(FPDoc* doc, const uint8_t* bytes, uint32_t size, const char* wantedName);

// The CFF program of a FontFile3 stream, read through once (the stream is
// closed afterwards): cffParse of its bytes. Null with the stream load's
// error or cffParse's.
RawFont* fpFontLoadType1C(FPDoc* doc, FPStream* fontFile, const char* wantedName);

// The Private dictionary and local subroutines of FDArray entry `fd` of a
// CID-keyed program, reading the entry on first need. 0, or error 36 for
// an entry outside the program or damaged (the entry is then marked failed
// and never read again), 19 for an index past the FDArray, or 4.
int cffFontDictLoad(FPDoc* doc, RawFont* raw, int32_t fd);

// The glyph whose charset entry is `cid` in a CID-keyed program, or -1.
int32_t cffGlyphOfCID(const CFFProgram* cff, int32_t cid);
