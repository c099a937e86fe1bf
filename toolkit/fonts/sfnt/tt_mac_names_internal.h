#pragma once
// The 258 glyph names of the standard Macintosh order that TrueType post
// tables refer to by index, ".notdef" first.

constexpr int kTTMacGlyphCount = 258;

// The name at `index`, or null outside 0 to kTTMacGlyphCount - 1.
const char* ttMacGlyphName(int index);
