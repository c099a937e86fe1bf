#pragma once
// A font's codes and Unicode: glyph names of codes, codes to Unicode text
// (for extraction, search and export) and Unicode back to codes (for typing
// into the font).
#include <vector>

#include "core/objects/char_string.h"
#include "fonts/font/font_record.h"

// The glyph name of `code`: 0xFFFD gives the name of code 0, 0xFFFE "space";
// a code above 255 or without a name "notdef". Constant or interned text.
const char* fpFontGlyphNameOfCode(const FPFont* font, int code);

// The code the glyph `name` stands for in the font (fpGlyphNameCode with the
// font's base-encoding kind and numbered-name style); -1 for none.
int fpGlyphNameToCode(const FPFont* font, const char* name);

// A new code string (heap, freed by the caller) holding the Unicode of
// `codes`, entries keeping the positions of their codes: through the font's
// CMaps where it has them, else through its glyph names. A code may give
// several entries that share its advance, or a ligature character. With
// `unicodeFlag`, ToUnicode serves any font whose codes it maps, and the
// PDFDocEncoding characters of the glyph-name path are written out. Null
// for null codes, or with error 4.
FPCharString* fpFontCodesToUnicode(FPFont* font, const FPCharString* codes, int unicodeFlag);
// The same entries into `out` (emptied first), for a caller that reads
// many strings one after another and keeps its vector: 0, or error 4.
int fpFontCodesToUnicodeInto(FPFont* font, const FPCharString* codes, int unicodeFlag, std::vector<FPCharEntry>* out);

// The first Unicode value of `code`, cached for codes below 256: a null font
// and the control font give the code; -2 gives 32; 0 when the conversion fails.
int fpFontCodeToUnicode(FPFont* font, int code);

// A new 16-bit text (heap, freed by the caller) of the Unicode of `code`
// (-2: a space). Null with error 4.
char16_t* fpFontCodeToUnicodeString(FPFont* font, int code);

// The code that shows `unicode` in the font: through its ToUnicode CMap, its
// UCS2 and Encoding CMaps, or its glyph names; 0xFFFE for a space (32) the
// font draws with no width; -1 when the font cannot encode the value (a
// one-byte font and a value none of its names stands for, say). Answers for
// values below 256 are cached.
int fpFontUnicodeToCode(FPFont* font, int unicode);

// 1 when `code` is a space by its text: its ToUnicode value is the single
// value 32, or, without ToUnicode, its glyph name is "space".
int fpFontCodeIsSpace(FPFont* font, int code);

// 1 when the font's names include names outside the glyph-name list and no
// ToUnicode CMap says what they stand for.
int fpFontUnicodeUnreliable(const FPFont* font);

// 1 when the font's names are numbered names of its codes ("G41") and its
// program numbers its glyphs by code.
int fpFontNamesAreCodes(FPFont* font);
