/*
 * Gives a font an installed TrueType file as its program, found either by family key in the system
 * font list or through a wish built from the name, descriptor and widths. Both entry points end in
 * loadInstalledFont, which shares a program already read from the same path or reads the file,
 * then records the path and last of all replaces the raw font. That recorded path is what lets
 * programOf find the program again for the next font.
 */
#include "fonts/edit/best_guess_font.h"

#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "fonts/font/font_raw.h"
#include "fonts/font/substitute_path.h"
#include "fonts/list/font_list.h"
#include "fonts/list/named_fonts.h"
#include "fonts/match/named_cid_substitute.h"
#include "core/objects/dict_find.h"
#include "fonts/list/system_fonts.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

// The first installed TrueType font whose family key holds `name`'s; null
// when none.
const FontList* installedFor(FPDoc* doc, const char* name) {
  int32_t count = 0;
  const FontList* list = fpGetSystemFontList(doc, nullptr, &count);
  char wanted[kFontFamilyKeySize];
  // An empty key would be found inside every family key, so it has to end the search here.
  if (!list || !*fpFontFamilyKey(name, wanted)) return nullptr;
  for (int32_t k = 0; k < count; ++k) {
    char key[kFontFamilyKeySize];
    if (list[k].format == kInstalledTrueType && std::strstr(fpFontFamilyKey(list[k].name, key), wanted)) return &list[k];
  }
  return nullptr;
}

// The program another font of the document already draws from `path`: a
// document naming one missing font many times reads the file once.
RawFont* programOf(FPDoc* doc, const char* path) {
  for (FPFont* other = doc->fonts; other; other = other->next)
    if (other->substitutePath && other->rawFont && other->rawFont->kind == kRawFontTrueType &&
        std::strcmp(other->substitutePath, path) == 0)
      return other->rawFont;
  return nullptr;
}

RawFont* readProgram(FPDoc* doc, const char* path, const char* name) {
  uint32_t size = 0;
  const uint8_t* bytes = fpTTFileLoad(path, doc->mainChain, &size);
  return bytes ? fpTTLoadProgramBytes(doc, bytes, size, name) : nullptr;
}

// The installed program at `path` as the font's raw font, the file its
// substitute path.
RawFont* loadInstalledFont(FPDoc* doc, FPFont* font, const char* path, const char* name) {
  RawFont* shared = programOf(doc, path);
  RawFont* raw = shared ? shared : readProgram(doc, path, name);
  if (!raw) {
    // A more exact error from the loader is kept; this one fills in when the loader failed without
    // setting any.
    if (!trvGetError()) trvSetError(kErrParsing, "Cannot parse font file '%s'", path);
    return nullptr;
  }
  // The path is recorded before the old program is released, so a failure leaves the font's raw
  // font as it was. Just a program read here is freed, since a shared one still belongs to another
  // font.
  if (fpFontSetSubstitutePath(doc, font, path) != 0) {
    if (!shared) fpRawFontFree(raw);
    return nullptr;
  }
  // programOf may have found this very font; releasing its program then would destroy the one
  // about to be kept.
  if (font->rawFont && font->rawFont != raw) fpFontReleaseRawFont(doc, doc->fonts, font);
  font->rawFont = raw;
  return raw;
}

}  // namespace

RawFont* loadBestGuessFont(FPDoc* doc, FPFont* font, const char* name) {
  if (!name) return nullptr;
  const FontList* installed = installedFor(doc, name);
  return installed ? loadInstalledFont(doc, font, installed->path, name) : nullptr;
}

RawFont* loadMatchedInstalledFont(FPDoc* doc, FPFont* font, const char* name) {
  if (!name) return nullptr;
  const NamedFontWish wish =
      fpNamedFontWish(name, fpDictFindDict(font->dict, "FontDescriptor"), fpDictFindArray(font->dict, "Widths"));
  const char* path = fpInstalledFontForFamily(wish.family, wish.bold, wish.italic, wish.monospaced);
  return path ? loadInstalledFont(doc, font, path, name) : nullptr;
}
