/*
 * Answers lookups over the constant glyph tables. Names and glyph indexes are found by binary
 * search, so kGlyphNames must stay in strcmp order and kGlyphUnicode in index order, while the way
 * back from a Unicode value has to scan.
 */
#include "fonts/encoding/glyph_names.h"

#include <algorithm>
#include <cstring>

namespace {

bool nameBefore(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

}  // namespace

const char* fpGlyphName(int index) {
  return index >= 0 && index < kGlyphCount ? kGlyphNames[index] : "";
}

int fpGlyphIndex(const char* name) {
  if (!name) return -1;
  const char* const* end = kGlyphNames + kGlyphCount;
  const char* const* found = std::lower_bound(kGlyphNames, end, name, nameBefore);
  return found != end && std::strcmp(*found, name) == 0 ? static_cast<int>(found - kGlyphNames) : -1;
}

int fpGlyphIsKnown(const char* name) { return fpGlyphIndex(name) >= 0; }

const char* fpGlyphStdName(const char* name) {
  int index = fpGlyphIndex(name);
  return index >= 0 ? kGlyphNames[index] : name;
}

int fpGlyphIsNameChar(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// An index of -1, as fpGlyphIndex gives for an unlisted name, equals no pair's glyph and yields
// kNoUnicode, so the two calls can be chained unchecked.
uint16_t fpGlyphUnicode(int index) {
  const FPGlyphUnicode* end = kGlyphUnicode + kGlyphUnicodeCount;
  const FPGlyphUnicode* found = std::lower_bound(
      kGlyphUnicode, end, index, [](const FPGlyphUnicode& pair, int glyph) { return pair.glyph < glyph; });
  return found != end && found->glyph == index ? found->unicode : kNoUnicode;
}

int fpUnicodeGlyphIndex(int unicode) {
  for (const FPGlyphUnicode& pair : kGlyphUnicode)
    if (pair.unicode == unicode) return pair.glyph;
  return -1;
}
