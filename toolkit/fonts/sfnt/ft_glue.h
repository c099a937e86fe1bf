#pragma once
// FreeType, which draws most text: the library handle that lives from its
// first use to the engine's last stop, and memory faces over the program
// bytes of raw fonts with the charmap each kind of program wants.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "fonts/font/raw_font.h"

// A new FreeType library, or null when FreeType refuses (error 4 "FreeType").
FT_Library fpFTInit();
// Frees a library made by fpFTInit; null is ignored.
void fpFTDone(FT_Library library);
// The engine's library, made at the first call while the engine runs: null
// before the first start, after the last stop, and when FreeType refuses
// (error 4 "FreeType").
FT_Library fpFTLibrary();

// Opens the raw font's program bytes as memory face 0 of `library` and
// chooses its charmap by the raw font's kind (`hasToUnicode`: the font has a
// ToUnicode map, so a Type 1 or CFF face need not pick a Unicode charmap).
// The bytes must outlive the face. 0 with `*face` set; otherwise `*face`
// stays null and nothing is left open: error 15 "Font has no program" for a
// raw font without bytes, 36 "Unknown font file format" when FreeType does
// not recognise the program, 36 "FreeType cannot open the font (%d)" for its
// other refusals, 35 "FreeType refused the charmap" from the charmap choice.
int fpFTOpenFace(FT_Library library, const RawFont* raw, int hasToUnicode, FT_Face* face);
// fpFTOpenFace's two steps: the program opened (its errors but the
// charmap's), then the charmap chosen for a face so opened (on error 35
// the face is closed and `*face` null). The check of a substitute file
// opens its face once and the first font it serves chooses the charmap.
int fpFTOpenProgram(FT_Library library, const RawFont* raw, FT_Face* face);
int fpFTChooseCharmap(FT_Face* face, uint8_t kind, int hasToUnicode);
// Closes a face (ending a stroked rendering of it first); null is ignored.
void fpFTCloseFace(FT_Face face);

// 1 when the face's selected charmap is a Unicode one; 0 otherwise and for null.
int fpFTFaceIsUnicode(FT_Face face);
// 1 when the selected charmap is Adobe custom or Adobe standard; else 0.
int fpFTFaceIsAdobe(FT_Face face);

// Character size `size` * `scale` (26.6, default resolution) and the
// transform `matrix` [a b c d] / size (16.16, xx = a, xy = c, yx = b, yy = d).
// 0, or error 24 "Bad glyph size %g" for a size that is not positive, or
// error 19 "FreeType refused the size (%d)"; the face then keeps its size
// and transform.
int fpFTSetSize(FT_Face face, float size, float scale, const float matrix[4]);

// How the renderings below draw a glyph: filled (`join` kFTFill), or its
// outline stroked at `radius` pixels with its corners joined round, mitred
// (bevelled where a miter would be longer than `miterLimit` line widths) or
// bevelled.
constexpr int kFTFill = 0;
constexpr int kFTStrokeRound = 1;
constexpr int kFTStrokeMiter = 2;
constexpr int kFTStrokeBevel = 3;
struct FTStroke {
  int join;
  float radius;
  float miterLimit;
};

// Renders glyph `glyph` of a face whose size is set (fpFTSetSize): loaded
// without hinting or embedded bitmaps, as an 8-bit coverage bitmap, or with
// a `stroke` join other than kFTFill as the outline stroked (round caps). The
// rows are turned so the first is the bottom one and each byte is 255 minus
// the coverage (0 full ink). Returns the pixels, owned by FreeType: valid
// until the face's next glyph load (a stroked one until fpFTStrokeDone);
// `*width` and `*rows` give the size, `*blank` is 1 for a glyph without
// outline points (a space). Null with a size of 0 and no error for a glyph
// without pixels; null on any FreeType failure (error 36 "FreeType cannot
// draw glyph %d (%d)").
uint8_t* fpFTRenderGlyphIndex(FT_Face face, int glyph, int* width, int* rows, FTStroke stroke, int* blank);
// The rendered bitmap's left edge and its top edge minus its rows.
void fpFTGlyphOrigin(FT_Face face, int* left, int* bottom);
// Frees the glyph of the last stroked rendering and puts back the face
// slot's own bitmap and origin; nothing when there is none.
void fpFTStrokeDone();
// fpFTStrokeDone when the last stroked rendering was of `face`.
void fpFTStrokeDoneFor(FT_Face face);

// The glyph index of `name` through the face's glyph names (CFF and Type 1
// programs), 0 when absent or the face has none.
int fpCFFGlyphIndexByName(FT_Face face, const char* name);
