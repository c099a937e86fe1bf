#pragma once
// How a font dictionary describes itself to a reader: its type in the words
// the font lists of PDF tools use, and whether its program is embedded.
#include "core/objects/object.h"

// The type of the font dictionary: "Type 1", "Type 1C", "Type 3",
// "TrueType", "CID Type 0", "CID Type 0C" or "CID TrueType" by its Subtype
// (a Type 0 font's by its descendant) and the kind of an embedded FontFile3
// program, with " (OT)" after the types whose FontFile3 is OpenType. A
// constant text.
const char* fpFontTypeText(FPDict* fontDict);

// 1 when the font's program is in the file: a FontFile, FontFile2 or
// FontFile3 stream of its (or its descendant's) FontDescriptor, or a Type 3
// font's glyph procedures. Else 0.
int fpFontIsEmbedded(FPDict* fontDict);
