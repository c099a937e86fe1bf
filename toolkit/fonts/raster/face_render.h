#pragma once
// Glyph bitmaps of a font's FreeType face as the renderer caches and blits
// them: sized for the text's device matrix, one byte a pixel from the
// bottom row up, 0xFF where there is no ink and 0 for full ink.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "fonts/font/font_record.h"
#include "fonts/sfnt/ft_glue.h"

struct FaceGlyphBitmap {
  const uint8_t* pixels;  // owned by FreeType: valid until the face draws again (fpFTStrokeDone for a stroked one)
  int32_t width;
  int32_t rows;
  int32_t xOffset;  // device column of the first pixel, from the glyph origin's column
  int32_t yOffset;  // device row of the bottom row, from the glyph origin's row (rows count upwards)
  float advance;    // the program's own horizontal advance, device pixels
};

// Sizes the face for glyphs drawn through `deviceMatrix` (glyph space of one
// em to device pixels: the text matrix times the render's scales, its
// translation ignored). 0, or error 24 "Bad glyph size %g" for a matrix
// that maps an em to nothing or to something not finite, or FreeType's
// refusal (error 19); the face then keeps its old size.
int fpFaceSetSize(FT_Face face, const FPMatrix* deviceMatrix);

// Draws the glyph of `code` of `font` with its face (sized first), plain or
// with its outline stroked as `stroke` says (FTStroke). Type 1 and
// CFF programs find the glyph by the code's glyph name first, since their
// faces' character maps may be Unicode ones; otherwise the code goes through
// the face's character map as the program's kind asks (fpFTGlyphByCode).
// `shift` (device pixels, y upwards; null for none) moves the outline before
// it is drawn, so a glyph drawn for one use can be drawn at its origin's
// fraction of a pixel; the offsets stay whole pixels from the unmoved origin.
// 1 with `out` filled, or 0 when the code draws nothing (no glyph, a glyph
// without pixels, or FreeType's error in the status).
int fpFaceRenderGlyph(FPDoc* doc, FPFont* font, FT_Face face, int code, FaceGlyphBitmap* out, FTStroke stroke,
                      const FPPoint* shift);
