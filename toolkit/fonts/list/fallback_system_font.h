#pragma once
// The installed font that draws, for a whole document, the fonts that have
// no program at all: the largest installed TrueType file, when it is large
// enough to cover most of Unicode.
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

// Installed files smaller than this are not taken as the fallback.
constexpr long long kFallbackSystemFontMinSize = 8388608;

// The document's fallback system font for `font`, chosen and embedded
// (loadBestGuessFont) on the document's first request; the font's
// substitute path becomes the document's fallback path. Null (no error)
// without installed fonts or when none is at least kFallbackSystemFontMinSize
// bytes; null with the embedding's error. Owned by the document.
RawFont* fpFontFallbackSystemFont(FPDoc* doc, FPFont* font);
