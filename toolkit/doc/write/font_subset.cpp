// The font step of a full save: the fonts edited pages show, standard
// fonts given every width, fonts embedded whole by editing trimmed.
#include "doc/write/font_subset.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <unordered_set>
#include <vector>

#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "doc/model/object_reach_internal.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"
#include "doc/write/font_subset_uses_internal.h"
#include "doc/write/font_trim_backup_internal.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"
#include "fonts/font/standard_widths.h"

namespace {

// One font shown on an edited page: a standard font with built-in metrics,
// or a font that editing embedded (/OffDisc).
struct SubSetFontUse {
  FPFont* font;
  int32_t page;
  int32_t standardFont;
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

void subsetGatherPageFonts(FPPage* page, int32_t index, std::vector<SubSetFontUse>& uses) {
  FPFont* last = nullptr;
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisText) continue;
    FPFont* font = fpVisText(node)->font;
    if (!font || !font->dict || font == last) continue;
    if (fpDictFind(font->dict, "OffDisc", kObjInt)) {
      uses.push_back({font, index, 0});
    } else if (isStandard(font)) {
      uses.push_back({font, index, 1});
    } else {
      continue;
    }
    last = font;
  }
}

// The uses of the edited pages, those of one font together.
std::vector<SubSetFontUse> subsetGatherFonts(FPDoc* doc) {
  std::vector<SubSetFontUse> uses;
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    FPPage* page = fpDocPeekPage(doc, i);
    if (!page) continue;
    const bool marked = takeEditedMark(page);
    if (marked || fpPageIsEdited(page)) subsetGatherPageFonts(page, i, uses);
  }
  std::stable_sort(uses.begin(), uses.end(), [](const SubSetFontUse& a, const SubSetFontUse& b) {
    return std::less<FPFont*>()(a.font, b.font);
  });
  return uses;
}

// One record per font, with the pages it was found on.
SubSetFontData* makeRecords(FPDoc* doc, const std::vector<SubSetFontUse>& uses, int32_t* count) {
  SubSetFontData* records = fpSubSetFontDataCreate(doc->pageCount, static_cast<int32_t>(uses.size()));
  if (!records) return nullptr;
  *count = 0;
  for (std::size_t k = 0; k < uses.size(); ++k) {
    if (k == 0 || uses[k].font != uses[k - 1].font) {
      records[*count].font = uses[k].font;
      records[*count].standardFont = uses[k].standardFont;
      ++*count;
    }
    records[*count - 1].pages[uses[k].page] = 1;
  }
  return records;
}

struct RecordsFree {
  int32_t allocated;
  void operator()(SubSetFontData* records) const { fpSubSetFontDataFree(allocated, records); }
};

bool hasWidthsArray(FPFont* font) { return fpDictFindArray(font->dict, "Widths") != nullptr; }

// Trims one font when all its uses are known: its codes are those of the
// pages where editing showed it and of every page whose resources name it.
// The font as it was goes to `backup` first.
int subsetEditedFont(FPDoc* doc, SubSetFontData* record, const std::map<FPObjKey, SubsetFontUses>& uses,
                     FontTrimBackup* backup) {
  auto found = uses.find(record->font->dict->ownKey);
  if (found == uses.end() || !found->second.known) return 0;
  std::vector<int32_t> pages = found->second.pages;
  for (int32_t i = 0; i < doc->pageCount; ++i)
    if (record->pages[i]) pages.push_back(i);
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  std::vector<uint16_t> codes;
  bool overflow = false;
  if (!subsetGatherCodes(doc, record->font, pages, kSubsetMaxChars, &codes, &overflow)) return 0;
  record->overflow = overflow ? 1 : 0;
  if (overflow || codes.empty()) return 0;
  std::copy(codes.begin(), codes.end(), record->characters);
  record->characterCount = static_cast<int32_t>(codes.size());
  if (backup && !backup->Keep(record->font)) return 0;
  return fpFontSubsetAndReplace(doc, record);
}

// The programs trimmed fonts replaced go, unless something kept reaches them.
int subsetDropFontFile(FPDoc* doc, const SubSetFontData* records, int32_t count) {
  std::vector<FPObjKey> replaced;
  for (int32_t k = 0; k < count; ++k) {
    for (FPObjKey key : {records[k].replacedProgram, records[k].replacedMap})
      if (key) replaced.push_back(key);
  }
  if (replaced.empty()) return 0;
  ObjectReach reach(doc);
  reach.addTrailer();
  if (int rc = reach.run()) return rc;
  if (reach.cutShort()) return 0;
  for (FPObjKey key : replaced)
    if (!reach.reached().count(key)) fpDocMarkObjWritten(doc, key);
  return 0;
}

int subsetEditedFonts(FPDoc* doc, SubSetFontData* records, int32_t count, FontTrimBackup* backup) {
  std::unordered_set<FPObjKey> fonts;
  for (int32_t k = 0; k < count; ++k)
    if (!records[k].standardFont && records[k].font->dict->ownKey) fonts.insert(records[k].font->dict->ownKey);
  if (fonts.empty()) return 0;
  std::map<FPObjKey, SubsetFontUses> uses;
  if (int rc = subsetFindUses(doc, fonts, &uses)) return rc;
  for (int32_t k = 0; k < count; ++k) {
    if (records[k].standardFont) continue;
    if (int rc = subsetEditedFont(doc, &records[k], uses, backup)) return rc;
  }
  return subsetDropFontFile(doc, records, count);
}

}  // namespace

int fpDocSubsetFonts(FPDoc* doc, FontTrimBackup* backup) {
  try {
    const std::vector<SubSetFontUse> uses = subsetGatherFonts(doc);
    if (uses.empty()) return 0;
    int32_t count = 0;
    std::unique_ptr<SubSetFontData, RecordsFree> records(makeRecords(doc, uses, &count),
                                                         RecordsFree{static_cast<int32_t>(uses.size())});
    if (!records) return trvGetError();
    int rc = 0;
    for (int32_t k = 0; rc == 0 && k < count; ++k)
      if (records.get()[k].standardFont && hasWidthsArray(records.get()[k].font))
        rc = fpFontCompleteWidths(records.get()[k].font);
    return rc ? rc : subsetEditedFonts(doc, records.get(), count, backup);
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "%s", "fpDocSubsetFonts");
  }
}
