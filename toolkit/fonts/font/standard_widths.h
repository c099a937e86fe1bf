#pragma once
// A complete /Widths array for a standard font drawn with built-in metrics.
#include "fonts/font/font_record.h"

// Puts /FirstChar 0, /LastChar 255 and a direct /Widths array of 256
// integers into the font's dictionary: each code's width as the toolkit
// measures it (fpFontCharWidth, truncated toward zero), MissingWidth where
// that gives 0. 0, or error 4 (the dictionary may then hold some of the
// three entries).
int fpFontCompleteWidths(FPFont* font);
