// The check a subset passes before it replaces its source: FreeType reads
// it, and every use finds through the subset's character map a glyph drawn
// exactly as the source's glyph of that use.
#include <new>
#include <vector>

#include "core/base/error_status.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/sfnt/tt_subset.h"

namespace {

// A face over program bytes; closed with the check.
class Face {
 public:
  ~Face() {
    fpFTCloseFace(face_);
    fpFTDone(own_);
  }
  int open(const RawFont* raw) {
    FT_Library library = fpFTLibrary();
    if (!library) library = own_ = fpFTInit();
    return library ? fpFTOpenFace(library, raw, 0, &face_) : trvGetError();
  }
  FT_Face get() const { return face_; }

 private:
  FT_Library own_ = nullptr;
  FT_Face face_ = nullptr;
};

int failed(const char* what, uint32_t key) {
  return trvSetError(kErrParsing, "Subset check failed: %s (character %u)", what, key);
}

// A glyph as FreeType draws it unscaled and unhinted: its advance, its
// points with their on-curve bits, and its contour ends. Empty when the
// glyph cannot be loaded as an outline.
std::vector<FT_Pos> drawnGlyph(FT_Face face, int32_t glyph) {
  if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return {};
  const FT_Outline& outline = face->glyph->outline;
  std::vector<FT_Pos> drawn = {face->glyph->metrics.horiAdvance, outline.n_points, outline.n_contours};
  for (int k = 0; k < outline.n_points; ++k) {
    drawn.push_back(outline.points[k].x);
    drawn.push_back(outline.points[k].y);
    drawn.push_back(outline.tags[k] & 1);
  }
  for (int k = 0; k < outline.n_contours; ++k) drawn.push_back(outline.contours[k]);
  return drawn;
}

}  // namespace

int ttSubsetCheck(const RawFont* source, const RawFont* copy, const uint8_t* bytes, uint32_t size,
                  const SubsetUse* uses, int32_t count) {
  RawFont program = {};
  program.kind = kRawFontTrueType;
  program.programBytes = bytes;
  program.programLength = size;
  Face subset, whole;
  if (int rc = subset.open(&program)) return rc;
  if (int rc = whole.open(source)) return rc;
  FT_Face face = subset.get();
  if (face->num_glyphs != copy->tt.glyphCount) return failed("glyph count", 0);
  if (!face->charmap || face->charmap->encoding != FT_ENCODING_UNICODE) return failed("no Unicode map", 0);
  try {
    for (int32_t k = 0; k < count; ++k) {
      const SubsetUse& use = uses[k];
      const int32_t wanted =
          use.key < static_cast<uint32_t>(copy->tt.codeTableSize) ? copy->tt.codeTable[use.key] : -1;
      const auto mapped = static_cast<int32_t>(FT_Get_Char_Index(face, use.key));
      if (wanted < 0 || mapped != wanted) return failed("character map", use.key);
      const std::vector<FT_Pos> drawn = drawnGlyph(face, mapped);
      if (drawn.empty() || drawn != drawnGlyph(whole.get(), use.sourceGlyph)) return failed("outline", use.key);
    }
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "%s", "ttSubsetCheck");
  }
  return 0;
}
