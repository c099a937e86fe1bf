#pragma once
// Glyph names to codes and Unicode values to glyph names, the parts of a
// font's code and Unicode conversions that depend only on its base-encoding
// kind, its numbered-name style and its 256 glyph names.

// The code that glyph `name` stands for in a font of base-encoding `kind`
// whose names have numbered-name `style`. A name outside the glyph-name list
// gives its number when it is a numbered name of that style or decimal digits
// below 256, else the code of its part before a period ("one.oldstyle" as
// "one"); a listed name gives its code in the Symbol or ZapfDingbats
// encoding for kinds 4 and 5, else its PDFDocEncoding code. -1 for null,
// ".notdef" and a name without a code.
int fpGlyphNameCode(const char* name, int kind, int style);

// The glyph name of a Unicode value, a text of the glyph-name list: for a
// value below 256 the PDFDocEncoding name of that code when that glyph stands
// for the value, otherwise the first name whose Unicode value it is. Null
// when no name has it.
const char* fpUnicodeGlyphName(int unicode);

// The first code (0 to 255) of `names` whose glyph name equals the glyph name
// of `unicode` (compared as text). -1 when the value has no glyph name or no
// code has that name: a one-byte font cannot encode it.
int fpGlyphNamesCodeOfUnicode(const char* const names[256], int unicode);

// The Unicode value glyph `name` stands for: its value in the glyph-name
// list, else the value of a "uniXXXX" name (four hexadecimal digits) or a
// "uXXXX" to "uXXXXXX" name. -1 for null and for other names.
int fpGlyphNameUnicode(const char* name);
