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

namespace {

// The face's transform with its translation set to `shift` (26.6 pixels)
// while a glyph is drawn, and put back afterwards.
class ShiftScope {
 public:
  ShiftScope(FT_Face face, const FPPoint* shift) : face_(face) {
    if (!shift) return;
    FT_Get_Transform(face_, &matrix_, &old_);
    FT_Vector moved = {std::lround(double{shift->x} * 64), std::lround(double{shift->y} * 64)};
    FT_Set_Transform(face_, &matrix_, &moved);
    set_ = true;
  }
  ~ShiftScope() {
    if (set_) FT_Set_Transform(face_, &matrix_, &old_);
  }
  ShiftScope(const ShiftScope&) = delete;
  ShiftScope& operator=(const ShiftScope&) = delete;

 private:
  FT_Face face_;
  FT_Matrix matrix_ = {};
  FT_Vector old_ = {};
  bool set_ = false;
};

}  // namespace

int fpFaceRenderGlyph(FPDoc* doc, FPFont* font, FT_Face face, int code, FaceGlyphBitmap* out, FTStroke stroke,
                      const FPPoint* shift) {
  *out = FaceGlyphBitmap{};
  int width = 0, rows = 0;
  const ShiftScope moved(face, shift);
  const uint8_t* pixels = fpFTGlyphByCode(doc, font, face, code, &width, &rows, stroke);
  if (!pixels || width <= 0 || rows <= 0) return 0;
  int left = 0, bottom = 0;
  fpFTGlyphOrigin(face, &left, &bottom);
  // FreeType's bottom row covers y from `bottom` to `bottom` + 1 above the
  // origin: the device row that ends there.
  *out = {pixels, width, rows, left, bottom + 1, static_cast<float>(face->glyph->advance.x) / 64};
  return 1;
}
