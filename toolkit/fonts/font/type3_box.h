#pragma once
// The box of a Type 3 font whose FontBBox is all zero, from its glyphs'
// own boxes (the d1 operator that opens each glyph procedure).
#include "core/geometry/geometry_types.h"

struct FPDict;

// The union of the d1 boxes of the first glyph procedures of `charProcs`
// (top, left, bottom, right in glyph units); false when none gives a box
// with height. Reads at most a few hundred procedures, a few dozen bytes
// each; never sets an error.
bool type3GlyphsBox(FPDict* charProcs, FPRect* box);
