#include "view/font_menu.h"

#include "core/base/error_status.h"
#include "doc/fonts/doc_font_list.h"
#include "fonts/list/font_list.h"
#include "fonts/list/system_fonts.h"
#include "shell/frame_slot.h"
#include "shell/string_table.h"

namespace {

class FontMenuBuilder {
 public:
  bool Add(const std::string& name) {
    if (next_ > kLastFontCommand) return false;
    items_.push_back({next_++, name});
    return true;
  }
  std::vector<FontMenuItem> Take() { return std::move(items_); }

 private:
  int next_ = kFirstFontCommand;
  std::vector<FontMenuItem> items_;
};

}  // namespace

std::vector<FontMenuItem> fontMenuItems(FPDoc* doc, bool withInstalledFonts) {
  if (!doc) return {};
  setStatusTextId(kStrLoadingDocumentFonts);
  int32_t docCount = 0;
  const FontList* docFonts = fpDocGetFontList(doc, &docCount);
  int32_t installedCount = 0;
  const FontList* installed = nullptr;
  if (withInstalledFonts) {
    setStatusTextId(kStrLoadingSystemFonts);
    installed = fpGetSystemFontList(doc, nullptr, &installedCount);
  }
  trvClearError();  // a list that cannot be had leaves its part of the menu empty
  FontMenuBuilder menu;
  const char* last = nullptr;
  int added = 0;
  for (int32_t i = 0; docFonts && i < docCount; ++i) {
    const char* name = fpFontListGetName(docFonts, i);
    if (!name || (last && std::string(name) == last)) continue;
    if (!menu.Add(name)) break;
    last = name;
    ++added;
  }
  if (added + installedCount >= 1) menu.Add("");
  for (int32_t i = 0; installed && i < installedCount; ++i) {
    const char* name = fpFontListGetName(installed, i);
    if (name && !menu.Add(name)) break;
  }
  return menu.Take();
}

const char* const kFontListSeparator = "-----------------------------------------------------------------------";

std::vector<std::string> fontComboEntries(FPDoc* doc, const std::string& anyText, bool anyAtEnd) {
  std::vector<std::string> entries;
  if (!anyAtEnd) entries.push_back(anyText);
  int32_t docCount = 0, installedCount = 0;
  const FontList* docFonts = doc ? fpDocGetFontList(doc, &docCount) : nullptr;
  const FontList* installed = doc ? fpGetSystemFontList(doc, nullptr, &installedCount) : nullptr;
  trvClearError();
  const auto add = [&entries](const FontList* list, int32_t count) {
    for (int32_t i = 0; list && i < count; ++i)
      if (const char* name = fpFontListGetName(list, i)) entries.emplace_back(name);
  };
  add(docFonts, docCount);
  if ((docFonts ? docCount : 0) + (installed ? installedCount : 0) > 0) entries.emplace_back(kFontListSeparator);
  add(installed, installedCount);
  if (anyAtEnd) entries.push_back(anyText);
  return entries;
}
