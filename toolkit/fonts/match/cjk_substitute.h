#pragma once
// Chinese, Japanese and Korean fonts that a document does not embed, drawn
// with an installed font that covers their script: each CID is taken to its
// Unicode value through its character collection's UCS2 CMap, and that to
// the installed font's glyph through its Unicode character map.
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

// The fontconfig language of a character collection's Ordering ("Japan1"
// gives "ja", "GB1" "zh-cn", "CNS1" "zh-tw", "Korea1" "ko"); null for others.
const char* fpCJKOrderingLanguage(const char* ordering);

// A CID-keyed TrueType substitute raw font for the CID-keyed `font` (a Type
// 0 font's record) whose descendant's CIDSystemInfo names one of those
// collections: the program of the installed font for its language (drawn as
// a substitute file's glyphs, centred), its CID-to-glyph map
// built from the collection's UCS2 CMap; the file becomes the font's
// substitute path. The caller makes it the font's raw font. Null without
// error for another font or collection, or when no such font is installed
// or the UCS2 CMap cannot be read; null with error 4 or the program's read
// error.
RawFont* fpFontLoadCJKSubstitute(FPDoc* doc, FPFont* font);
