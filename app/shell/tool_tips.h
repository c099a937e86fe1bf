#pragma once
// The tool tips of the tool bars' buttons, one row per command. Where the
// string table gives a command no tip, the tip is the command's menu label
// without its mnemonic, shortcut and dots.

struct ToolTipRow {
  int command;
  const char* tip;
};

extern const ToolTipRow kToolTips[];
extern const int kToolTipCount;

// The tip of `command`; null when it has none.
const char* toolTipText(int command);
