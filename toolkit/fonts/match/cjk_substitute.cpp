// Installed substitutes for non-embedded Chinese, Japanese and Korean fonts.
#include "fonts/match/cjk_substitute.h"

#include <cstdio>
#include <cstring>

#include "core/base/error_status.h"
#include "fonts/cmap/cmap.h"
#include "fonts/cmap/cmap_shelf_internal.h"
#include "fonts/list/language_fonts.h"
#include "fonts/match/cid_substitute.h"

const char* fpCJKOrderingLanguage(const char* ordering) {
  static constexpr const char* kLanguages[][2] = {
      {"Japan1", "ja"}, {"GB1", "zh-cn"}, {"CNS1", "zh-tw"}, {"Korea1", "ko"}};
  for (const auto& [name, language] : kLanguages)
    if (ordering && std::strcmp(ordering, name) == 0) return language;
  return nullptr;
}

RawFont* fpFontLoadCJKSubstitute(FPDoc* doc, FPFont* font) {
  CIDCollection collection = {};
  if (!(font->kind & kFontCIDKeyed) || !fpCIDFontCollection(font, &collection)) return nullptr;
  // An ordering outside the table gives a null language, which the lookup answers with null, so
  // one check covers both cases.
  const char* path = fpInstalledFontForLanguage(fpCJKOrderingLanguage(collection.ordering));
  if (!path) return nullptr;
  // Two texts of 99 characters, a hyphen, "-UCS2" and the terminator take 205 of the 208 bytes.
  char name[2 * kCIDSystemInfoTextSize + 8];
  std::snprintf(name, sizeof name, "%s-%s-UCS2", collection.registry, collection.ordering);
  CMap* ucs2 = fpCMapShelfFile(doc, name);
  if (!ucs2) {
    // A CMap that cannot be had counts as no substitute, not as an error.
    trvClearError();
    return nullptr;
  }
  // False because this CMap is keyed by CID. It is needed only while the glyph map is filled, so
  // it is freed whether or not the load succeeds.
  RawFont* raw = fpFontLoadCIDSubstitute(doc, font, path, ucs2, false);
  fpCMapFree(ucs2);
  if (raw) raw->substitute = 1;
  return raw;
}
