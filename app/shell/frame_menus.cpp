#include "shell/frame_menus.h"

#include <algorithm>
#include <string_view>

#include "shell/commands/command_rows.h"
#include "shell/key_router.h"

bool isMenuSeparator(const MenuEntry& entry) { return entry.command == 0 && entry.label.empty(); }

namespace {

// A separator at the end of `items`, unless they are empty or end in one.
void separate(std::vector<MenuEntry>& items) {
  if (!items.empty() && !isMenuSeparator(items.back())) items.push_back({});
}

// The submenu of `items` labelled `label`, made at their end when missing
// (after a separator when `separated`).
MenuEntry& submenu(std::vector<MenuEntry>& items, std::string_view label, bool separated) {
  const auto found = std::find_if(items.begin(), items.end(), [&](const MenuEntry& entry) {
    return entry.command == 0 && entry.label == label;
  });
  if (found != items.end()) return *found;
  if (separated) separate(items);
  return items.emplace_back(MenuEntry{0, std::string(label), {}});
}

// The items of the menu at `path` ("&Object/Ali&gn") of the menu bar
// `menus`, made where missing; a submenu made is separated from what
// stands before it when `separated`.
std::vector<MenuEntry>& menuAt(std::vector<MenuEntry>& menus, std::string_view path, bool separated) {
  std::vector<MenuEntry>* items = &menus;
  bool top = true;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    items = &submenu(*items, path.substr(0, slash), separated && !top).items;
    top = false;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return *items;
}

}  // namespace

std::vector<MenuEntry> frameMenus() {
  std::vector<MenuEntry> menus;
  for (const CommandRow& row : commandRows()) {
    if (!row.menu) continue;
    std::vector<MenuEntry>& items = menuAt(menus, row.menu, row.separatorBefore);
    if (!row.label) continue;
    if (row.separatorBefore) separate(items);
    items.push_back({row.id, row.label, {}});
  }
  return menus;
}

std::string menuItemText(const MenuEntry& entry) {
  const std::string shortcut = entry.command ? menuShortcut(entry.command) : std::string();
  return shortcut.empty() ? entry.label : entry.label + "\t" + shortcut;
}
