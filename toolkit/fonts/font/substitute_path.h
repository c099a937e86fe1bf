#pragma once
// The file of a font's substitute program (a built-in Type 1 font or an
// installed TrueType font), which the font owns unless it is the document's
// fallback-font path, shared by every font that falls back to it.
#include "fonts/font/font_record.h"

// Gives the font a heap copy of `path` (tag "loadBestGuessFont") in place of
// its previous one. 0, or 4 (the font then keeps its previous path).
int fpFontSetSubstitutePath(FPDoc* doc, FPFont* font, const char* path);

// Makes the document's fallback-font path the font's substitute path.
void fpFontUseFallbackPath(FPDoc* doc, FPFont* font);

// Frees the font's path unless it is the document's fallback path, and
// forgets it.
void fpFontDropSubstitutePath(FPDoc* doc, FPFont* font);
