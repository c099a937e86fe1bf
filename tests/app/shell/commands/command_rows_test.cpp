// The command rows as one table: each command once, with its rule; its
// keys well formed and never given to two commands in one state; every
// button of the tool tables and every item of the view's context menu a
// command of the table.
#include "shell/commands/command_rows.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "shell/commands/command_ids.h"
#include "shell/key_router.h"
#include "shell/tool_tables.h"
#include "view/view_context_menu.h"

namespace {

TEST(CommandRows, EachCommandOnceWithItsRuleAndName) {
  std::set<int> ids;
  std::set<std::string> names;
  for (const CommandRow& row : commandRows()) {
    ASSERT_NE(row.name, nullptr) << row.id;
    EXPECT_NE(row.rule, nullptr) << row.name;
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
    for (int id = row.id; id <= (row.last ? row.last : row.id); ++id) {
      EXPECT_TRUE(ids.insert(id).second) << id << " in two rows";
      EXPECT_EQ(findCommandRow(id), &row) << id;
    }
    EXPECT_FALSE(row.label && !row.menu) << row.name << ": a label without a menu";
    EXPECT_FALSE(row.menu && !row.label && !row.last) << row.name << ": a menu item without a label";
  }
  EXPECT_EQ(findCommandRow(cmd::kRemapCharacters), nullptr);
}

// A chord: "Ctrl+", "Alt+", "Shift+" in that order, then one key.
bool wellFormed(const std::string& chord) {
  std::string rest = chord;
  for (const char* modifier : {"Ctrl+", "Alt+", "Shift+"}) {
    const std::string prefix = modifier;
    if (rest.size() > prefix.size() && rest.compare(0, prefix.size(), prefix) == 0) rest.erase(0, prefix.size());
  }
  static const std::set<std::string> named = {"Left", "Right", "Up",  "Down", "Home", "End",
                                              "PgUp", "PgDn",  "Del", "F1",   "F2"};
  if (rest.size() == 1) return rest[0] > ' ' && rest[0] < 127 && !(rest[0] >= 'a' && rest[0] <= 'z');
  if (named.count(rest)) return true;
  return rest[0] == 'F' && rest.size() <= 3 && std::stoi(rest.substr(1)) >= 1 && std::stoi(rest.substr(1)) <= 24;
}

// Each chord's commands in the states where it acts: every state's keys,
// then the page's (outside text editing), the text's and the view's own.
TEST(CommandRows, KeysWellFormedAndEachGivenOnceAState) {
  std::map<std::string, int> everywhere, page, text, view;
  const auto add = [](std::map<std::string, int>& keys, const CommandRow& row, const char* chords) {
    forEachChord(chords, [&](const std::string& chord) {
      EXPECT_TRUE(wellFormed(chord)) << row.name << ": " << chord;
      const auto [at, added] = keys.emplace(chord, row.id);
      EXPECT_TRUE(added) << chord << " is " << at->second << " and " << row.name;
    });
  };
  for (const CommandRow& row : commandRows()) {
    add(everywhere, row, row.keys);
    add(page, row, row.pageKeys);
    add(text, row, row.textKeys);
    add(view, row, row.viewKeys);
  }
  for (const auto& [chord, id] : everywhere) {
    EXPECT_FALSE(page.count(chord)) << chord << " already acts everywhere";
    EXPECT_FALSE(text.count(chord)) << chord << " already acts everywhere";
    EXPECT_FALSE(view.count(chord)) << chord << " goes to the frame first";
  }
  for (const auto& [chord, id] : page) EXPECT_FALSE(view.count(chord)) << chord << " goes to the frame first";
  EXPECT_EQ(viewKeyCommand("Right"), cmd::kNextPage);
  EXPECT_EQ(viewKeyCommand("Left"), cmd::kPreviousPage);
  EXPECT_EQ(viewKeyCommand("Home"), cmd::kFirstPage);
  EXPECT_EQ(viewKeyCommand("Ctrl+PgDn"), cmd::kNextPage);
  EXPECT_EQ(viewKeyCommand("PgDn"), cmd::kPageDown);
  EXPECT_EQ(viewKeyCommand("Ctrl+S"), 0);
}

// Every button but the colour button, whose picture shows the colours.
TEST(CommandRows, EveryToolBarButtonIsACommandWithItsPicture) {
  for (const ToolRow& row : kMainToolTable) {
    if (row.style == kToolSeparator) continue;
    const CommandRow* command = findCommandRow(row.command);
    ASSERT_NE(command, nullptr) << row.command;
    EXPECT_EQ(command->art == nullptr, row.command == cmd::kObjectAttributes) << command->name;
  }
  for (const ToolRow* row = kDrawingToolTable; row->command != 0; ++row) {
    const CommandRow* command = findCommandRow(row->command);
    ASSERT_NE(command, nullptr) << row->command;
    EXPECT_NE(command->art, nullptr) << command->name;
  }
  EXPECT_NE(findCommandRow(cmd::kObjectAttributes), nullptr) << "the colour button";
}

// The items of the view's context menus: a command of the table, or one of
// the items the view runs itself.
TEST(CommandRows, ContextMenuItemsAreCommands) {
  const std::set<int> own = {5, 7, 17, 19, 23};
  for (int item = 1; item <= 26; ++item) {
    if (item == 8 || item == 9) continue;  // no such items
    const int command = contextMenuCommand(item);
    if (own.count(item)) {
      EXPECT_EQ(command, 0) << item;
      continue;
    }
    EXPECT_NE(findCommandRow(command), nullptr) << "item " << item << ": command " << command;
  }
}

}  // namespace
