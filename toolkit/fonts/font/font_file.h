#pragma once
// Finding and loading the embedded program of a font dictionary: the part of
// a font's program load that needs only the document's objects. The font
// record's loader adopts the result, opens its FreeType face and falls back
// to substitutes when there is no program.
#include <cstddef>

#include "core/objects/object.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

constexpr std::size_t kProgramNameSize = 100;

// The font-file stream of a font dictionary: its FontDescriptor's FontFile2,
// else FontFile3, else FontFile; without a FontDescriptor, the one
// descendant's FontDescriptor's FontFile2, else FontFile3. Owned by the
// document; null (no error) when there is none.
FPStream* fpFontDictFindFontFile(FPDict* fontDict);

// The program name of a BaseFont: every trailing ".1" removed ("Arial.1.1"
// gives "Arial"), at most kProgramNameSize - 1 bytes, into `out`.
void fpFontProgramName(const char* baseFont, char out[kProgramNameSize]);

// A Type 3 font's program: its CharProcs dictionary (the glyph procedures
// the renderer runs), its program dictionary the font dictionary; kind 4.
// The caller adopts it as it does an embedded program. Null without
// CharProcs (no error) or with error 4.
RawFont* fpFontLoadType3(FPDict* fontDict);

// The raw font of the font's embedded program: the one already
// stored on its font-file stream (when it was read for the same kind of font,
// simple or CID-keyed), else read by its type (the FontFile3
// Subtype, else the font's Subtype): TrueType programs (FontFile2, kind 5,
// through fpFontLoadTrueType; kind 16 under a Type0 font's CIDFontType2
// descendant), CFF programs
// (FontFile3 of Type1C, CIDFontType0C or OpenType: kind 3; kind 8 under a
// CIDFontType0 descendant) and Type 1 programs (FontFile of Type1 and MMType1
// fonts), then stored on the stream unless it holds one already. A Type 3
// font's program is its CharProcs dictionary (kind 4; its program dictionary
// the font dictionary), made anew for each call and stored nowhere. Owned by
// the document's fonts. Null with no error set when the font has no program
// this can read (the caller then uses a substitute); null with the reader's
// error when the program is damaged. A CIDFontType2 font's CIDToGIDMap is
// its own, not the program's (loadCidToGidMap).
RawFont* fpFontLoadEmbeddedProgram(FPDoc* doc, FPFont* font);

// Reads the CIDFont's CIDToGIDMap stream (the name Identity is no stream)
// into the font unless it holds a map: two bytes, high first, per CID;
// CIDs are 16-bit, so entries past 65,536 are dropped. A map that cannot be
// read leaves the font without one; the error status is cleared.
void loadCidToGidMap(FPFont* font, FPDict* cidFont);

// Frees the font's CID-to-glyph map, if any, and leaves it without one.
void fpFontFreeCidToGidMap(FPFont* font);
