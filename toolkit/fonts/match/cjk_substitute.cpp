// Installed substitutes for non-embedded Chinese, Japanese and Korean fonts.
#include "fonts/match/cjk_substitute.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "fonts/cmap/cmap.h"
#include "fonts/cmap/cmap_load_internal.h"
#include "fonts/cmap/cmap_shelf_internal.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/substitute_path.h"
#include "fonts/list/language_fonts.h"
#include "fonts/list/name_fonts.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

constexpr int kSystemInfoTextSize = 100;
constexpr int32_t kCIDCount = 65536;

struct Collection {
  char registry[kSystemInfoTextSize];
  char ordering[kSystemInfoTextSize];
};

// The CIDSystemInfo of the Type 0 font's first descendant.
bool collectionOf(FPFont* font, Collection* out) {
  FPObj* first = fpArrayGetObj(fpDictFindArray(font->dict, "DescendantFonts"), 0);
  FPDict* info = first && first->type == kObjDict ? fpDictFindDict(first->v.dict, "CIDSystemInfo") : nullptr;
  const bool found = info && fpDictGetStringBuf(info, "Registry", out->registry, sizeof out->registry) >= 0 &&
                     fpDictGetStringBuf(info, "Ordering", out->ordering, sizeof out->ordering) >= 0;
  trvClearError();
  return found;
}

// Each CID the UCS2 CMap maps, once: the CMap's own lookup then decides
// among entries that overlap.
std::vector<int32_t> mappedCIDs(const CMap* ucs2) {
  std::vector<bool> seen(kCIDCount);
  std::vector<int32_t> cids;
  for (int32_t k = 0; k < ucs2->entryCount; ++k)
    for (int64_t cid = ucs2->entries[k].low; cid <= ucs2->entries[k].high && cid < kCIDCount; ++cid)
      if (!seen[cid]) {
        seen[cid] = true;
        cids.push_back(static_cast<int32_t>(cid));
      }
  return cids;
}

// The first character of UTF-16 `units`, a surrogate pair joined.
FT_ULong characterOf(const char16_t* units) {
  if (units[0] >= 0xD800 && units[0] < 0xDC00 && units[1] >= 0xDC00 && units[1] < 0xE000)
    return 0x10000 + ((static_cast<FT_ULong>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
  return units[0];
}

// The character of each CID the font shows: through the collection's UCS2
// CMap or an Identity font's ToUnicode CMap, else (null) the CID itself.
FT_ULong characterOfCID(CMap* ucs2, int32_t cid) {
  if (!ucs2) return static_cast<FT_ULong>(cid);
  char16_t unicode[kCMapMaxValues] = {};
  return fpCMapLookup(ucs2, unicode, kCMapMaxValues, cid) > 0 ? characterOf(unicode) : 0;
}

std::vector<int32_t> shownCIDs(const CMap* ucs2) {
  if (ucs2) return mappedCIDs(ucs2);
  std::vector<int32_t> cids(kCIDCount - 1);
  for (int32_t cid = 1; cid < kCIDCount; ++cid) cids[cid - 1] = cid;
  return cids;
}

// Fills the raw font's CID-to-glyph map: CID, Unicode value, the program's
// glyph for it (0 where it has none). False with error 4, or when FreeType
// cannot read the program or it has no Unicode character map (no error).
bool mapCIDs(CMap* ucs2, RawFont* raw) {
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(fpFTLibrary(), raw->programBytes, raw->programLength, 0, &face) != 0) return false;
  const std::vector<int32_t> cids = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0 ? shownCIDs(ucs2)
                                                                                     : std::vector<int32_t>();
  auto* glyphs = !cids.empty() ? static_cast<uint16_t*>(trvMalloc(sizeof(uint16_t) * kCIDCount, "CIDToGIDMap")) : nullptr;
  if (glyphs) {
    std::memset(glyphs, 0, sizeof(uint16_t) * kCIDCount);
    for (int32_t cid : cids)
      if (const FT_ULong character = characterOfCID(ucs2, cid))
        glyphs[cid] = static_cast<uint16_t>(FT_Get_Char_Index(face, character));
    raw->tt.cidToGlyph = glyphs;
    raw->tt.cidToGlyphCount = kCIDCount;
  }
  FT_Done_Face(face);
  return glyphs != nullptr;
}

RawFont* readProgram(FPDoc* doc, const char* path, CMap* ucs2) {
  uint32_t size = 0;
  const uint8_t* bytes = fpFontFileLoad(path, doc->mainChain, &size);
  RawFont* raw = bytes ? fpTTLoadProgramBytes(doc, bytes, size, nullptr) : nullptr;
  if (!raw) return nullptr;
  raw->kind = kRawFontCIDTrueType;
  raw->substitute = 1;
  if (mapCIDs(ucs2, raw)) return raw;
  fpRawFontFree(raw);
  return nullptr;
}

// The installed program at `path` as the font's substitute, its CIDs
// mapped through `ucs2` (null: the CIDs are the characters).
RawFont* installedSubstitute(FPDoc* doc, FPFont* font, const char* path, CMap* ucs2) {
  RawFont* raw = readProgram(doc, path, ucs2);
  if (raw && fpFontSetSubstitutePath(doc, font, path) != 0) {
    fpRawFontFree(raw);
    return nullptr;
  }
  return raw;
}

}  // namespace

const char* fpCJKOrderingLanguage(const char* ordering) {
  static constexpr const char* kLanguages[][2] = {
      {"Japan1", "ja"}, {"GB1", "zh-cn"}, {"CNS1", "zh-tw"}, {"Korea1", "ko"}};
  for (const auto& [name, language] : kLanguages)
    if (ordering && std::strcmp(ordering, name) == 0) return language;
  return nullptr;
}

RawFont* fpFontLoadCJKSubstitute(FPDoc* doc, FPFont* font) {
  Collection collection = {};
  if (!(font->kind & kFontCIDKeyed) || !collectionOf(font, &collection)) return nullptr;
  if (std::strcmp(collection.ordering, "Identity") == 0) {
    // Only a ToUnicode CMap tells what an Identity font's codes stand for;
    // without one, like the system, each CID is shown as a character. The
    // installed font matched for the font's name shows them.
    FPName* baseFont = fpDictFindName(font->dict, "BaseFont");
    const char* path = baseFont ? fpInstalledFontForName(baseFont->text) : nullptr;
    if (!path) return nullptr;
    // Read here: a Type 0 font's record gets its own only after loading.
    CMap* toUnicode = fpFontHasIdentityEncoding(font) ? fpFontReadToUnicode(font->dict, doc) : nullptr;
    trvClearError();
    RawFont* raw = installedSubstitute(doc, font, path, toUnicode);
    fpCMapFree(toUnicode);
    // Drawn as the system draws the name: each glyph at its character's
    // start, as for a simple TrueType font matched the same way.
    if (raw) raw->substitute = 0;
    return raw;
  }
  const char* path = fpInstalledFontForLanguage(fpCJKOrderingLanguage(collection.ordering));
  if (!path) return nullptr;
  char name[2 * kSystemInfoTextSize + 8];
  std::snprintf(name, sizeof name, "%s-%s-UCS2", collection.registry, collection.ordering);
  CMap* ucs2 = fpCMapShelfFile(doc, name);
  if (!ucs2) {
    trvClearError();
    return nullptr;
  }
  RawFont* raw = installedSubstitute(doc, font, path, ucs2);
  fpCMapFree(ucs2);
  return raw;
}
