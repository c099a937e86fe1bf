#pragma once
// TrueType subset font files: a new program holding only the glyphs a list
// of characters shows (with the glyphs their compound glyphs are built from,
// and .notdef), renumbered from 0, with a character map from each character
// to its new glyph. A saved document embeds such a file in place of a
// program that editing embedded whole.
#include <cstdint>

#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

// The characters a subset holds at most.
constexpr int32_t kSubsetMaxChars = 256;

// Writes the subset of `raw` (a TrueType program read by the TrueType
// reader, kind 5 or 16) for `count` characters at `path` (a new file,
// "wb"). A character's glyph is found as the font finds its code: for kind 5
// through `font` (fpFontCodeToGlyphId), or with a null `font` as a Unicode
// value in the program's character map; for kind 16 through the font's
// CIDs (ttCodeToGlyphId). The subset's character map maps each character to
// its glyph. Returns the work copy: a heap copy of `raw` whose glyph count,
// location table, code table (character to new glyph) and metrics are the
// subset's and which shares nothing else that the source's numbering
// governs; free it with fpFontFreeSubSetRf. `*largestKey` receives the
// largest key of the subset's glyphs (a character, or a component's source
// glyph). Null with error 42 "NULL raw font pointer", "NULL char string
// pointer", "Font has no font file stream", "Font has no loca table"; 19
// for a character count outside 1..kSubsetMaxChars or a component outside
// the font; 36 for glyph data outside its table or damaged; 28 for compound
// glyphs nested too deeply or containing themselves; 35 "Required table
// not in truetype font" without head, hhea, maxp or post (or one too
// short); 19 for short locations that cannot address the subset's glyphs;
// trvFopen's error or 22 for the file; 4.
RawFont* fpFontLoadSubSetRf(RawFont* raw, FPFont* font, const uint16_t* chars, int32_t count, const char* path,
                            uint32_t* largestKey);

// The source glyph of character `ch` as fpFontLoadSubSetRf finds it; 0
// when the program has none.
int32_t ttSubsetCharGlyph(RawFont* raw, FPFont* font, uint16_t ch);

// Frees a work copy of fpFontLoadSubSetRf: its own location table, code
// table and metrics, and the copy. Null is ignored.
void fpFontFreeSubSetRf(RawFont* copy);

// One use of a subset: the key the subset's character map maps, and the
// glyph of the source program that the use showed.
struct SubsetUse {
  uint32_t key;
  int32_t sourceGlyph;
};

// Checks the subset file's `bytes` before it replaces its source: FreeType
// opens them as a TrueType face of `copy`'s glyph count, and for every use
// the face's Unicode character map gives the glyph the copy's code table
// names, whose outline (unscaled, unhinted) is the outline of the use's
// source glyph in `source`. 0, or error 36 "Subset check failed: ..." or
// FreeType's refusal.
int ttSubsetCheck(const RawFont* source, const RawFont* copy, const uint8_t* bytes, uint32_t size,
                  const SubsetUse* uses, int32_t count);
