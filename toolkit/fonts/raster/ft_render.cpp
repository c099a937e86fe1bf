// Glyph bitmaps through FreeType, plain or stroked.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/base/error_status.h"
#include "fonts/sfnt/ft_glue.h"

#include FT_GLYPH_H
#include FT_STROKER_H

namespace {

// The stroked glyph of the last stroked rendering and what it replaced in
// its face's slot; one at a time, as the renderer draws one glyph at a time.
struct StrokeState {
  // Null when no stroked glyph is held; the other fields mean something only while it is set.
  FT_Glyph glyph = nullptr;
  FT_Face face = nullptr;
  FT_Bitmap bitmap = {};
  FT_Int left = 0, top = 0;
};
StrokeState gStroke;

// Sets the error status and returns null, so a caller can return its result directly.
uint8_t* failed(int glyph, FT_Error error) {
  trvSetError(kErrParsing, "FreeType cannot draw glyph %d (%d)", glyph, error);
  return nullptr;
}

FT_Stroker_LineJoin joinOf(int stroke) {
  switch (stroke) {
    case kFTStrokeMiter: return FT_STROKER_LINEJOIN_MITER_FIXED;
    case kFTStrokeBevel: return FT_STROKER_LINEJOIN_BEVEL;
    default: return FT_STROKER_LINEJOIN_ROUND;
  }
}

// The miter limit as FreeType's 16.16 number, at least 1 and kept far from
// its range's end.
FT_Fixed fixedMiterLimit(float limit) {
  // A limit of 0.5 becomes 1, and one that is not finite becomes 10. The largest, 10000, gives
  // 655360000 in 16.16, which still fits 32 bits.
  const double bounded = std::isfinite(limit) ? std::clamp(static_cast<double>(limit), 1.0, 10000.0) : 10.0;
  return static_cast<FT_Fixed>(std::lround(bounded * 65536.0));
}

FT_Error strokeSlot(FT_Face face, const FTStroke& stroke) {
  FT_Stroker stroker = nullptr;
  FT_Error error = FT_Stroker_New(face->glyph->library, &stroker);
  if (error) return error;
  // The radius is in pixels and FreeType takes 64ths: 1.5 becomes 96.
  FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(stroke.radius * 64.0)), FT_STROKER_LINECAP_ROUND,
                 joinOf(stroke.join), fixedMiterLimit(stroke.miterLimit));
  FT_Glyph glyph = nullptr;
  error = FT_Get_Glyph(face->glyph, &glyph);
  // The final 1 in this call and the next frees the source glyph once its replacement exists, so
  // there is a single glyph to release whichever step fails.
  if (!error) error = FT_Glyph_Stroke(&glyph, stroker, 1);
  if (!error) error = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1);
  FT_Stroker_Done(stroker);
  if (error) {
    FT_Done_Glyph(glyph);
    return error;
  }
  auto* stroked = reinterpret_cast<FT_BitmapGlyph>(glyph);
  FT_GlyphSlot slot = face->glyph;
  // The slot's own bitmap is saved before it is overwritten. From here the slot borrows the
  // stroked glyph's pixels, which live until fpFTStrokeDone.
  gStroke = {glyph, face, slot->bitmap, slot->bitmap_left, slot->bitmap_top};
  slot->bitmap = stroked->bitmap;
  slot->bitmap_left = stroked->left;
  slot->bitmap_top = stroked->top;
  return 0;
}

// Bottom row first, 255 where there is no ink.
void turnAndInvert(FT_Bitmap* bitmap) {
  // The pitch is negative for bitmaps stored bottom up, so its size alone gives the row length.
  // The loop test adds to top rather than subtracting from bottom, which keeps an empty bitmap
  // from wrapping around.
  const unsigned rowBytes = static_cast<unsigned>(std::abs(bitmap->pitch));
  for (unsigned top = 0, bottom = bitmap->rows; top + 1 < bottom; ++top, --bottom)
    std::swap_ranges(bitmap->buffer + top * rowBytes, bitmap->buffer + (top + 1) * rowBytes,
                     bitmap->buffer + (bottom - 1) * rowBytes);
  for (unsigned k = 0; k < rowBytes * bitmap->rows; ++k) bitmap->buffer[k] = static_cast<uint8_t>(255 - bitmap->buffer[k]);
}

}  // namespace

uint8_t* fpFTRenderGlyphIndex(FT_Face face, int glyph, int* width, int* rows, FTStroke stroke, int* blank) {
  *width = *rows = *blank = 0;
  // The slot must have its own bitmap back before FreeType loads into it; restoring after the load
  // would overwrite the new glyph's bitmap with the old one.
  fpFTStrokeDone();
  if (FT_Error error = FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
    return failed(glyph, error);
  FT_GlyphSlot slot = face->glyph;
  *blank = slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0;
  // Only outlines can be stroked; a glyph in another format is rendered plain even when a stroke
  // is asked for.
  FT_Error error = stroke.join != kFTFill && slot->format == FT_GLYPH_FORMAT_OUTLINE ? strokeSlot(face, stroke)
                                                                      : FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
  if (error) return failed(glyph, error);
  // Turning and inverting work on one byte a pixel, so other pixel modes are refused.
  if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return failed(glyph, FT_Err_Invalid_Pixel_Size);
  turnAndInvert(&slot->bitmap);
  *width = static_cast<int>(slot->bitmap.width);
  *rows = static_cast<int>(slot->bitmap.rows);
  return slot->bitmap.buffer;
}

// The slot gives the top edge above the origin: a top of 10 with 12 rows puts the bottom at -2.
void fpFTGlyphOrigin(FT_Face face, int* left, int* bottom) {
  *left = face->glyph->bitmap_left;
  *bottom = face->glyph->bitmap_top - static_cast<int>(face->glyph->bitmap.rows);
}

void fpFTStrokeDone() {
  if (!gStroke.glyph) return;
  FT_GlyphSlot slot = gStroke.face->glyph;
  // The slot is restored before the glyph is freed, so it never points at released pixels.
  slot->bitmap = gStroke.bitmap;
  slot->bitmap_left = gStroke.left;
  slot->bitmap_top = gStroke.top;
  FT_Done_Glyph(gStroke.glyph);
  gStroke = StrokeState{};
}

// The stroke state keeps a bare pointer to its face, so this has to run before that face is
// closed; a later fpFTStrokeDone would otherwise read a freed slot. A stroke held for another face
// stays.
void fpFTStrokeDoneFor(FT_Face face) {
  if (gStroke.face == face) fpFTStrokeDone();
}
