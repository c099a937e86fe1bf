#pragma once
// The main window's menus as data: each item a command and its label (the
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

constexpr int kCmdRemapCharacters = 449;
constexpr int kCmdRemapSelection = 456;
constexpr int kCmdUnlockObjects = 472;
constexpr int kCmdCharacterMap = 536;

// The Text menu's Size items, "&Other..." last: the first number is
// kSizeFirst's.
std::vector<std::string> sizeMenuLabels();

// The menus as the program carries them, before trimming.
std::vector<MenuEntry> frameMenuSource();
// Takes out what the program does not offer: Remap Characters and Remap
// Selection from Edit, the page view's Unlock command and Character Map
// from every menu; then in each top-level menu a separator that starts it
// or follows another.
void trimFrameMenus(std::vector<MenuEntry>& menus);
// The trimmed menus.
std::vector<MenuEntry> frameMenus();
// The label with its shortcut after a tab when it has one.
std::string menuItemText(const MenuEntry& entry);
