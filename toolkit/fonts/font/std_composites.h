#pragma once
// The accented characters of the twelve Latin standard fonts described as
// two other glyphs: what a PostScript writer shows when a font program
// lacks the accented glyph but has its base letter and its accent.
#include "fonts/outline/glyph_outline.h"

// One standard font's entries, in the order of their composite glyph's index.
struct StdFontComposites {
  const char* name;
  const GlyphComposite* entries;
  int count;
};

// Generated into std_composites_data.cpp.
extern const StdFontComposites kStdFontComposites[];
extern const int kStdFontCompositesCount;

// The entry of `glyphName` in the composite table of standard font
// `standardFontName` (Helvetica, Courier or Times family), or null.
const GlyphComposite* fpCompositeGlyph(const char* standardFontName, const char* glyphName);
