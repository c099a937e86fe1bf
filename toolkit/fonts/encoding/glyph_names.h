#pragma once
// The glyph-name list: every glyph name the toolkit knows, sorted by byte
// value and indexed 0 to kGlyphCount - 1, with the Unicode value of each name
// that stands for one character. A font's glyph names point into this list
// wherever it has the name, so equal names compare by pointer.
#include <cstdint>

#include "fonts/encoding/glyph_tables.h"

// Indexes of names that callers test for.
constexpr int kGlyphNotdef = 11;  // ".notdef"

// Marks "no Unicode value" in the 16-bit results below.
constexpr uint16_t kNoUnicode = 0xFFFF;

// The name at `index`: a constant text of the list, the empty text when the
// index lies outside 0 to kGlyphCount - 1.
const char* fpGlyphName(int index);

// The index of `name` (compared byte by byte), or -1 when the list lacks it
// or `name` is null.
int fpGlyphIndex(const char* name);

// 1 when the list has `name`, else 0 (also for null).
int fpGlyphIsKnown(const char* name);

// The list's own copy of `name`, or `name` itself when the list lacks it
// (null stays null). Lets a font store names that compare by pointer.
const char* fpGlyphStdName(const char* name);

// 1 for the characters a glyph name is made of: ASCII letters and digits,
// "_" and "."; else 0.
int fpGlyphIsNameChar(int c);

// The Unicode value of the glyph at `index`, or kNoUnicode when the name has
// none (one-character names, ".notdef", the "a" numbers, names that stand for
// a sequence) or the index is out of range.
uint16_t fpGlyphUnicode(int index);

// The lowest glyph index whose Unicode value is `unicode`, or -1.
int fpUnicodeGlyphIndex(int unicode);
