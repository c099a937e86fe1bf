#include "doc/write/font_subset.h"

#include <algorithm>
#include <functional>
#include <new>
#include <vector>

#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"
#include "fonts/font/standard_widths.h"

namespace {

// One font shown on an edited page: a standard font with built-in metrics,
// or a font that editing embedded (/OffDisc).
struct SubSetFontUse {
  FPFont* font;
  int32_t standardFont;

  bool operator<(const SubSetFontUse& other) const { return std::less<FPFont*>()(font, other.font); }
  bool operator==(const SubSetFontUse& other) const { return font == other.font; }
};

// Takes off the mark an intermediate save left; true when it was there.
bool takeEditedMark(FPPage* page) {
  if (!fpDictFind(page->dict, "EditedPage", kObjInt)) return false;
  fpDictRemoveKey(page->dict, fpNameFind("EditedPage"));
  return true;
}

bool isStandard(const FPFont* font) {
  return (font->kind & kFontBuiltInMetrics) && font->rawFont &&
         (font->rawFont->kind == kRawFontType1 || font->rawFont->kind == kRawFontCFF);
}

void subsetGatherPageFonts(FPPage* page, std::vector<SubSetFontUse>& uses) {
  FPFont* last = nullptr;
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisText) continue;
    FPFont* font = fpVisText(node)->font;
    if (!font || !font->dict || font == last) continue;
    if (fpDictFind(font->dict, "OffDisc", kObjInt)) {
      uses.push_back({font, 0});
    } else if (isStandard(font)) {
      uses.push_back({font, 1});
    } else {
      continue;
    }
    last = font;
  }
}

std::vector<SubSetFontUse> subsetGatherFonts(FPDoc* doc) {
  std::vector<SubSetFontUse> uses;
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    FPPage* page = fpDocPeekPage(doc, i);
    if (!page) continue;
    const bool marked = takeEditedMark(page);
    if (marked || fpPageIsModified(page)) subsetGatherPageFonts(page, uses);
  }
  std::sort(uses.begin(), uses.end());
  uses.erase(std::unique(uses.begin(), uses.end()), uses.end());
  return uses;
}

bool hasWidthsArray(FPFont* font) {
  return fpDictFindArray(font->dict, "Widths") != nullptr;
}

}  // namespace

int fpDocSubsetFonts(FPDoc* doc) {
  try {
    for (const SubSetFontUse& use : subsetGatherFonts(doc)) {
      // Fonts that editing embedded whole (/OffDisc) are written whole:
      // trimming them needs a TrueType subset writer, which does not exist
      // yet. The whole program is valid output, only larger.
      if (!use.standardFont || !hasWidthsArray(use.font)) continue;
      if (int rc = fpFontCompleteWidths(use.font)) return rc;
    }
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "%s", "fpDocSubsetFonts");
  }
  return 0;
}
