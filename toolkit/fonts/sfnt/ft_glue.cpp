// FreeType's library handle and memory faces.
#include "fonts/sfnt/ft_glue.h"

#include <cmath>

#include "core/base/error_status.h"
#include "core/base/trace.h"

namespace {

bool isTrueType(uint8_t kind) { return kind == kRawFontTrueType || kind == kRawFontCIDTrueType; }

// The TrueType choice: the first (3,1); else the last platform 0; else the
// last (3,0) (never over a platform-0 one); else the first (1,0).
FT_CharMap trueTypeCharmap(FT_Face face) {
  // Charmaps (1,0), (3,0), (0,3) in that order move the choice at each step and end at (0,3). With
  // (0,3) ahead of (3,0) the choice stays at (0,3), because chosenUnicode blocks the symbol map.
  FT_CharMap chosen = nullptr;
  for (int k = 0; k < face->num_charmaps; ++k) {
    FT_CharMap map = face->charmaps[k];
    if (map->platform_id == 3 && map->encoding_id == 1) return map;
    bool chosenUnicode = chosen && chosen->platform_id == 0;
    if (map->platform_id == 0)
      chosen = map;
    else if (map->platform_id == 3 && map->encoding_id == 0 && !chosenUnicode)
      chosen = map;
    else if (map->platform_id == 1 && map->encoding_id == 0 && !chosen)
      chosen = map;
  }
  return chosen;
}

// Type 1 and CFF: the first charmap of a usable encoding.
FT_CharMap programCharmap(FT_Face face, int hasToUnicode) {
  for (int k = 0; k < face->num_charmaps; ++k) {
    FT_Encoding encoding = face->charmaps[k]->encoding;
    if ((encoding == FT_ENCODING_UNICODE && !hasToUnicode) || encoding == FT_ENCODING_ADOBE_CUSTOM ||
        encoding == FT_ENCODING_ADOBE_STANDARD || encoding == FT_ENCODING_ADOBE_EXPERT ||
        encoding == FT_ENCODING_ADOBE_LATIN_1)
      return face->charmaps[k];
  }
  return nullptr;
}

FT_CharMap chooseCharmap(FT_Face face, uint8_t kind, int hasToUnicode) {
  // TrueType kinds go first, so even a sole charmap must be one of the listed pairs. For the other
  // kinds a sole charmap is taken whatever its encoding. Null leaves FreeType's own selection in
  // place.
  if (isTrueType(kind)) return trueTypeCharmap(face);
  if (face->num_charmaps == 1) return face->charmaps[0];
  if (kind == kRawFontType1 || kind == kRawFontCFF) return programCharmap(face, hasToUnicode);
  return nullptr;
}

// 16.16 fixed point, rounded to the nearest step: 1.0 gives 65536 and -0.5 gives -32768.
FT_Long fixed16(double value) { return static_cast<FT_Long>(std::lround(value * 65536.0)); }

}  // namespace

FT_Library fpFTInit() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    trvSetError(kErrOutOfMemory, "FreeType");
    return nullptr;
  }
  return library;
}

void fpFTDone(FT_Library library) {
  if (library) FT_Done_FreeType(library);
}

int fpFTOpenFace(FT_Library library, const RawFont* raw, int hasToUnicode, FT_Face* face) {
  if (int rc = fpFTOpenProgram(library, raw, face)) return rc;
  return fpFTChooseCharmap(face, raw->kind, hasToUnicode);
}

int fpFTOpenProgram(FT_Library library, const RawFont* raw, FT_Face* face) {
  *face = nullptr;
  if (!raw || !raw->programBytes || raw->programLength == 0) return trvSetError(kErrDoesNotExist, "Font has no program");
  FT_Face opened = nullptr;
  FT_Error error = FT_New_Memory_Face(library, raw->programBytes, static_cast<FT_Long>(raw->programLength), 0, &opened);
  if (error == FT_Err_Unknown_File_Format) {
    trvTrace("UNKNOWN FILE FORMAT\n");
    return trvSetError(kErrParsing, "Unknown font file format");
  }
  if (error != 0) return trvSetError(kErrParsing, "FreeType cannot open the font (%d)", error);
  *face = opened;
  return 0;
}

int fpFTChooseCharmap(FT_Face* face, uint8_t kind, int hasToUnicode) {
  FT_Face opened = *face;
  // FreeType itself selects a Unicode charmap when it opens a face that has one, so a single
  // charmap already selected needs no choice. A face without charmaps gets null from chooseCharmap
  // and still returns 0.
  if (!opened->charmap || opened->num_charmaps > 1) {
    FT_CharMap chosen = chooseCharmap(opened, kind, hasToUnicode);
    if (chosen && FT_Set_Charmap(opened, chosen) != 0) {
      FT_Done_Face(opened);
      *face = nullptr;
      return trvSetError(kErrTypeCheck, "FreeType refused the charmap");
    }
  }
  return 0;
}

void fpFTCloseFace(FT_Face face) {
  if (!face) return;
  // Must come first: ending the stroked rendering puts back the face's own glyph slot, which is
  // gone once the face is closed.
  fpFTStrokeDoneFor(face);
  FT_Done_Face(face);
}

int fpFTFaceIsUnicode(FT_Face face) { return face && face->charmap && face->charmap->encoding == FT_ENCODING_UNICODE; }

int fpFTFaceIsAdobe(FT_Face face) {
  if (!face || !face->charmap) return 0;
  FT_Encoding encoding = face->charmap->encoding;
  return encoding == FT_ENCODING_ADOBE_CUSTOM || encoding == FT_ENCODING_ADOBE_STANDARD;
}

int fpFTSetSize(FT_Face face, float size, float scale, const float matrix[4]) {
  // The form !(x > 0) refuses NaN too, and the product test catches two finite factors that
  // together overflow a float.
  if (!(size > 0) || !(scale > 0) || !std::isfinite(size * scale))
    return trvSetError(kErrInvalidArgument, "Bad glyph size %g", static_cast<double>(size));
  // Counted in 1/64 units: size 12 at scale 2 gives 1536. A product below 1/128 rounds to 0 and is
  // refused by the next test.
  double height = std::lround(static_cast<double>(size) * scale * 64.0);
  if (height < 1 || height > 0x7FFFFFFF) return trvSetError(kErrOutOfRange, "FreeType refused the size (%g)", height);
  if (FT_Error error = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(height), 0, 0))
    return trvSetError(kErrOutOfRange, "FreeType refused the size (%d)", error);
  // The character size already carries `size`, so it is divided out of the matrix: [12 0 4 12] at
  // size 12 becomes xx = yy = 65536 and xy = 21845. `scale` stays in the character size alone.
  FT_Matrix transform = {fixed16(matrix[0] / size), fixed16(matrix[2] / size), fixed16(matrix[1] / size),
                         fixed16(matrix[3] / size)};
  FT_Set_Transform(face, &transform, nullptr);
  return 0;
}

int fpCFFGlyphIndexByName(FT_Face face, const char* name) {
  // 0 is also the index of the .notdef glyph, so a caller cannot tell that name from an absent
  // one.
  if (!face || !name || !FT_HAS_GLYPH_NAMES(face)) return 0;
  return static_cast<int>(FT_Get_Name_Index(face, name));
}
