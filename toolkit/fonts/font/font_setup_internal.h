#pragma once
// The steps of the font loader after the record is made: the font's name,
// widths, descriptor values, box and matrix. Each reads the font dictionary.
#include "fonts/font/font_record.h"

// The font's BaseFont, else Name; without either, the name "UnnamedFont_%d"
// formed with the document's counter (which counts up) and put into the
// dictionary under Name. Interned text; null only without memory (error 4).
const char* fontName(FPDoc* doc, FPFont* font);

// The widths of a simple font: from Widths with FirstChar and LastChar (the
// bogus-widths repair first), else from the built-in metrics of the name or
// of the standard font its words suggest. `*reached` becomes the number of
// entries the Widths array gave (the rest take MissingWidth later). 0, or
// the lookup's error for Widths without integer FirstChar or LastChar, or 4
// without memory.
int fontSetUpWidths(FPDoc* doc, FPFont* font, const char* name, int32_t* reached);

// The FontDescriptor values (Flags, ItalicAngle, MissingWidth), the standard
// values for a font with built-in metrics. Never fails.
void fontSetUpDescriptor(FPFont* font);

// The entries of a table made from a Widths array from `reached` on, which
// the array was too short to give, take the font's MissingWidth.
void fontFillMissingWidths(FPFont* font, int32_t reached);

// Descent, the font box and the FontMatrix. Never fails.
void fontSetUpBoxAndMatrix(FPFont* font);

// The width the font's widths table gives `code`: a built-in metrics font by
// the glyph name of the code, else by code; another font by its entry within
// FirstChar..LastChar. 0 when the table has none.
float fontTableWidth(const FPFont* font, int code);
