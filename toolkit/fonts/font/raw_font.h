#pragma once
// Font programs: one RawFont per program (an embedded FontFile, FontFile2 or
// FontFile3 stream, a Type 3 font's procedures, a substitute file or the
// fallback font), loaded on first need and shared by every font that uses
// the same font-file stream. The TrueType reader fills its table block.
#include <cstdint>

#include "core/objects/object.h"

// Program kinds.
enum RawFontKind : uint8_t {
  kRawFontType1 = 2,
  kRawFontCFF = 3,
  kRawFontType3 = 4,
  kRawFontTrueType = 5,
  kRawFontCIDCFF = 8,
  kRawFontCIDTrueType = 16,
  kRawFontUniFont = 32,
};

// One entry of a TrueType table directory, in file order.
struct TTTableEntry {
  char tag[5];        // as stored, e.g. "cmap", "cvt ", terminated
  uint32_t checksum;  // never verified
  uint32_t offset;    // from the start of the program, checked to lie inside it
  uint32_t length;    // without padding; offset + length lies inside the program
};

// Advance width and left side bearing of one glyph, in 1000 units per em.
struct TTMetric {
  float advance;
  float sideBearing;
};

constexpr int kTTMaxSubtables = 100;

struct CFFProgram;
struct TTGlyphData;

// What the toolkit keeps of a TrueType program. Every array is a heap block
// owned by the block (ttTablesFree); the program bytes belong to the raw font.
struct TTTables {
  float version;   // head version, 16.16
  float revision;  // head fontRevision, 16.16
  float yMax, xMin, yMin, xMax;  // head box in font units
  TTTableEntry* tables;          // the table directory
  int32_t tableCount;
  // The decoded program, read once: every later table read (outlines, the
  // subset and Type 42 writers) works from these bytes. Owned by the raw font.
  const uint8_t* data;
  uint32_t dataSize;
  uint8_t standardOrder;     // post format 1.0: names in the standard Macintosh order
  const char** glyphNames;   // post format 2.0: glyphCount names, then null; one block
  int32_t glyphCount;
  int32_t glyphCacheCount;   // 2 + the non-empty glyphs among glyphs 1..glyphCount-1
  TTGlyphData* glyphCache;   // glyphCacheCount entries, made on first need (fonts/sfnt/tt_glyph.h)
  TTMetric* metrics;         // glyphCount entries
  uint32_t* glyphOffsets;    // program offset of each non-empty glyph's data; [0] is glyph 0's
  int32_t glyphOffsetCount;
  int32_t* locations;        // glyphCount + 1: index into glyphOffsets, -1 for an empty glyph
  int32_t* fileLocations;    // glyphCount + 1: loca offsets within glyf, -1 for an empty glyph
  uint16_t* codeTable;       // format 0 and 6: glyph by code; null otherwise
  int32_t codeTableSize;
  int32_t segmentCount;      // format 4: segments used (a closing 0xFFFF one excluded)
  int32_t segmentsRead;      // entries of the three segment arrays
  uint16_t* endCodes;
  // endCodeReach[k]: the highest end code of segments 0 to k, so that the
  // first segment ending at or after a code is found by a binary search
  // even where a program lists its segments out of order.
  uint16_t* endCodeReach;
  int16_t* deltas;
  uint16_t* startCodes;
  uint16_t* rangeOffsets;    // idRangeOffset followed by glyphIdArray
  int32_t rangeOffsetCount;
  int16_t cmapFormat;
  float unitsScale;          // unitsPerEm * 0.001, never 0
  uint8_t locationFormat;    // 0 short offsets, 1 long
  uint32_t* coveredCodes;    // format 4: every code of every used segment
  int32_t coveredCodeCount;
  int32_t subtableCount;     // cmap numTables, at most kTTMaxSubtables kept
  uint8_t subtableIds[kTTMaxSubtables][2];  // platformID, encodingID (low bytes)
  uint8_t platform;          // of the subtable read
  uint8_t encoding;
  uint16_t* mappable;        // (3,1) maps: the Unicode values the font can map (fpFontEditGetTrueTypeMappableChars)
  int32_t mappableCount;
};

constexpr int kRawFontSubstituteNameSize = 256;


struct RawFont {
  uint8_t kind;              // RawFontKind
  FPDict* programDict;       // Type 1: the defined font; TrueType: /FontName; fallback: its header
  FPArray* encoding;         // Type 1: the program's /Encoding
  const char** encodingNames;  // that Encoding's 256 names, made on first need (document chain)
  FPDict* fontInfo;
  FPDict* privateDict;
  FPDict* charStrings;
  uint8_t numbering;         // FPNumberedStyle of the CharStrings names
  TTTables tt;               // kinds 5 and 16
  uint16_t* unicodeByGlyph;  // 65,536 entries, made on first use
  CFFProgram* cff;           // kinds 3 and 8: glyph programs, subroutines, charset, FDArray
  int32_t rangeEncoding;     // a CFF program whose custom Encoding is in range format
  int32_t uniqueId;          // -1 when absent
  int32_t filled;            // 1 unless PaintType is 2
  int32_t substitute;        // loaded from a substitute font file
  char substituteName[kRawFontSubstituteNameSize];
  const uint8_t* programBytes;  // the whole program as FreeType reads it, or null
  uint32_t programLength;
  int32_t storedFont;        // the renderer's glyph-cache key for the program; -1 until it assigns one
  // A substitute's FreeType face, opened when its file was checked and not
  // yet taken by a font (no charmap chosen); owned, closed with the record.
  void* checkedFace;
};

// A new zero-filled raw font of `kind` with UniqueID -1, stored-font
// number -1 and the filled flag set, owned by the caller (fpRawFontFree). Null with error 4 and `tag`.
RawFont* fpRawFontCreate(uint8_t kind, const char* tag);

// Frees what the raw font owns (its TrueType block, its Unicode cache, a
// checked face no font took) and the record. The program bytes and dictionaries live in the document's
// chain. A null raw font is ignored.
void fpRawFontFree(RawFont* raw);

// Frees every array of a TrueType block and zeroes it; the program bytes
// are not the block's.
void ttTablesFree(TTTables* tables);

// The raw font stored under "RawFont" in the font-file stream's dictionary,
// or null (no error) when there is none. The key ties a program to its
// stream while the document is open and is never written.
RawFont* fpStreamGetRawFont(FPStream* fontFile);
// Stores `raw` under "RawFont" of the stream's dictionary: 0, or error 4.
int fpStreamStoreRawFont(FPStream* fontFile, RawFont* raw);
// The error code of a program load that failed on this stream
// (fpStreamMarkRawFontFailed), or 0.
int fpStreamRawFontFailure(FPStream* fontFile);
// Marks the stream's program as failed with `code` (1 to 255) under the same
// key, unless the stream holds a raw font or a mark already; the error
// status is kept as it was.
void fpStreamMarkRawFontFailed(FPStream* fontFile, int code);
// Removes the key; a stream without it is unchanged.
void fpStreamForgetRawFont(FPStream* fontFile);
