#pragma once
// Installed TrueType fonts drawing CID-keyed fonts that a document does not
// embed: each CID reaches the installed font's glyph through its Unicode
// value, which a CMap gives.
#include <cstddef>

#include "fonts/cmap/cmap.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

constexpr std::size_t kCIDSystemInfoTextSize = 100;

struct CIDCollection {
  char registry[kCIDSystemInfoTextSize];
  char ordering[kCIDSystemInfoTextSize];
};

// The Type 0 font's first descendant dictionary; null when the font has no
// DescendantFonts array or its first element is not a dictionary.
FPDict* fpCIDFontDescendant(FPFont* font);

// The CIDSystemInfo of the Type 0 font's first descendant; false (no error)
// when it lacks one or its Registry or Ordering.
bool fpCIDFontCollection(FPFont* font, CIDCollection* out);

// A CID-keyed TrueType raw font for `font` from the installed
// program at `path`; the font's CID-to-glyph map takes each code that `unicode`
// maps to the program's glyph (Unicode character map) of the code's first
// character: the codes are CIDs, or with `codesAreFonts` the font's own
// codes, taken to CIDs through its encoding. With a null `unicode`, each CID
// that is a Unicode scalar value takes the glyph of the character of that
// value. Codes without a value, or whose character the program lacks, keep
// glyph 0. The file becomes the font's
// substitute path; the caller makes the result the font's raw font. Null
// with error 4 or the program's read error, or without error when FreeType
// cannot open the program or it has no Unicode map.
RawFont* fpFontLoadCIDSubstitute(FPDoc* doc, FPFont* font, const char* path, CMap* unicode, bool codesAreFonts);
