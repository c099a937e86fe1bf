#pragma once
// Reading TrueType programs: the FontFile2 stream of an embedded TrueType or
// CIDFontType2 font, and installed TrueType files. The program is decoded
// into memory once; every table is read from those bytes, so tables may lie
// in any order and the stream may be compressed.
#include <cstdint>

#include "core/objects/object.h"
#include "fonts/font/raw_font.h"

// The largest program the readers accept.
constexpr uint32_t kFontProgramMaxSize = 1u << 28;

// The whole file at `path` in a block from `chain` (a null chain gives a heap
// block the caller frees), its size in `*size`. Null with error 5 when it
// cannot be opened, 36 "Empty font file '%s'", 28 over kFontProgramMaxSize,
// 4 without memory.
uint8_t* fpFontFileLoad(const char* path, TRVChain* chain, uint32_t* size);

// fpFontFileLoad for a TrueType file: its offset table and directory are
// read and checked first, and nothing past the end of its last table is
// read (a collection is read whole).
uint8_t* fpTTFileLoad(const char* path, TRVChain* chain, uint32_t* size);

// The decoded stream, read through once, in a block from `chain` (null chain:
// a heap block for the caller), its size in `*size`; the stream is closed
// afterwards. Null with the rewind's error, 36 "Empty font program", 28 over
// kFontProgramMaxSize, or 4.
uint8_t* fpFontStreamLoad(FPStream* stream, TRVChain* chain, uint32_t* size);

// fpFontStreamLoad that decodes at most `limit` bytes, for readers that can
// use no more (a CIDToGIDMap: two bytes for each of 65,536 CIDs); what lies
// beyond is left undecoded, without error.
uint8_t* fpFontStreamLoadUpTo(FPStream* stream, TRVChain* chain, uint32_t limit, uint32_t* size);

// fpFontStreamLoad for a TrueType program: its offset table and directory
// are decoded and checked first, and nothing past the end of its last table
// is decoded.
uint8_t* fpTTStreamLoad(FPStream* stream, TRVChain* chain, uint32_t* size);

// Reads the table directory of the program (after its 4-byte sfnt version)
// into a new heap array (tag "offset table", caller frees) and its count.
// Table lengths reaching past the program are cut to what it holds. 0, or
// error 36 "Cannot parse font file" (1 to 4 appended for the field that
// ends early) or 4. A count of 0 gives 0 with no table and no error set.
int fpTTReadOffsetTable(const uint8_t* bytes, uint32_t size, TTTableEntry** tables, int32_t* count);

// Fills the TrueType block of `raw` from its program bytes (raw->programBytes
// and programLength, which the block then reads) and its directory
// (raw->tt.tables): head, maxp, cmap, loca, glyf, hhea, post, hmtx; then a
// program dictionary with /FontName `fontName` (may be null) in the document.
// Returns `raw`, or null after freeing it (the error status set: 36 for a
// damaged or incomplete program, 19 "invalid post table index", 4).
RawFont* ttReadTables(FPDoc* doc, RawFont* raw, const char* fontName);

// The TrueType program of the font-file stream as a new raw font (tag
// "truetype rawFont", kind 5) whose program bytes live in the document's main
// chain. Owned by the caller (fpRawFontFree). Null with the error of the
// stream load or the table reads.
RawFont* fpTTLoadProgram(FPDoc* doc, FPStream* fontFile, const char* fontName);

// The same for a program already in memory (`bytes`, which must live as
// long as the raw font: the document's main chain, say).
RawFont* fpTTLoadProgramBytes(FPDoc* doc, const uint8_t* bytes, uint32_t size, const char* fontName);

// The names of an installed font, each a heap UTF-8 text the caller frees,
// null when the font does not have it.
struct TTFontNames {
  char* fullName;    // nameID 4
  char* familyName;  // nameID 1
  char* styleName;   // nameID 2
};

// Reads only the name table of a program in memory into `names` (zeroed by
// the caller). 0, or the directory's error, error 34 "Font has no name
// table", 36 for a name table cut short, or 4.
int fpTTReadFontNames(const uint8_t* bytes, uint32_t size, TTFontNames* names);

// The same for the font file at `path`, of which only the directory and
// the name table are read. 0, or error 5 when it cannot be opened, 36 when
// its directory is cut short, and the errors of fpTTReadFontNames.
int fpTTReadFontFileNames(const char* path, TTFontNames* names);

// Frees the three texts and nulls them.
void fpTTFreeFontNames(TTFontNames* names);
