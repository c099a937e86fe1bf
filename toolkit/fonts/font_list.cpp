// The document's font list and what its fonts own.
#include <initializer_list>

#include "core/document_record.h"
#include "fonts/cmap.h"
#include "fonts/font.h"

void fpDocAddFont(FPDoc* doc, FPFont* font) {
  font->next = doc->fonts;
  doc->fonts = font;
}

// Font programs, FreeType faces and substitute paths join what is freed
// here when the raw-font layer loads them.
void fpDocFreeFonts(FPDoc*, FPFont* fonts) {
  for (FPFont* font = fonts; font; font = font->next) {
    for (CMap** cmap : {&font->toUnicode, &font->saved.toUnicode, &font->encodingCMap, &font->ucs2}) {
      fpCMapFree(*cmap);
      *cmap = nullptr;
    }
  }
}
