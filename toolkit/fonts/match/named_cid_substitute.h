#pragma once
// CID-keyed fonts that a document does not embed and whose character
// collection has no language font (Adobe-Identity, and any collection other
// than the Chinese, Japanese and Korean ones): drawn with the installed font
// that fontconfig matches to their name, each code reaching its glyph through
// the font's ToUnicode CMap and the installed font's Unicode map.
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"
#include "fonts/list/font_list.h"

// What the installed font is asked for: the family (the BaseFont without
// subset tag, up to its first "-" or ",", kept to letters and digits, a final
// "PSMT", "MT" or "PS" dropped), bold and italic.
struct NamedFontWish {
  char family[kFontFamilyKeySize];
  bool bold;    // "bold", "black", "heavy" or "demi" in the name, FontWeight 600 or more, or ForceBold
  bool italic;  // "italic" or "oblique" in the name, the Italic flag, or a non-zero ItalicAngle
};

// The wish for a font named `baseFont` with the FontDescriptor `descriptor`
// (may be null).
NamedFontWish fpNamedFontWish(const char* baseFont, FPDict* descriptor);

// A CID-keyed TrueType raw font for the non-embedded CID-keyed `font` from
// the installed font of its wish; its file becomes the font's substitute
// path and the caller makes it the font's raw font. Like an installed font
// embedded for a font, it is not a substitute file's program (its glyphs
// are drawn at their characters' starts, not centred). Null without
// error for other fonts, a collection with a language font, a font without
// BaseFont or ToUnicode, or when nothing fits; null with error 4 or the
// program's read error.
RawFont* fpFontLoadNamedCIDSubstitute(FPDoc* doc, FPFont* font);
