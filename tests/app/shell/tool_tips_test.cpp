// The command rows' tool tips against the tool bars and the menus: every
// button has a tip, every tip belongs to a button, and a tip taken from the
// menus is its command's menu label as the menu shows it, less its mnemonic
// and dots.
#include "shell/commands/command_rows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/commands/command_ids.h"
#include "shell/frame_menus.h"
#include "shell/tool_tables.h"

namespace {

std::set<int> toolBarCommands() {
  std::set<int> commands = {cmd::kObjectAttributes};
  for (const ToolRow& row : kMainToolTable)
    if (row.style != kToolSeparator) commands.insert(row.command);
  for (const ToolRow* row = kDrawingToolTable; row->command != 0; ++row) commands.insert(row->command);
  return commands;
}

// The command's label in the menus, without "&" and a closing "...".
std::string plainMenuLabel(const std::vector<MenuEntry>& menus, int command) {
  for (const MenuEntry& entry : menus) {
    if (entry.command == command && !entry.label.empty()) {
      std::string label;
      for (char c : entry.label)
        if (c != '&') label += c;
      if (label.size() > 3 && label.compare(label.size() - 3, 3, "...") == 0) label.resize(label.size() - 3);
      return label;
    }
    if (std::string found = plainMenuLabel(entry.items, command); !found.empty()) return found;
  }
  return "";
}

TEST(ToolTips, EveryToolBarButtonHasOneAndNoTipIsLeftOver) {
  const std::set<int> buttons = toolBarCommands();
  for (int command : buttons) {
    const char* tip = toolTipText(command);
    ASSERT_NE(tip, nullptr) << command;
    EXPECT_GT(std::string(tip).size(), 2u) << command;
  }
  for (const CommandRow& row : commandRows()) {
    EXPECT_TRUE(!(row.tip || row.art) || buttons.count(row.id)) << row.name << " is on no tool bar";
  }
  EXPECT_EQ(toolTipText(57600), nullptr) << "New is on no tool bar";
}

TEST(ToolTips, TipsWithoutTheirOwnTextAreTheMenuLabels) {
  const std::vector<MenuEntry> menus = frameMenus();
  for (int command : {1080, 1081, 1082, 1199, 1228, 1229, 1230, 1231, 1232}) {
    const std::string label = plainMenuLabel(menus, command);
    ASSERT_FALSE(label.empty()) << command << " has no menu item";
    EXPECT_EQ(toolTipText(command), label) << command;
  }
  EXPECT_STREQ(toolTipText(1071), "Zoom tool (Z)  Press Ctrl to zoom out");
  EXPECT_STREQ(toolTipText(57601), "Open (Ctrl+O)");
}

}  // namespace
