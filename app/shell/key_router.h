#pragma once
// The shortcut keys: one router that looks keys up in the accelerator table
// in force (1001 in normal use, 1002 while text is edited, 1003 and 999 for
// the page view's tools), made from the command rows' keys
// (shell/commands/command_rows.h), and gives the command to run. Keys are written as
// chords: "Ctrl+", "Alt+", "Shift+" in that order, then the key ("A", "F3",
// "Left", "+"); Shift is left out before a character it already makes.
#include <string>

constexpr int kAccelTemplate = 999;
constexpr int kAccelNormal = 1001;
constexpr int kAccelTextEdit = 1002;
constexpr int kAccelTool = 1003;

// The command table `tableId` gives `chord`; 0 when it gives none (also for
// a table that does not exist).
int accelCommand(int tableId, const std::string& chord);
// The command the page view gives `chord` when its tool does not take the
// key (the rows' viewKeys); 0 for none.
int viewKeyCommand(const std::string& chord);
// The chord to show after command's menu label: one that every table gives
// to that command alone (a key that means something else while text is
// edited stays out of the label, since the menu's own shortcuts act in every
// state); empty without one.
std::string menuShortcut(int command);

// The table in force is the main frame's: these do nothing (0) without it.
// Makes table `tableId` the one in force, returns the one before.
int setAccelerators(int tableId);
// The command of `chord` in the table in force, 0 for none.
int routeKey(const std::string& chord);
