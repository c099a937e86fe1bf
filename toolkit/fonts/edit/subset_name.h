#pragma once
// The subset tag of a font whose program is written as a subset.
#include "core/objects/object.h"
#include "fonts/font/font_record.h"

// Gives the font a new name: `name` without everything up to its first "+",
// after a tag of six random capital letters and "+", drawn again while an
// entry of the document's font list has that name. The name becomes the
// BaseFont of the font's dictionary and the FontName of `descriptor` (may
// be null). The letters come from a generator of this file, seeded once per
// process. 0, or error 19 for a name of more than 248 characters (no tag
// fits before it), 28 when no free tag is drawn, or 4.
int fpFontSetSubsetName(FPDoc* doc, FPFont* font, FPDict* descriptor, const char* name);
