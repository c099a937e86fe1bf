#pragma once
// An installed TrueType font as the program of a font whose own program is
// missing: the font draws with it while the document is open; it is not
// written into the document.
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

// Finds the first installed font (fpGetSystemFontList) whose family key
// (fpFontFamilyKey) contains that of `name`, reads its file into the
// document's memory (so the font keeps drawing if the file goes away) and
// makes that TrueType program, named `name`, the font's raw font (a program
// it had is released; one another font of the document read from the same
// file is shared) and the file the font's substitute path. Returns the
// raw font, owned by the document's fonts; null when no installed font fits
// (no error set), or with the list's, the file's or the TrueType reader's
// error.
RawFont* loadBestGuessFont(FPDoc* doc, FPFont* font, const char* name);

// The same with the installed font fontconfig prefers for the family, bold
// and italic that `name` and the font's FontDescriptor ask for
// (fpNamedFontWish, fpInstalledFontForFamily), whatever its family: null
// without error when nothing fits.
RawFont* loadMatchedInstalledFont(FPDoc* doc, FPFont* font, const char* name);
