#pragma once
// Whether a font can show a character the user types into its text.
#include "fonts/font/font_record.h"

// Answers 0 when `font` can show `unicode`, with `*direct` 1: the font's
// code for the value (with `flag` 0; a non-zero flag takes the value itself
// as the code, through the ToUnicode map of a TrueType program) has a width
// and a glyph in the font's program, which is loaded (with a substitute
// from the built-in fonts folder) when needed. A null font, the value
// 0xFFFE and a space the font draws as nothing answer 0. Error 26 "Font has
// no raw Font" without program, "Unable to edit type3 font" for a Type 3
// font, and "No such character in font" when the font has no code for the
// value (`*direct` then 0), a simple font's code is above 255, or the code
// has no width or no glyph: a character is never given a glyph that is not
// its own.
int fpFontEditAddChar(FPFont* font, int unicode, int flag, int* direct);
