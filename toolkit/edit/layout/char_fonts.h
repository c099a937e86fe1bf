#pragma once
// Which code a font gives a typed character, whether the text can be shown
// at a position, and the blank or hyphen a line is ended with.
#include <cstdint>

#include "edit/justify/justify.h"
#include "edit/layout/tline.h"

struct FPFont;

// The font's code for Unicode `u`: its own mapping, else, for a Symbol or
// ZapfDingbats font, the code of its encoding whose glyph name is the one
// that standard encoding gives `u`. 0xFFFE for a U+0020 the font cannot
// encode; -1 with error 26 "No such character in font" otherwise.
int fpTLMapUnicode(FPFont* font, int u);
// 1 when every unit of `text` above 32 (0xFFFE aside) can be shown in
// `font` (null: the font a character typed there asks for) or in a font of its family
// (fpFontFindForChar); 0 when one cannot; 1 for a null line or text.
int fpTLFontCanShowText(TLine* line, int32_t index, const char16_t* text, FPFont* font);
// Ends the line with '-' (else U+00AD) of the font at its end, marked as a
// soft hyphen. When the font shows neither, `callback` (font, 0, user data)
// may offer another: it is asked once more at most, so that an answer that
// changes nothing cannot loop. 0, or error 15 "No Hyphen character in font".
int fpTLAppendHyphen(TLine* line, FPJustifyGlyphCallback callback, void* userData);
