#pragma once
// The fallback font: one file beside the program (the engine's UniFont path)
// that maps 16-bit codes to small glyph procedures of PDF path operators.
// Its record belongs to the engine: opened on first need from any document,
// shared by all, and closed at the engine's last stop.
#include <cstdint>
#include <cstdio>

#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"
#include "fonts/font/raw_font.h"

// One cross-reference entry: a code and the offset of its glyph record.
struct UniXRef {
  int32_t code;
  int32_t offset;
};

struct UniFont {
  FPDoc* doc;          // the record's own document: holds its header dictionary
  RawFont* raw;        // kind 32; its program dictionary is the header dictionary
  UniXRef* xrefs;      // sorted by code (tag "UniXRefs")
  int32_t xrefCount;
  FPMatrix matrix;     // the header's FontMatrix
  FPSTRING* missing;   // the procedure drawn for codes the file lacks
  FILE* file;
  char* path;
};

// The procedure drawn for a code without glyph: a small square on its corner.
constexpr const char* kUniFontMissingGlyph = "100 100 m 300 0 l 0 300 l -300 0 l h f";
// A file's cross-reference count beyond this is refused.
constexpr int32_t kUniFontMaxGlyphs = 1 << 20;
// The longest procedure a glyph record may give.
constexpr uint32_t kUniFontMaxProcedure = 1u << 20;

// The fallback raw font, opening the file at the engine's UniFont path on
// first need. Owned by the engine (valid until fpFontFreeUniFont or the last
// engine stop); `doc` is the asking document and need not outlive it. Null
// without error when the file cannot be opened; null with the load's error
// when the file is malformed (nothing is then kept).
RawFont* fpFontOpenUniFont(FPDoc* doc);

// Reads the header, the cross-reference table and the header dictionary of
// the record's open file. 0, or error 14 "fpFontLoadUniFont" (no header),
// "XREF start missing from UniFont", "Offsets in UniFont", "Bad XREF entry
// '%s'", error 11 "EOF reading UniXref", error 35 "Dictionary required for
// unifont", error 34 "No FontMatrix in UniFont", or 4.
int fpFontLoadUniFont(UniFont* font);

// The open record, or null.
UniFont* fpUniFontRecord();

// The glyph procedure of `code` as a new heap string (freed by the caller
// with free): the file's procedure, or the missing-glyph procedure for a code
// the file lacks; null with 0 returned for code 32 (a space draws nothing).
// Error 15 "Unifont not loaded" without the record, 14 "Bad glyph data in
// UniFont '%s'" for a damaged glyph record, 11 at the end of the file, or 4.
int fpUniFontGlyphProcedure(int code, FPSTRING** procedure);

// Closes the file and frees the raw font, the entries, the record's
// document and the record; the slot becomes empty. Nothing when none is open.
void fpFontFreeUniFont();
