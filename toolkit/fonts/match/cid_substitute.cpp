// Installed programs for non-embedded CID-keyed fonts, glyphs found through
// Unicode.
#include "fonts/match/cid_substitute.h"

#include <cstring>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "fonts/font/font_file.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/substitute_path.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

constexpr int32_t kCIDCount = 65536;
constexpr FT_ULong kFirstSurrogate = 0xD800;
constexpr FT_ULong kLastSurrogate = 0xDFFF;

// Each code below kCIDCount that the CMap maps, once: the CMap's own lookup
// then decides among entries that overlap.
std::vector<int32_t> mappedCodes(const CMap* cmap) {
  std::vector<bool> seen(kCIDCount);
  std::vector<int32_t> codes;
  for (int32_t k = 0; k < cmap->entryCount; ++k)
    for (int64_t code = cmap->entries[k].low; code <= cmap->entries[k].high && code < kCIDCount; ++code)
      if (!seen[code]) {
        seen[code] = true;
        codes.push_back(static_cast<int32_t>(code));
      }
  return codes;
}

// The first character of UTF-16 `units`, a surrogate pair joined.
FT_ULong characterOf(const char16_t* units) {
  if (units[0] >= 0xD800 && units[0] < 0xDC00 && units[1] >= 0xDC00 && units[1] < 0xE000)
    return 0x10000 + ((static_cast<FT_ULong>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
  return units[0];
}

// The CID of each of `codes` that `unicode` maps (codes taken to CIDs with
// `codesAreFonts`) takes the face's glyph of its first character; of several
// codes of one CID the first with a glyph.
void glyphsThroughCMap(FT_Face face, FPFont* font, CMap* unicode, const std::vector<int32_t>& codes,
                       bool codesAreFonts, uint16_t* glyphs) {
  for (int32_t code : codes) {
    const int cid = codesAreFonts ? fpFontCodeToCID(font, code) : code;
    char16_t units[kCMapMaxValues] = {};
    if (cid >= 0 && cid < kCIDCount && glyphs[cid] == 0 && fpCMapLookup(unicode, units, kCMapMaxValues, code) > 0)
      glyphs[cid] = static_cast<uint16_t>(FT_Get_Char_Index(face, characterOf(units)));
  }
}

// Each CID that is a Unicode scalar value takes the face's glyph of the
// character of that value.
void glyphsOfOwnValues(FT_Face face, uint16_t* glyphs) {
  FT_UInt glyph = 0;
  for (FT_ULong character = FT_Get_First_Char(face, &glyph); glyph != 0 && character < kCIDCount;
       character = FT_Get_Next_Char(face, character, &glyph))
    if (character < kFirstSurrogate || character > kLastSurrogate) glyphs[character] = static_cast<uint16_t>(glyph);
}

// Fills the font's CID-to-glyph map from the program's Unicode map
// (0 where it has no glyph): through `unicode`, or without it each CID's own
// value. False with error 4, or when FreeType cannot read the program, it
// has no Unicode character map, or `unicode` maps nothing (no error).
bool mapCIDs(FPFont* font, CMap* unicode, bool codesAreFonts, RawFont* raw) {
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(fpFTLibrary(), raw->programBytes, raw->programLength, 0, &face) != 0) return false;
  const bool hasUnicodeMap = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
  const std::vector<int32_t> codes = hasUnicodeMap && unicode ? mappedCodes(unicode) : std::vector<int32_t>();
  uint16_t* glyphs = nullptr;
  if (hasUnicodeMap && (!unicode || !codes.empty()))
    glyphs = static_cast<uint16_t*>(trvMalloc(sizeof(uint16_t) * kCIDCount, "CIDToGIDMap"));
  if (glyphs) {
    std::memset(glyphs, 0, sizeof(uint16_t) * kCIDCount);
    if (unicode)
      glyphsThroughCMap(face, font, unicode, codes, codesAreFonts, glyphs);
    else
      glyphsOfOwnValues(face, glyphs);
    fpFontFreeCidToGidMap(font);
    font->cidToGlyph = glyphs;
    font->cidToGlyphCount = kCIDCount;
  }
  FT_Done_Face(face);
  return glyphs != nullptr;
}

}  // namespace

FPDict* fpCIDFontDescendant(FPFont* font) {
  FPArray* descendants = fpDictFindArray(font->dict, "DescendantFonts");
  FPObj* first = descendants && descendants->count > 0 ? fpArrayGetObj(descendants, 0) : nullptr;
  return first && first->type == kObjDict ? first->v.dict : nullptr;
}

bool fpCIDFontCollection(FPFont* font, CIDCollection* out) {
  FPDict* descendant = fpCIDFontDescendant(font);
  FPDict* info = descendant ? fpDictFindDict(descendant, "CIDSystemInfo") : nullptr;
  const bool found = info && fpDictGetStringBuf(info, "Registry", out->registry, sizeof out->registry) >= 0 &&
                     fpDictGetStringBuf(info, "Ordering", out->ordering, sizeof out->ordering) >= 0;
  trvClearError();
  return found;
}

RawFont* fpFontLoadCIDSubstitute(FPDoc* doc, FPFont* font, const char* path, CMap* unicode, bool codesAreFonts) {
  uint32_t size = 0;
  const uint8_t* bytes = fpTTFileLoad(path, doc->mainChain, &size);
  RawFont* raw = bytes ? fpTTLoadProgramBytes(doc, bytes, size, nullptr) : nullptr;
  if (!raw) return nullptr;
  raw->kind = kRawFontCIDTrueType;
  if (!mapCIDs(font, unicode, codesAreFonts, raw) || fpFontSetSubstitutePath(doc, font, path) != 0) {
    fpFontFreeCidToGidMap(font);
    fpRawFontFree(raw);
    return nullptr;
  }
  return raw;
}
