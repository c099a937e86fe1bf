// Composite-character lookup: the font by its exact standard name, the
// glyph by its index in the glyph-name list.
#include "fonts/font/std_composites.h"

#include <algorithm>
#include <cstring>

#include "fonts/encoding/glyph_names.h"

const GlyphComposite* fpCompositeGlyph(const char* standardFontName, const char* glyphName) {
  if (!standardFontName || !glyphName) return nullptr;
  const int glyph = fpGlyphIndex(glyphName);
  if (glyph < 0) return nullptr;
  for (int i = 0; i < kStdFontCompositesCount; ++i) {
    const StdFontComposites& font = kStdFontComposites[i];
    if (std::strcmp(font.name, standardFontName) != 0) continue;
    const GlyphComposite* end = font.entries + font.count;
    const GlyphComposite* found = std::lower_bound(
        font.entries, end, glyph, [](const GlyphComposite& entry, int index) { return entry.composite < index; });
    return found != end && found->composite == glyph ? found : nullptr;
  }
  return nullptr;
}
