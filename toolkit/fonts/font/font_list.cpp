// The document's font list and what its fonts own.
#include <initializer_list>
#include <set>

#include "core/objects/document_record.h"
#include "fonts/cmap/cmap.h"
#include "fonts/cmap/cmap_shelf_internal.h"
#include "fonts/font/font.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/font/raw_font.h"
#include "fonts/raster/unifont.h"

void fpDocAddFont(FPDoc* doc, FPFont* font) {
  font->next = doc->fonts;
  doc->fonts = font;
}

// Faces are closed before the raw fonts go: a face reads its program's bytes.
// Each raw font is freed once however many fonts share it; the fallback
// font's belongs to the engine.
void fpDocFreeFonts(FPDoc* doc, FPFont* fonts) {
  std::set<RawFont*> programs;
  const UniFont* fallback = fpUniFontRecord();
  for (FPFont* font = fonts; font; font = font->next) {
    fpFTCloseFace(static_cast<FT_Face>(font->face));
    font->face = nullptr;
    if (font->rawFont && !(fallback && fallback->raw == font->rawFont)) programs.insert(font->rawFont);
    font->rawFont = nullptr;
  }
  for (RawFont* raw : programs) fpRawFontFree(raw);
  for (FPFont* font = fonts; font; font = font->next) {
    for (CMap** cmap : {&font->toUnicode, &font->saved.toUnicode, &font->encodingCMap, &font->ucs2}) {
      fpCMapFree(*cmap);
      *cmap = nullptr;
    }
  }
  fpCMapShelfFree(doc);
}
