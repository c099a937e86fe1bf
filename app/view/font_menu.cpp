/*
 * Builds the font choices for the Text menu and for the combo box from the document's fonts and
 * the installed ones. Menu items, separators included, take command numbers in order, while the
 * combo box gets bare strings. For a font chosen elsewhere, addFontMenuItem moves or inserts an
 * item, using a counter that nextFontMenuCommand can supply. A list that cannot be had adds
 * nothing, and its error is cleared.
 */
#include "view/font_menu.h"

#include <algorithm>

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
    // The last number is still handed out, so 10000 to 11000 makes room for 1001 items.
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
    // Only neighbours are compared, which finds repeats because equal names stand together in a
    // sorted list.
    if (!name || (last && std::string(name) == last)) continue;
    if (!menu.Add(name)) break;
    last = name;
    ++added;
  }
  // Fonts on either side are enough for a separator.
  if (added + installedCount >= 1) menu.Add("");
  for (int32_t i = 0; installed && i < installedCount; ++i) {
    const char* name = fpFontListGetName(installed, i);
    // A missing name is passed over; only running out of numbers ends the loop.
    if (name && !menu.Add(name)) break;
  }
  return menu.Take();
}

int nextFontMenuCommand(const std::vector<FontMenuItem>& items) {
  int next = kFirstFontCommand;
  // The highest number has to be searched for, since items moved to the top break the order:
  // 10003, 10000 gives 10004.
  for (const FontMenuItem& item : items) next = std::max(next, item.command + 1);
  return next;
}

bool addFontMenuItem(std::vector<FontMenuItem>* items, const std::string& name, int* next) {
  if (name.empty()) return false;
  auto found = std::find_if(items->begin(), items->end(), [&](const FontMenuItem& item) { return item.name == name; });
  if (found != items->end()) {
    // Moves the found item to the front and shifts those before it down by one: A, B, C with C
    // found becomes C, A, B. Nothing is inserted, so found still marks the old place, and an item
    // already on top gives false.
    std::rotate(items->begin(), found, found + 1);
    return found != items->begin();
  }
  if (*next > kLastFontCommand) return false;
  items->insert(items->begin(), {(*next)++, name});
  return true;
}

int checkedFontMenuItem(const std::vector<FontMenuItem>& items, const std::string* name) {
  // An empty name would otherwise match a separator.
  if (!name || name->empty()) return -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].name == *name) return static_cast<int>(i);
  return -1;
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
  // A count is used only together with its list.
  if ((docFonts ? docCount : 0) + (installed ? installedCount : 0) > 0) entries.emplace_back(kFontListSeparator);
  add(installed, installedCount);
  if (anyAtEnd) entries.push_back(anyText);
  return entries;
}
