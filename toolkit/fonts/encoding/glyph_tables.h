#pragma once
// The constant tables behind glyph names, base encodings and Unicode values,
// generated into glyph_tables_data.cpp by scripts/gen-glyph-tables.py (which
// checks the counts below). Read them through glyph_names.h and encoding.h.
#include <cstdint>

constexpr int kGlyphCount = 4539;
constexpr int kGlyphUnicodeCount = 4200;
constexpr int kBaseEncodingColumns = 4;

// One glyph name with the single Unicode value the Adobe Glyph List gives it.
struct FPGlyphUnicode {
  uint16_t glyph;
  uint16_t unicode;
};

// Every glyph name the toolkit knows, sorted by byte value.
extern const char* const kGlyphNames[kGlyphCount];

// The names with one Unicode value, ordered by glyph index.
extern const FPGlyphUnicode kGlyphUnicode[kGlyphUnicodeCount];

// Glyph index by code and column (FPEncodingColumn). Codes below 24 hold 0
// and carry no name; codes an encoding leaves empty hold ".notdef".
extern const uint16_t kBaseEncoding[256][kBaseEncodingColumns];
