#pragma once
// The main window's menus as data, built from the command rows
// (shell/commands/command_rows.h): each item a command and its label (the
// shortcut is added from the key router, key_router.h), a separator, or a
// submenu. The window layer builds its menu bar from frameMenus().
#include <string>
#include <vector>

struct MenuEntry {
  int command = 0;               // 0 for a separator or a submenu
  std::string label;             // empty for a separator
  std::vector<MenuEntry> items;  // a menu's or submenu's items
};

bool isMenuSeparator(const MenuEntry& entry);

// The menus, in the rows' order: a menu or submenu stands where its first
// row does; a row's separator shows only between two items, so that no
// menu starts with one or shows two in a row.
std::vector<MenuEntry> frameMenus();
// The label with its shortcut after a tab when it has one.
std::string menuItemText(const MenuEntry& entry);
