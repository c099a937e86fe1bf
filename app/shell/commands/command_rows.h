#pragma once
// The main window's commands, one row each: its number and name, where its
// menu item stands and what it reads, its keys, its prompt on the status
// bar, its tool-bar picture and tip, and its enabling rule. The window
// layer builds its menus, tool bars and key tables from these rows and
// gives each row one handler (wx/frame/frame_commands.cpp); a new command
// is one row here and its handler there.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "shell/commands/command_state.h"

struct CommandRow {
  int id;                         // command_ids.h
  const char* name;               // the command's name, as messages and tests give it
  const char* menu = nullptr;     // its menu's path ("&Object/Ali&gn"); null: no menu item
  const char* label = nullptr;    // the menu item's label, "&" before its mnemonic
  bool separatorBefore = false;   // a separator stands before the item
  // Key chords ("Ctrl+Shift+S": modifiers Ctrl, Alt, Shift in that order,
  // then the key), blank-separated. `keys` act in every state, the first
  // shows in the menu; `pageKeys` while no text is edited; `textKeys`
  // while text is edited; `viewKeys` reach the command through the page
  // view when its tool does not take the key.
  const char* keys = nullptr;
  const char* pageKeys = nullptr;
  const char* textKeys = nullptr;
  const char* viewKeys = nullptr;
  const char* prompt = nullptr;   // on the status bar while its item or button is pointed at
  const char* tip = nullptr;      // its button's tool tip; null: the label without "&" and dots
  const char* art = nullptr;      // its tool-bar picture (wx/frame/tool_art/NAME.svg); null: no button
  CommandRule rule = nullptr;
  int last = 0;                   // a row for numbers id to last (the Font items); 0: id alone
};

// Every command, menu items in their menus' order.
std::span<const CommandRow> commandRows();
// The row of command `id` (a row of numbers holds each of them); null when
// the program has no such command.
const CommandRow* findCommandRow(int id);

// The prompt of command `id`; empty without one.
std::string commandPrompt(int id);
// The tool tip of command `id`'s button; null for a command without one.
const char* toolTipText(int id);
// The Text menu's Size items, "&Other..." last: the first is kSizeFirst's.
std::vector<std::string> sizeMenuLabels();

// Calls `take` with each chord of the blank-separated `keys` (null: none).
void forEachChord(const char* keys, const std::function<void(const std::string& chord)>& take);
