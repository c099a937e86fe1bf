#pragma once
// FPFont: one loaded PDF font of a document, made from its font dictionary
// the first time it is asked for and kept in the document's font list until
// the document closes. It holds what the rest of the toolkit needs of a
// font: kind, per-code glyph names and Unicode caches, widths and metrics,
// descriptor values, CMaps, and (once loaded) its font program.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"
#include "fonts/font/std_metrics.h"

struct CMap;
struct RangeSegment;
struct RawFont;  // a font program; loaded by the font-program layer

// Kind flags. CID-keyed fonts are those with a bit of kFontCIDKeyed.
enum FPFontKindFlags : uint8_t {
  kFontOtherKind = 0x00,       // TrueType, MMType1 and any other Subtype
  kFontBuiltInMetrics = 0x01,  // widths and descriptor values from StdFontMetrics
  kFontType1 = 0x02,
  kFontType3 = 0x04,
  kFontCIDType0 = 0x08,
  kFontCIDType2 = 0x10,
  kFontControl = 0x80,
};
constexpr uint8_t kFontCIDKeyed = kFontCIDType0 | kFontCIDType2;

// FontDescriptor Flags bits the toolkit tests.
constexpr int32_t kFontFlagFixedPitch = 0x1;
constexpr int32_t kFontFlagSerif = 0x2;
constexpr int32_t kFontFlagSymbolic = 0x4;
constexpr int32_t kFontFlagNonsymbolic = 0x20;
constexpr int32_t kFontFlagItalic = 0x40;
constexpr int32_t kFontFlagForceBold = 0x40000;

constexpr int kFontMaxSpaceCodes = 20;
// Code-by-Unicode cache value of a space the font cannot draw.
constexpr int32_t kFontUndrawableSpace = 0xFFFE;

// The FontDescriptor's Flags with the ItalicAngle (whole degrees, truncated
// toward zero): what the bold and italic tests read.
struct FPDescriptorFlags {
  int32_t flags;
  int16_t italicAngle;
};

// CID widths: CIDs first..last; one width for all of them when count is 1,
// else widths[cid - first].
struct FPWRange {
  uint16_t first;
  uint16_t last;
  int32_t count;
  float* widths;
};

// Vertical metrics of CIDs first..last (glyph units): the advance w1 (down
// is negative) and the vertical origin (vx, vy) from the horizontal one.
struct FPW2Range {
  uint16_t first;
  uint16_t last;
  float w1;
  float vx;
  float vy;
};

// What the editing engine keeps of a font while it swaps its program.
struct FPFontSaved {
  FPObj fontFile;
  FPObj subtype;
  FPObj widthsArray;
  FPObj firstCharObj;  // the dictionary's FirstChar, LastChar and descriptor Flags as stored
  FPObj lastCharObj;
  FPObj flags;
  const char* names[256];
  const FPWidthEntry* widths;
  int32_t widthCount;
  CMap* toUnicode;
  uint8_t kind;
  uint8_t encodingKind;
  uint16_t firstChar;
  uint16_t lastChar;
  uint8_t unembedded;  // the program is out (unembedded or substituted)
};

struct FPFont {
  uint8_t kind;                    // FPFontKindFlags
  uint8_t encodingKind;            // FPEncodingKind
  uint8_t substitutedMetrics;      // metrics chosen by the words of the name
  uint8_t nonStandardNames;        // names outside the glyph-name list
  uint8_t differencesWithoutBase;  // Differences and no BaseEncoding
  uint8_t hasDifferences;
  FPDict* dict;                    // for a Type 0 font, the Type 0 dictionary
  RawFont* rawFont;                // null until loaded
  // The CIDToGIDMap of a CIDFontType2 font (or one made for its substitute),
  // read with its program and released with it. Kept here, not with the
  // program: fonts sharing one program may map their CIDs differently.
  uint16_t* cidToGlyph;            // null: the CID is the glyph
  int32_t cidToGlyphCount;
  int32_t programError;            // the error of a program that could not be read (not read again), or 0
  const char* names[256];          // glyph names by code: list entries or interned names
  uint8_t numberedStyle;           // FPNumberedStyle of the names
  const FPWidthEntry* widths;      // widthCount entries; null without widths
  int32_t widthCount;
  uint16_t unicodeByCode[256];     // 0: not yet known
  int32_t codeByUnicode[256];      // by Unicode value below 256; 0: not yet known
  int32_t cidWidthCache[256];      // by code; 0: not yet known
  float widthCache[256];           // written by the text-width operation
  CMap* encodingCMap;
  CMap* toUnicode;
  CMap* ucs2;
  FPWRange** wRanges;
  int32_t wRangeCount;
  // The W ranges flattened (main chain): sorted segments, each naming the
  // first range that holds its CIDs, for a binary search per width.
  const RangeSegment* wSegments;
  int32_t wSegmentCount;
  float defaultWidth;              // DW of a CID font
  uint8_t vertical;                // its CMap writes down the page (WMode 1)
  float verticalDefault[2];        // DW2: the origin's height and the advance
  // W2 of a vertical CID font (main chain), searched as wSegments are.
  const FPW2Range* w2Ranges;
  const RangeSegment* w2Segments;
  int32_t w2SegmentCount;
  int32_t exportNumber;            // picture writers' number and mark
  uint8_t exportMark;
  const char* resourceName;        // under which Tf last selected it
  FPMatrix fontMatrix;
  FPRect box;                      // top, left, bottom, right
  int32_t descent;
  int32_t systemFont;              // made for an installed TrueType font
  FPFontSaved saved;
  uint16_t firstChar;
  uint16_t lastChar;
  FPDescriptorFlags descriptor;
  uint16_t missingWidth;
  uint8_t spaceCodeCount;
  uint16_t spaceCodes[kFontMaxSpaceCodes];
  char* substitutePath;            // a substitute program's file
  void* face;                      // FreeType face, null until opened
  const RawFont* faceDeferred;     // rawFont when loaded with its face left to the first use (fpFontLoadProgram)
  uint8_t programUnread;           // a Type 1 program the names did not need, read at the first load (fpFontSetEncoding)
  FPFont* next;                    // the document's font list
};
