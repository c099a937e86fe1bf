#pragma once
// Vertical writing with CID-keyed fonts: which fonts write down the page and
// the vertical advance and origin of their glyphs (W2 and DW2).
#include "fonts/font/font_record.h"

// A glyph's vertical metrics in glyph units (thousandths of text space):
// the advance `w1` (negative goes down) and the position (vx, vy) of its
// vertical origin from its horizontal one.
struct FPVerticalMetrics {
  float w1;
  float vx;
  float vy;
};

// Reads DW2 (two numbers, else 880 -1000) and W2 of a CIDFont into the font.
// A W2 group that is not well formed ends the reading (the groups before it
// are kept): the glyphs then take DW2, as a font without W2 does. 0, or 4.
int fpFontReadCIDVerticalMetrics(FPDoc* doc, FPFont* font);

// Whether a Type 0 font writes vertically: its Encoding names a predefined
// CMap ending in "-V" (Identity-V included), or the CMap or its stream sets
// WMode 1. `encodingCMap` may be null.
int fpFontEncodingIsVertical(const FPObj* encoding, CMap* encodingCMap);

// The vertical metrics of `code` of a vertical font: the code's CID in the
// first W2 range holding it, else DW2 with vx half the glyph's width.
FPVerticalMetrics fpFontVerticalMetrics(FPFont* font, int code);
