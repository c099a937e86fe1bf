#include "doc/fonts/font_find_char.h"

#include <cstring>

#include "core/base/error_status.h"
#include "doc/fonts/doc_font_list.h"
#include "doc/fonts/system_font_dict.h"
#include "doc/model/document_access.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/font/font.h"
#include "core/objects/dict_find.h"
#include "fonts/list/named_fonts.h"
#include "fonts/list/system_fonts.h"
#include "fonts/match/named_cid_substitute.h"

namespace {

// What a search of one list found.
struct CharFont {
  FPFont* direct = nullptr;   // shows the character with its own code
  FPFont* changed = nullptr;  // the last one that shows it otherwise
};

// A font that can show the character, and whether with its own code.
bool shows(FPFont* candidate, int unicode, bool* direct) {
  int directFlag = 0;
  const bool can = candidate && fpFontEditAddChar(candidate, unicode, 0, &directFlag) == 0;
  *direct = directFlag != 0;
  trvClearError();
  return can;
}

CharFont searchList(FPDoc* doc, FontList* list, int32_t count, const char* wanted, bool installed, int unicode) {
  CharFont found;
  for (int32_t k = 0; list && k < count && !found.direct; ++k) {
    char key[kFontFamilyKeySize];
    if (!list[k].name || std::strcmp(fpFontFamilyKey(list[k].name, key), wanted) != 0) continue;
    FPFont* candidate = installed ? fpGetSystemFontListDict(list, k, doc, nullptr, nullptr, 0) : list[k].font;
    bool direct = false;
    if (!shows(candidate, unicode, &direct)) continue;
    (direct ? found.direct : found.changed) = candidate;
  }
  return found;
}

NamedFontWish wishOf(FPFont* font, const char* name) {
  return fpNamedFontWish(name, fpDictFindDict(font->dict, "FontDescriptor"), fpDictFindArray(font->dict, "Widths"));
}

// A font of the document of the wished family, weight and slant that shows
// the character with its own code, whatever its name's form (a bold face
// named "Family,Bold" for one named "Family-BoldMT"): the page's own bold
// or italic face before any installed one.
FPFont* sameFaceInDocument(FontList* list, int32_t count, const NamedFontWish& wish, int unicode) {
  for (int32_t k = 0; list && wish.family[0] && k < count; ++k) {
    FPFont* candidate = list[k].font;
    if (!list[k].name || !candidate) continue;
    const NamedFontWish other = wishOf(candidate, list[k].name);
    if (std::strcmp(other.family, wish.family) != 0 || other.bold != wish.bold || other.italic != wish.italic) continue;
    bool direct = false;
    if (shows(candidate, unicode, &direct) && direct) return candidate;
  }
  return nullptr;
}

// The installed font fontconfig prefers for the font's family, weight and
// slant among those that have the character (the family's own, what
// stands in for it, else the next that has it), made a font of the
// document.
FPFont* fittingInstalledFont(FPDoc* doc, const NamedFontWish& wish, int unicode, FontList* list, int32_t count) {
  const char* path = fpInstalledFontForChar(wish.family, wish.bold, wish.italic, wish.monospaced, unicode);
  for (int32_t k = 0; path && list && k < count; ++k) {
    if (!list[k].path || std::strcmp(list[k].path, path) != 0) continue;
    FPFont* candidate = fpGetSystemFontListDict(list, k, doc, nullptr, nullptr, 0);
    bool direct = false;
    return shows(candidate, unicode, &direct) ? candidate : nullptr;
  }
  return nullptr;
}

}  // namespace

FPFont* fpFontFindForChar(FPDoc* doc, FPFont* font, int unicode) {
  if (!doc || !font) return nullptr;
  char name[256];
  char wanted[kFontFamilyKeySize];
  fpFontGetName(font, name, sizeof name);
  fpFontFamilyKey(name, wanted);
  int32_t count = 0;
  FontList* documentFonts = fpDocGetFontList(doc, &count);
  const CharFont inDocument = searchList(doc, documentFonts, count, wanted, false, unicode);
  if (inDocument.direct) return inDocument.direct;
  const NamedFontWish wish = wishOf(font, name);
  if (FPFont* face = sameFaceInDocument(documentFonts, count, wish, unicode)) return face;
  // The installed fonts are listed on the first need of one.
  FontList* installedFonts = fpGetSystemFontList(doc, nullptr, &count);
  trvClearError();
  const CharFont installed = searchList(doc, installedFonts, count, wanted, true, unicode);
  if (installed.direct || installed.changed) return installed.direct ? installed.direct : installed.changed;
  if (inDocument.changed) return inDocument.changed;
  if (FPFont* fitting = fittingInstalledFont(doc, wish, unicode, installedFonts, count)) return fitting;
  trvClearError();
  FPFont* editFont = fpDocGetEditFont(doc);
  bool direct = false;
  return shows(editFont, unicode, &direct) ? editFont : nullptr;
}
