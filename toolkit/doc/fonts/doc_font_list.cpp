// Building and extending the document's font list.
#include "doc/fonts/doc_font_list.h"

#include <cstdio>
#include <initializer_list>
#include <cstdlib>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "doc/page/page_resources.h"
#include "fonts/font/font.h"

namespace {

// The list being filled: at most `capacity` entries.
struct ListFill {
  FPDoc* doc;
  FontList* entries;
  int32_t count;
  int32_t capacity;
};

int reportPage(int32_t pageNumber) {
  ProgBar* bar = nullptr;
  fpGetProgress(&bar, nullptr, nullptr);
  if (pageNumber == 0) return trvProgressMessage(bar, 0, "%s", "") ? trvGetError() : 0;
  return trvProgressMessage(bar, 0, "Loading fonts from page %d", pageNumber) ? trvGetError() : 0;
}

// BaseFont, else Name; null with neither.
FPName* listName(FPDict* fontDict) {
  for (const char* key : {"BaseFont", "Name"}) {
    FPObj* value = fpDictFind(fontDict, key);
    if (value && value->type == kObjName) return value->v.name;
  }
  return nullptr;
}

int addCode(FPDoc* doc, FontList* entry, int code) {
  if (!entry->usedCodes && !(entry->usedCodes = fpDictCreate(doc))) return trvGetError();
  char key[16];
  std::snprintf(key, sizeof key, "%x", code);
  FPName* name = fpNameIntern(key);
  FPObj* value = name ? fpObjInt(code) : nullptr;
  if (!value) return trvGetError();
  FPObj copy = *value;
  return fpDictPut(entry->usedCodes, name, &copy);
}

int addCodes(FPDoc* doc, FontList* entry, const VisText* text) {
  for (int32_t k = 0; text && text->glyphs && k < text->glyphs->count; ++k)
    if (int rc = addCode(doc, entry, text->glyphs->entries[k].code)) return rc;
  return 0;
}

// Adds the font of `fontDict` under `name` (its BaseFont, else Name) unless
// the list holds this dictionary already; a text node's codes go into the
// entry's used codes. A font that cannot be loaded gives its error. The
// dictionary alone decides: loading a font without a name gives it one
// ("UnnamedFont_1"), and the font would otherwise be listed again under it.
int addFont(ListFill* fill, FPName* name, FPDict* fontDict, const VisText* text) {
  FPFont* font = fpFontLoad(fill->doc, fontDict);
  if (!font) return trvGetError();
  FontList* entry = nullptr;
  for (int32_t k = 0; k < fill->count && !entry; ++k)
    if (fill->entries[k].fontDict == fontDict) entry = &fill->entries[k];
  if (!entry) {
    if (fill->count == fill->capacity) return 0;
    entry = &fill->entries[fill->count++];
    entry->name = name ? name->text : "";
    entry->fontDict = fontDict;
    entry->font = font;
  }
  return addCodes(fill->doc, entry, text);
}

int countFont(const char*, FPObj* value, void* user) {
  if (value->type == kObjDict) ++*static_cast<int32_t*>(user);
  return 0;
}

// Fonts that cannot be loaded are left out: the others are still listed.
int fillFont(const char*, FPObj* value, void* user) {
  if (value->type != kObjDict) return 0;
  auto* fill = static_cast<ListFill*>(user);
  if (addFont(fill, listName(value->v.dict), value->v.dict, nullptr) == kErrOutOfMemory) return 1;
  trvClearError();
  return 0;
}

// Runs `visit` over every page's font resources; pages that cannot be had
// are passed over. 0, or the walk's or the progress bar's error.
int forEachPageFont(FPDoc* doc, FPDictVisit visit, void* user, bool report) {
  for (int32_t index = 0; index < doc->pageCount; ++index) {
    if (report)
      if (int rc = reportPage(index + 1)) return rc;
    FPPage* page = fpDocGetPage(doc, index);
    if (!page) {
      trvClearError();
      continue;
    }
    const int rc = fpResourcesForEachFont(page->resources, visit, user);
    fpPageRelease(page);
    if (rc) return rc;
  }
  return 0;
}

// The list, or null with the error status cleared when no page holds a
// font (pages and fonts passed over leave no error behind).
FontList* build(FPDoc* doc, int32_t* count) {
  int32_t fonts = 0;
  if (forEachPageFont(doc, countFont, &fonts, true) != 0) return nullptr;
  FontList* list = fonts ? fpFontListCreate(fonts + 1) : nullptr;
  if (!list) {
    if (fonts == 0) trvClearError();
    return nullptr;
  }
  ListFill fill{doc, list, 0, fonts + 1};
  const int rc = forEachPageFont(doc, fillFont, &fill, false);
  if (rc != 0 || fill.count == 0) {
    fpFontListFree(list, 0);
    if (rc == 0) trvClearError();
    return nullptr;
  }
  fpFontListSort(list, fill.count);
  *count = fill.count;
  return list;
}

int32_t distinctFonts(VisObj* first) {
  int32_t fonts = 0;
  FPFont* last = nullptr;
  for (VisObj* node = first; node; node = node->next) {
    if (node->kind != kVisText) continue;
    FPFont* font = fpVisText(node)->font;
    if (font && font != last && !fpFontIsControl(font)) ++fonts;
    last = font;
  }
  return fonts;
}

}  // namespace

FontList* fpDocGetFontList(FPDoc* doc, int32_t* count) {
  if (!doc->fontList) {
    int32_t built = 0;
    doc->fontList = build(doc, &built);
    doc->fontListCount = doc->fontList ? built : 0;
    reportPage(0);
  }
  *count = doc->fontListCount;
  return doc->fontList;
}

int fpDocAddDisplayListFonts(FPDoc* doc, VisObj* first) {
  const int32_t added = distinctFonts(first);
  if (added == 0) return 0;
  const int32_t capacity = doc->fontListCount + added + 1;
  FontList* list = fpFontListCreate(capacity);
  if (!list) return trvGetError();
  for (int32_t k = 0; k < doc->fontListCount; ++k) list[k] = doc->fontList[k];
  ListFill fill{doc, list, doc->fontListCount, capacity};
  FPFont* last = nullptr;
  for (VisObj* node = first; node; node = node->next) {
    if (node->kind != kVisText) continue;
    VisText* text = fpVisText(node);
    FPFont* font = text->font;
    if (font && font != last && !fpFontIsControl(font) && font->dict)
      if (int rc = addFont(&fill, listName(font->dict), font->dict, text)) {
        std::free(list);
        return rc;
      }
    last = font;
  }
  std::free(doc->fontList);
  doc->fontList = fill.count ? list : nullptr;
  doc->fontListCount = fill.count;
  if (!fill.count) std::free(list);
  return 0;
}
