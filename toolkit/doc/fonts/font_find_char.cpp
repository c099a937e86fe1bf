#include "doc/fonts/font_find_char.h"

#include <cstring>

#include "core/base/error_status.h"
#include "doc/fonts/doc_font_list.h"
#include "doc/fonts/system_font_dict.h"
#include "doc/model/document_access.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/font/font.h"
#include "fonts/list/system_fonts.h"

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
  FontList* installedFonts = fpSystemFontListPeek(&count);
  const CharFont installed = searchList(doc, installedFonts, count, wanted, true, unicode);
  if (installed.direct || installed.changed) return installed.direct ? installed.direct : installed.changed;
  if (inDocument.changed) return inDocument.changed;
  FPFont* editFont = fpDocGetEditFont(doc);
  bool direct = false;
  return shows(editFont, unicode, &direct) ? editFont : nullptr;
}
