#pragma once
// The Text menu's Font submenu without a window: the fonts of the document
// (each name once where the sorted list repeats it), a separator, then the
// installed fonts, numbered from 10000 on.
#include <string>
#include <vector>

#include "core/objects/document_record.h"

constexpr int kFirstFontCommand = 10000;
constexpr int kLastFontCommand = 11000;

// One item of the submenu; an empty name is a separator (it takes a number too).
struct FontMenuItem {
  int command;
  std::string name;
};

// The items for `doc` (none without one). The installed fonts are listed
// when `withInstalledFonts`; numbers stop at kLastFontCommand (the commands
// after it belong to other menus), so later fonts are left out. Reports
// "Loading document fonts...." and "Loading system fonts...." on the status bar.
std::vector<FontMenuItem> fontMenuItems(FPDoc* doc, bool withInstalledFonts);

// The number the next item added takes: one past the highest of `items`
// (kFirstFontCommand for none).
int nextFontMenuCommand(const std::vector<FontMenuItem>& items);
// A font chosen elsewhere (the format bar) goes to the top of the submenu:
// the first item of that name moves there with its own number; a name not
// listed is put there with `*next`, which counts on (nothing once the
// numbers ran out). False when nothing changed.
bool addFontMenuItem(std::vector<FontMenuItem>* items, const std::string& name, int* next);
// The item the Font submenu checks for `name`: the first of that name;
// -1 for none (no name, or none listed).
int checkedFontMenuItem(const std::vector<FontMenuItem>& items, const std::string* name);

// The line between the document's fonts and the installed ones in the
// font lists: 71 hyphens.
extern const char* const kFontListSeparator;

// The font combo box's entries (CFontComboBox::FillFonts): `anyText`
// first (last with `anyAtEnd`), the document's font names in its list's
// order (repeats kept), the separator when either list holds a font, the
// installed fonts.
std::vector<std::string> fontComboEntries(FPDoc* doc, const std::string& anyText, bool anyAtEnd);
