#pragma once
// What the font dictionaries made for installed fonts share, whatever the
// program: the FontDescriptor's standard metrics and the simple font's
// WinAnsiEncoding with its widths.
#include <cstdint>

#include "core/objects/object.h"

// A code whose glyph has no width is given this one.
constexpr int32_t kInstalledMissingWidth = 250;

// An array of the integers as the value of `key`: 0, or the error.
int fpDictPutIntArray(FPDoc* doc, FPDict* dict, const char* key, const int32_t* values, int32_t count);

// Type, FontName `name`, the standard Flags, ItalicAngle (1 when the name
// holds "italic", else 0), Ascent, Descent, CapHeight, StemV and FontBBox,
// and `programKey` (FontFile, FontFile2 or FontFile3) referring to
// `program`. 0, or the error.
int fpInstalledFontDescriptor(FPDict* descriptor, const char* name, const char* programKey, FPStream* program);

// Encoding /WinAnsiEncoding, FirstChar `first`, LastChar first + count - 1
// and Widths the `count` widths (kInstalledMissingWidth for a 0). 0, or the
// error.
int fpInstalledFontWinAnsiWidths(FPDoc* doc, FPDict* fontDict, int first, const int32_t* widths, int32_t count);
