// Glyph bitmaps of FreeType faces for the renderer.
#include "fonts/raster/face_render.h"

#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "fonts/font/font_glyphs.h"

int fpFaceSetSize(FT_Face face, const FPMatrix* deviceMatrix) {
  // The em's larger side is the size FreeType scales to; the transform then
  // carries the rest, each of its entries at most 1.
  const float size = std::max(std::hypot(deviceMatrix->a, deviceMatrix->b), std::hypot(deviceMatrix->c, deviceMatrix->d));
  if (!(size > 0) || !std::isfinite(size))
    return trvSetError(kErrInvalidArgument, "Bad glyph size %g", static_cast<double>(size));
  const float matrix[4] = {deviceMatrix->a, deviceMatrix->b, deviceMatrix->c, deviceMatrix->d};
  return fpFTSetSize(face, size, 1.0f, matrix);
}

int fpFaceRenderGlyph(FPDoc* doc, FPFont* font, FT_Face face, int code, FaceGlyphBitmap* out, int stroke,
                      float strokeRadius) {
  *out = FaceGlyphBitmap{};
  int width = 0, rows = 0;
  const uint8_t* pixels = fpFTGlyphByCode(doc, font, face, code, &width, &rows, stroke, strokeRadius);
  if (!pixels || width <= 0 || rows <= 0) return 0;
  int left = 0, bottom = 0;
  fpFTGlyphOrigin(face, &left, &bottom);
  // FreeType's bottom row covers y from `bottom` to `bottom` + 1 above the
  // origin: the device row that ends there.
  *out = {pixels, width, rows, left, bottom + 1, static_cast<float>(face->glyph->advance.x) / 64};
  return 1;
}
