// The main window's rules without a window: the tool tables and the tool
// chosen for a mouse mode, the zoom buttons, the shortcut tables and their
// router, the menus as trimmed, the command table and the frame's plain
// entry points with and without a frame.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "shell/app_profile.h"
#include "shell/bar_state.h"
#include "shell/commands/command_ids.h"
#include "shell/frame_command_table.h"
#include "shell/frame_menus.h"
#include "shell/frame_slot.h"
#include "shell/key_router.h"
#include "shell/progress_callbacks.h"
#include "shell/string_table.h"
#include "shell/tool_tables.h"

namespace {

// Records what the plain entry points ask of the frame.
class RecordingFrame : public FrameServices {
 public:
  RecordingFrame() { setMainFrame(this); }
  ~RecordingFrame() override {
    setAccelerators(kAccelNormal);
    setMainFrame(nullptr);
  }
  void UpdateNavigationBar() override { calls.push_back("navigation"); }
  void CheckZoomButton(int kind) override { calls.push_back("zoom button " + std::to_string(kind)); }
  void UpdateZoomCombo() override { calls.push_back("zoom box"); }
  void SetToolForMode(int mode) override { calls.push_back("tool " + std::to_string(toolCommandForMode(mode))); }
  void ResetSearch() override { calls.push_back("reset search"); }
  void ClearHighlightRect() override { calls.push_back("clear highlight"); }
  std::vector<std::string> calls;
};

TEST(ToolTables, ToolForEachMouseMode) {
  struct Case {
    int mode;
    int command;
  };
  // The Article tool's button is hidden, its mode still finds it; no row
  // carries mode 11, and -1 is no mode at all.
  const Case cases[] = {{0, 1070}, {1, 1071},  {6, 1072},  {19, 1073}, {2, 1074}, {3, 1075}, {4, 1076},
                        {5, 1077}, {9, 1079},  {10, 1080}, {8, 1081},  {7, 1082}, {11, 0},   {-1, 0},
                        {13, 0},   {100, 0}};
  for (const Case& c : cases) EXPECT_EQ(toolCommandForMode(c.mode), c.command) << "mode " << c.mode;
}

TEST(ToolTables, ModeOfEachToolAndDrawingTool) {
  for (const ToolRow& row : kMainToolTable) {
    if (row.mouseMode < 0) continue;
    EXPECT_EQ(toolModeForCommand(row.command), row.mouseMode) << row.command;
  }
  const int modes[][2] = {{cmd::kToolHand, 0}, {cmd::kToolZoom, 1},  {cmd::kToolCrop, 6},      {cmd::kToolNote, 19},
                          {cmd::kToolArticle, 2}, {cmd::kToolTableBox, 3}, {cmd::kToolLink, 4}, {cmd::kToolImageBox, 5},
                          {cmd::kToolSelection, 9}, {cmd::kToolRotate, 10}, {cmd::kToolText, 8}, {cmd::kToolConnect, 7},
                          {cmd::kToolNone, -1}, {cmd::kOpen, -1}};
  for (const auto& row : modes) EXPECT_EQ(toolModeForCommand(row[0]), row[1]) << row[0];
  EXPECT_EQ(toolModeForCommand(1078), -1);
  EXPECT_EQ(toolModeForCommand(57601), -1);
  EXPECT_EQ(drawingToolMode(1228), 13);
  EXPECT_EQ(drawingToolMode(1232), 17);
  EXPECT_EQ(drawingToolMode(cmd::kDrawPen), 17);
  EXPECT_EQ(drawingToolMode(1070), -1);
  EXPECT_EQ(kDrawingToolTable[kDrawingToolCount].command, 0);
}

TEST(ToolTables, SeparatorsAndCheckGroupAsTheBarShowsThem) {
  std::vector<int> separators;
  for (int i = 0; i < kMainToolCount; ++i) {
    if (kMainToolTable[i].style == kToolSeparator) {
      separators.push_back(i);
      EXPECT_EQ(kMainToolTable[i].image, 12);
    }
  }
  EXPECT_EQ(separators, (std::vector<int>{3, 7, 20}));
  EXPECT_EQ(zoomButtonForKind(0), kCmdActualSize);
  EXPECT_EQ(zoomButtonForKind(1), kCmdFitInWindow);
  EXPECT_EQ(zoomButtonForKind(2), kCmdFitWidth);
  EXPECT_EQ(zoomButtonForKind(3), 0);
  EXPECT_EQ(zoomButtonForKind(7), 0);
}

TEST(KeyRouter, TablesGiveEachKeyItsCommand) {
  struct Case {
    int table;
    const char* chord;
    int command;
  };
  const Case cases[] = {
      {kAccelNormal, "H", 1070},        {kAccelNormal, "Shift+T", 1082},   {kAccelNormal, "Ctrl+L", 202},
      {kAccelNormal, "Ctrl+R", 556},    {kAccelNormal, "Ctrl+Left", 1179}, {kAccelNormal, "Ctrl+S", 57603},
      {kAccelTemplate, "A", 1074},      {kAccelTemplate, "I", 1077},       {kAccelTextEdit, "H", 0},
      {kAccelTextEdit, "Ctrl+L", 991},  {kAccelTextEdit, "Ctrl+R", 994},   {kAccelTextEdit, "Ctrl+Left", 539},
      {kAccelTextEdit, "Ctrl+S", 57603}, {kAccelTextEdit, "F8", 531},      {kAccelTool, "T", 1081},
      {kAccelTool, "Alt+Left", 1179},   {kAccelTool, "Ctrl+=", 1189},      {kAccelTool, "Ctrl+G", 452},
      {kAccelTool, "Right", 0},         {1234, "Ctrl+S", 0},
      {kAccelNormal, "Ctrl+Q", 0},
      // Redo everywhere, but Ctrl+Y fixes line widths while text is edited;
      // Resize Pages gave Ctrl+Shift+Z to Redo.
      {kAccelNormal, "Ctrl+Y", 57644},  {kAccelNormal, "Ctrl+Shift+Z", 57644}, {kAccelNormal, "Ctrl+Shift+R", 557},
      {kAccelTextEdit, "Ctrl+Shift+Z", 57644}, {kAccelTextEdit, "Ctrl+Y", 527}, {kAccelTool, "Ctrl+Y", 57644},
  };
  for (const Case& c : cases) EXPECT_EQ(accelCommand(c.table, c.chord), c.command) << c.table << " " << c.chord;
}

TEST(KeyRouter, OnlyKeysMeaningTheSameEverywhereAppearInMenus) {
  EXPECT_EQ(menuShortcut(57603), "Ctrl+S");
  EXPECT_EQ(menuShortcut(1189), "Ctrl++");
  EXPECT_EQ(menuShortcut(1179), "Alt+Left");
  // Ctrl+R rotates pages, but aligns right while text is edited; H types.
  EXPECT_EQ(menuShortcut(556), "");
  EXPECT_EQ(menuShortcut(994), "");
  EXPECT_EQ(menuShortcut(1070), "");
  EXPECT_EQ(menuShortcut(57600), "");
  EXPECT_EQ(menuShortcut(57644), "Ctrl+Shift+Z") << "Redo's key that no table takes for itself";
}

TEST(KeyRouter, TableInForceFollowsTheFrame) {
  EXPECT_EQ(setAccelerators(kAccelTextEdit), 0) << "no frame: nothing changes";
  EXPECT_EQ(routeKey("Ctrl+S"), 0);
  RecordingFrame frame;
  EXPECT_EQ(routeKey("Ctrl+L"), 202);
  EXPECT_EQ(setAccelerators(kAccelTextEdit), kAccelNormal);
  EXPECT_EQ(routeKey("Ctrl+L"), 991);
  EXPECT_EQ(routeKey("T"), 0);
  // A table without keys of its own is still recorded.
  EXPECT_EQ(setAccelerators(4242), kAccelTextEdit);
  EXPECT_EQ(routeKey("Ctrl+S"), 0);
  EXPECT_EQ(setAccelerators(kAccelNormal), 4242);
}

// Every command of the menus, submenus included.
void collectCommands(const std::vector<MenuEntry>& items, std::set<int>* commands) {
  for (const MenuEntry& entry : items) {
    if (entry.command) commands->insert(entry.command);
    collectCommands(entry.items, commands);
  }
}

TEST(FrameMenus, TrimmedOfRemapAndCharacterMap) {
  std::set<int> before, after;
  collectCommands(frameMenuSource(), &before);
  collectCommands(frameMenus(), &after);
  for (int command : {kCmdRemapCharacters, kCmdRemapSelection, kCmdUnlockObjects, kCmdCharacterMap}) {
    EXPECT_EQ(before.count(command), 1u) << command;
    EXPECT_EQ(after.count(command), 0u) << command;
  }
  EXPECT_EQ(before.size() - after.size(), 4u);
}

TEST(FrameMenus, NoMenuStartsWithOrDoublesASeparator) {
  for (const MenuEntry& top : frameMenus()) {
    ASSERT_FALSE(top.items.empty()) << top.label;
    EXPECT_FALSE(isMenuSeparator(top.items.front())) << top.label << " starts with a separator";
    for (std::size_t i = 1; i < top.items.size(); ++i) {
      EXPECT_FALSE(isMenuSeparator(top.items[i]) && isMenuSeparator(top.items[i - 1])) << top.label << " item " << i;
    }
  }
}

// Alt with a menu bar's letter opens that one menu: no two menus of the
// bar share it.
TEST(FrameMenus, EachMenuOfTheBarHasALetterOfItsOwn) {
  std::set<char> letters;
  for (const MenuEntry& top : frameMenus()) {
    const std::size_t amp = top.label.find('&');
    ASSERT_NE(amp, std::string::npos) << top.label << " has no letter";
    ASSERT_LT(amp + 1, top.label.size()) << top.label;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(top.label[amp + 1])));
    EXPECT_TRUE(letters.insert(letter).second) << top.label << " shares its letter '" << letter << "'";
  }
}

TEST(FrameMenus, TrimmingKeepsAClosingSeparatorAndDropsStrayOnes) {
  std::vector<MenuEntry> menus = {
      {0, "&Edit", {{}, {kCmdRemapCharacters, "Remap", {}}, {}, {1, "One", {}}, {}, {}, {2, "Two", {}}, {}}},
      {0, "&Other", {{kCmdRemapSelection, "Stays outside Edit", {}}, {kCmdCharacterMap, "Map", {}}}},
  };
  trimFrameMenus(menus);
  ASSERT_EQ(menus[0].items.size(), 4u);
  EXPECT_EQ(menus[0].items[0].command, 1);
  EXPECT_EQ(menus[0].items[1].command, 0);
  EXPECT_EQ(menus[0].items[2].command, 2);
  EXPECT_EQ(menus[0].items[3].command, 0);
  ASSERT_EQ(menus[1].items.size(), 1u);
  EXPECT_EQ(menus[1].items[0].command, kCmdRemapSelection);
}

TEST(FrameMenus, LabelsCarryTheSharedShortcuts) {
  EXPECT_EQ(menuItemText({57603, "&Save", {}}), "&Save\tCtrl+S");
  EXPECT_EQ(menuItemText({556, "&Rotate Pages...", {}}), "&Rotate Pages...");
}

// Every menu item and tool button has its prompt for the status bar, but
// the font and size items, which say what they are.
TEST(FrameMenus, EveryCommandHasItsPrompt) {
  std::vector<const MenuEntry*> pending;
  const std::vector<MenuEntry> menus = frameMenus();
  for (const MenuEntry& top : menus) pending.push_back(&top);
  while (!pending.empty()) {
    const MenuEntry* entry = pending.back();
    pending.pop_back();
    for (const MenuEntry& item : entry->items) pending.push_back(&item);
    const bool size = entry->command >= 499 && entry->command < 516;
    if (entry->command == 0 || size) continue;
    EXPECT_FALSE(commandPrompt(entry->command).empty()) << entry->label;
  }
  for (const ToolRow& row : kMainToolTable) {
    if (row.style == kToolSeparator) continue;
    EXPECT_FALSE(commandPrompt(row.command).empty()) << row.command;
  }
  for (const ToolRow* row = kDrawingToolTable; row->command != 0; ++row)
    EXPECT_FALSE(commandPrompt(row->command).empty()) << row->command;
  EXPECT_EQ(commandPrompt(57601), "Open a PDF file");
  EXPECT_EQ(commandPrompt(1078), "");
}

TEST(FrameCommandTable, UnregisteredCommandsAreDisabled) {
  FrameCommandTable table;
  int runs = 0;
  bool allowed = false;
  table.Add(10, [&] { ++runs; }, [&] { return allowed; }, [&] { return allowed ? "Hide" : "Show"; });
  table.AddRange(20, 22, [&](int id) { runs += id; });
  EXPECT_FALSE(table.IsEnabled(11));
  EXPECT_FALSE(table.Run(11));
  EXPECT_FALSE(table.Run(10));
  allowed = true;
  EXPECT_TRUE(table.Run(10));
  EXPECT_EQ(table.Label(10), "Hide");
  EXPECT_EQ(table.Label(20), "");
  EXPECT_TRUE(table.Run(21));
  EXPECT_EQ(runs, 22);
  EXPECT_TRUE(table.Has(22));
  EXPECT_FALSE(table.Has(23));
}

TEST(FrameEntryPoints, DoNothingWithoutAFrame) {
  ASSERT_EQ(mainFrame(), nullptr);
  refreshNavigationBar();
  checkZoomButton(1);
  updateZoomDisplay();
  selectToolForMode(2);
  resetFindState();
  contextMenuHook();
  clearHighlightRect();
  RecordingFrame frame;
  EXPECT_TRUE(frame.calls.empty());
}

TEST(FrameEntryPoints, ReachTheFrame) {
  RecordingFrame frame;
  refreshNavigationBar();
  checkZoomButton(7);
  updateZoomDisplay();
  selectToolForMode(2);
  selectToolForMode(11);
  resetFindState();
  clearHighlightRect();
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"navigation", "zoom button 7", "zoom box", "tool 1074", "tool 0",
                                                   "reset search", "clear highlight"}));
  setStatusTextId(57345);
  EXPECT_EQ(getStatusText(), "Ready");
}

}  // namespace

namespace {

TEST(BarState, FormatBarStoredAsShownStartsHidden) {
  MemoryProfile profile;
  BarState shown;
  shown.drawing = false;
  shown.format = true;
  saveBarState(profile, shown);
  EXPECT_EQ(profile.read("Control Bar State2", "Formatting"), "1");
  const BarState loaded = loadBarState(profile);
  EXPECT_FALSE(loaded.format);
  EXPECT_FALSE(loaded.drawing);
  EXPECT_TRUE(loaded.toolbar);
  EXPECT_TRUE(loaded.navigation);
  const BarState fresh = loadBarState(MemoryProfile());
  EXPECT_TRUE(fresh.toolbar && fresh.drawing && fresh.navigation && !fresh.format);
}

}  // namespace
