#pragma once
// CID-keyed fonts that a document does not embed and whose character
// collection has no language font (Adobe-Identity, and any collection other
// than the Chinese, Japanese and Korean ones): drawn with the installed font
// that fontconfig matches to their name, each code reaching its glyph through
// the font's ToUnicode CMap and the installed font's Unicode map. Without a
// ToUnicode stream, each CID of the Identity ordering is the character of its
// own value.
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"
#include "fonts/list/font_list.h"

// What the installed font is asked for: the family (the BaseFont without
// subset tag, up to its first "-" or ",", kept to letters and digits, a final
// "PSMT", "MT" or "PS" dropped), bold, italic and monospaced.
struct NamedFontWish {
  char family[kFontFamilyKeySize];
  bool bold;    // "bold", "black", "heavy" or "demi" in the name, FontWeight 600 or more, or ForceBold
  bool italic;  // "italic" or "oblique" in the name, the Italic flag, or a non-zero ItalicAngle
  // Every non-zero width of the Widths array is the same (an array of
  // zeros, or an empty one, too); the FixedPitch flag does not decide it.
  bool monospaced;
};

// The wish for a font named `baseFont` with the FontDescriptor `descriptor`
// and the simple font's Widths array `widths` (either may be null; null
// widths, as for a CID-keyed font, never ask for a monospaced font).
NamedFontWish fpNamedFontWish(const char* baseFont, FPDict* descriptor, FPArray* widths);

// A CID-keyed TrueType raw font for the non-embedded CID-keyed `font` from
// the installed font of its wish; its file becomes the font's substitute
// path and the caller makes it the font's raw font. Like an installed font
// embedded for a font, it is not a substitute file's program (its glyphs
// are drawn at their characters' starts, not centred). Null without
// error for other fonts, a collection with a language font, a font without
// BaseFont, one without a ToUnicode CMap but with a ToUnicode stream or an
// ordering other than Identity, or when nothing fits; null with error 4 or
// the program's read error.
RawFont* fpFontLoadNamedCIDSubstitute(FPDoc* doc, FPFont* font);
