// FreeType's check of a CFF subset against the whole program: each kept
// glyph, found by its name in both, has the same outline and advance.
#include <algorithm>
#include <memory>

#include "fonts/cff/cff_subset_internal.h"
#include "fonts/sfnt/ft_glue.h"

namespace {

struct FaceCloser {
  void operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }
};
using Face = std::unique_ptr<FT_FaceRec_, FaceCloser>;

Face openFace(const uint8_t* bytes, std::size_t size) {
  FT_Library library = fpFTLibrary();
  FT_Face face = nullptr;
  if (!library || FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(size), 0, &face) != 0) return nullptr;
  return Face(face);
}

// The glyph of `name` in `face`, unscaled and unhinted; false when the
// face has no such glyph or cannot load it.
bool loadGlyph(FT_Face face, const std::string& name) {
  const FT_UInt glyph = name == ".notdef" ? 0 : FT_Get_Name_Index(face, const_cast<FT_String*>(name.c_str()));
  return (glyph != 0 || name == ".notdef") && FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0;
}

bool sameOutline(const FT_GlyphSlot a, const FT_GlyphSlot b) {
  const FT_Outline& x = a->outline;
  const FT_Outline& y = b->outline;
  if (a->metrics.horiAdvance != b->metrics.horiAdvance || x.n_points != y.n_points || x.n_contours != y.n_contours)
    return false;
  const auto points = static_cast<std::size_t>(x.n_points);
  const auto contours = static_cast<std::size_t>(x.n_contours);
  return std::equal(x.points, x.points + points, y.points,
                    [](const FT_Vector& p, const FT_Vector& q) { return p.x == q.x && p.y == q.y; }) &&
         std::equal(x.tags, x.tags + points, y.tags) && std::equal(x.contours, x.contours + contours, y.contours);
}

}  // namespace

bool cffSubsetMatches(const uint8_t* whole, uint32_t wholeSize, const std::string& subset,
                      const std::vector<std::string>& names) {
  const Face wholeFace = openFace(whole, wholeSize);
  const Face subsetFace = openFace(reinterpret_cast<const uint8_t*>(subset.data()), subset.size());
  if (!wholeFace || !subsetFace || subsetFace->num_glyphs > static_cast<FT_Long>(names.size())) return false;
  for (const std::string& name : names) {
    if (!loadGlyph(wholeFace.get(), name) || !loadGlyph(subsetFace.get(), name) ||
        !sameOutline(wholeFace->glyph, subsetFace->glyph))
      return false;
  }
  return true;
}
