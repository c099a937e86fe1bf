// The document's font list and what its fonts own.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <initializer_list>
#include <set>

#include "core/objects/document_record.h"
#include "fonts/cmap/cmap.h"
#include "fonts/cmap/cmap_shelf_internal.h"
#include "fonts/font/font.h"
#include "fonts/font/font_file.h"
#include "fonts/font/substitute_path.h"
#include "fonts/list/font_list.h"
#include "fonts/list/system_fonts.h"
#include "fonts/match/font_dir.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/font/raw_font.h"
#include "fonts/raster/unifont.h"

std::size_t fpFontMemoSlot(const FPDict* dict) {
  // Dictionaries lie at least 16 bytes apart.
  return (reinterpret_cast<uintptr_t>(dict) >> 4) & (kFontMemoSlots - 1);
}

void fpDocForgetFontMemo(FPDoc* doc) { std::fill(std::begin(doc->fontMemo), std::end(doc->fontMemo), nullptr); }

void fpDocAddFont(FPDoc* doc, FPFont* font) {
  font->next = doc->fonts;
  doc->fonts = font;
  fpDocForgetFontMemo(doc);
}

// Faces are closed before the raw fonts go: a face reads its program's bytes.
// Each raw font is freed once however many fonts, built-in substitute
// entries or the document's fallback share it; the fallback font's belongs
// to the engine.
void fpDocFreeFonts(FPDoc* doc, FPFont* fonts) {
  std::set<RawFont*> programs = {doc->fallbackSystemFont};
  for (int32_t k = 0; doc->builtInFonts && k < doc->builtInFonts->count; ++k)
    programs.insert(doc->builtInFonts->entries[k].rawFont);
  const UniFont* fallback = fpUniFontRecord();
  auto release = [&](FPFont* font) {
    fpFTCloseFace(static_cast<FT_Face>(font->face));
    font->face = nullptr;
    if (font->rawFont && !(fallback && fallback->raw == font->rawFont)) programs.insert(font->rawFont);
    font->rawFont = nullptr;
    fpFontFreeCidToGidMap(font);
    fpFontDropSubstitutePath(doc, font);
  };
  for (FPFont* font = fonts; font; font = font->next) release(font);
  // The editing engine's control font is no member of the list, yet a
  // paint of its characters gives it a program like any font's.
  if (doc->controlFont) release(doc->controlFont);
  programs.erase(nullptr);
  for (RawFont* raw : programs) fpRawFontFree(raw);
  doc->fallbackSystemFont = nullptr;
  std::free(doc->fallbackSystemPath);
  doc->fallbackSystemPath = nullptr;
  fpFreeBuiltInFonts(doc);
  fpDocFreeFontList(doc);
  fpSystemFontListReset(doc);
  for (FPFont* font = fonts; font; font = font->next) {
    for (CMap** cmap : {&font->toUnicode, &font->saved.toUnicode, &font->encodingCMap, &font->ucs2}) {
      fpCMapFree(*cmap);
      *cmap = nullptr;
    }
  }
  fpCMapShelfFree(doc);
}
