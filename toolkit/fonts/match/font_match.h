#pragma once
// Choosing a built-in substitute for a PDF font from the fonts folder's
// index: by its BaseFont name alone, or by the name and its FontDescriptor
// (which always names a font); and the standard font name that the chosen
// substitute stands for, where the editing engine finds its metrics.
#include <cstdint>

#include "core/objects/object.h"
#include "fonts/match/font_dir.h"

// The entry the name matcher chooses for a font named `baseFont` whose
// FontDescriptor Flags are `fontFlags`: among the entries whose family
// occurs in the lower-cased name or shares more than four leading
// characters with it (courier families only for a name holding "courier" or
// a fixed-pitch font), the one whose weight occurs in the name, then by
// slant. -1 when no family fits.
int fontMatchByName(const BuiltInFonts* fonts, const char* baseFont, int32_t fontFlags);

// The entry the descriptor matcher chooses: as the name matcher, except
// that a FontDescriptor (may be null) with a non-zero ItalicAngle prefers a
// slanted candidate. Without a candidate, the first entry of the standard
// family the font suggests (courier, times, helvetica or zapfdingbats) with
// the wanted weight and slant, else entry 0. -1 only for an empty index.
int fontMatchByDescriptor(const BuiltInFonts* fonts, const char* baseFont, int32_t fontFlags, FPDict* descriptor);

// Writes the standard font name the entry stands for ("Symbol",
// "ZapfDingbats", or a Courier, Times or Helvetica style by its weight and
// slant) into `out`, which holds kRawFontSubstituteNameSize bytes: Courier
// for a file named "courier", else by the matcher that chose it
// (`byDescriptor`): the name matcher's choices are Times, but helvetica
// families Helvetica; the descriptor matcher's are Courier for a fixed-pitch
// font, Times for a serif one, else Helvetica.
void fontSubstituteName(const BuiltInFont* entry, int byDescriptor, int32_t fontFlags, char* out);
