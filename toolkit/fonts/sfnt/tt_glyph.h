#pragma once
// TrueType glyph outlines: a glyph's glyf data read once into the glyph
// cache of the table block (points in 1000 units per em), compound glyphs
// composed from their components, and the contours turned into the lines
// and quadratic curves of a glyph outline.
#include <cstdint>

#include "fonts/font/raw_font.h"
#include "fonts/outline/glyph_outline.h"

struct FPFont;

// A compound glyph draws at most this many components, nested at most this
// deep, and at most kTTMaxComposedComponents components in all (components
// that share components would otherwise multiply with every level).
constexpr int kTTMaxComponents = 25;
constexpr int kTTMaxComponentDepth = 8;
constexpr int32_t kTTMaxComposedComponents = 1024;

// One component of a compound glyph.
struct TTComponent {
  int32_t glyph;
  int32_t xy;           // 1: the arguments are offsets; 0: point numbers
  float arg1, arg2;     // offsets in 1000 units per em, or point numbers
  float matrix[4];      // xscale, scale01, scale10, yscale
  int32_t scaledOffset; // the offset goes through the matrix too
};

// One entry of the glyph cache: written once when the glyph is first read
// and never changed after, so building one glyph leaves every other as read.
struct TTGlyphData {
  uint8_t loaded;
  uint8_t componentCount;  // 0 for a simple glyph
  uint16_t pointCount;
  float xMin;              // the glyph's box as its header gives it, 1000 units per em
  float* x;                // absolute coordinates, 1000 units per em (tag "glyphdata pts")
  float* y;
  int32_t* onCurve;        // 1 for an on-curve point (tag "glyphdata onCurve")
  int32_t* contourEnds;    // 1 at the last point of each contour
  TTComponent* components; // compound glyphs (tag "getCompoundGlyphData")
};

// The cache entry of glyph `glyph`, read on first need: null with no error
// for a glyph without data (an empty glyph, or one outside the font); null
// with error 36 for data cut short or contradicting itself, or 4.
const TTGlyphData* ttGlyphRead(TTTables* tt, int32_t glyph);

// Frees the arrays of an entry and clears its loaded flag.
void ttGlyphDataFree(TTGlyphData* entry);

// A 2.14 fixed-point number from two bytes (two's complement over 16384).
float ttReadF2Dot14(uint8_t high, uint8_t low);

// Appends the contours of glyph `glyph` (simple or compound) to the outline,
// starting from the outline's origin. 0 (nothing appended for a glyph
// without data), or error 19 "index into fonts loca table out of range" for
// a component outside the font or a point number outside its glyph, 28 for a
// component that contains its own glyph or nests too deep, 36, or 4.
int ttGlyphOutline(TTTables* tt, int32_t glyph, GlyphOutline* outline);

// The outline of character code `code` of a TrueType (kind 5) or CID
// TrueType (kind 16) font: advance from the metrics, contours from the
// glyph; codes 222 and 223 without a glyph of their own are made from f
// and i or l. 0 (no elements for a code without glyph), or the errors of
// ttGlyphOutline.
int fpTrueTypeGlyphPath(FPFont* font, RawFont* raw, GlyphOutline* outline, int code);
