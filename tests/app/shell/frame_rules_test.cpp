// The main window's rules without a window: the tool tables and the tool
// chosen for a mouse mode, the zoom buttons, the shortcut tables and their
// router, the menus as built from the command rows, the command table and the frame's plain
// entry points with and without a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "shell/app_profile.h"
#include "shell/bar_state.h"
#include "shell/commands/command_ids.h"
#include "shell/commands/command_rows.h"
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
                          {cmd::kTogglePictures, -1}, {cmd::kOpen, -1}, {cmd::kObjectAttributes, -1}};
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
  EXPECT_EQ(separators, (std::vector<int>{3, 7, 20, 22, 24}));
  // The bar's last buttons: the colour button, Export and Toggle Pictures.
  EXPECT_EQ(kMainToolTable[21].command, cmd::kObjectAttributes);
  EXPECT_EQ(kMainToolTable[23].command, cmd::kExportAs);
  EXPECT_EQ(kMainToolTable[23].image, 19);
  EXPECT_EQ(kMainToolTable[25].command, cmd::kTogglePictures);
  EXPECT_EQ(kMainToolTable[25].style, kToolCheck);
  EXPECT_EQ(zoomButtonForKind(0), cmd::kActualSize);
  EXPECT_EQ(zoomButtonForKind(1), cmd::kFitInWindow);
  EXPECT_EQ(zoomButtonForKind(2), cmd::kFitWidth);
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
      // New Page, Insert Image, Preferences and Select None in every state.
      {kAccelNormal, "Ctrl+Shift+N", 1129}, {kAccelTextEdit, "Ctrl+Shift+D", 462}, {kAccelNormal, "Ctrl+K", 1173},
      {kAccelTextEdit, "Ctrl+Shift+A", 465},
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

// The menus leave out what the program does not offer: Remap Characters,
// Remap Selection, the page view's Unlock and Character Map.
TEST(FrameMenus, NoRemapNorCharacterMapItems) {
  std::set<int> shown;
  collectCommands(frameMenus(), &shown);
  for (int command : {449, 456, 472, 536}) EXPECT_EQ(shown.count(command), 0u) << command;
  std::vector<std::string> tops;
  for (const MenuEntry& top : frameMenus()) tops.push_back(top.label);
  EXPECT_EQ(tops, (std::vector<std::string>{"&File", "&Edit", "&View", "&Document", "&Text", "&Object", "Too&ls",
                                            "&Help"}));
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


// A submenu stands where its first item's row does, set apart by that
// row's separator in the menu around it, not inside the submenu.
TEST(FrameMenus, SubmenusStandWhereTheirFirstRowDoes) {
  const std::vector<MenuEntry> menus = frameMenus();
  const MenuEntry& object = menus[5];
  const auto align = std::find_if(object.items.begin(), object.items.end(),
                                  [](const MenuEntry& entry) { return entry.label == "Ali&gn"; });
  ASSERT_NE(align, object.items.end());
  ASSERT_TRUE(align != object.items.begin() && align + 2 < object.items.end());
  EXPECT_TRUE(isMenuSeparator(*(align - 1)));
  EXPECT_TRUE(isMenuSeparator(*(align + 1)));
  EXPECT_EQ((align + 2)->command, cmd::kSaveSelection);
  ASSERT_EQ(align->items.size(), 6u);
  EXPECT_EQ(align->items.front().command, cmd::kAlignTop);
  const MenuEntry& text = menus[4];
  ASSERT_GE(text.items.size(), 3u);
  EXPECT_EQ(text.items[0].label, "&Font");
  EXPECT_TRUE(text.items[0].items.empty()) << "the view fills it with the document's fonts";
  EXPECT_EQ(text.items[1].label, "&Size");
  EXPECT_EQ(text.items[1].items.size(), 18u);
  EXPECT_EQ(text.items[2].label, "&Align");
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
  EXPECT_EQ(commandPrompt(1078), "Choose whether or not to view images as grey boxes");
}

// The table runs a command by its row's rule on one snapshot per pass; a
// command without a handler, or without a row, is disabled.
TEST(FrameCommandTable, RowsRulesAndOneSnapshotAPass) {
  FrameCommandTable table;
  int reads = 0;
  FrameCommandState state;
  table.SetSnapshot([&] {
    ++reads;
    return state;
  });
  std::vector<int> ran;
  EXPECT_FALSE(table.SetHandler(cmd::kRemapCharacters, [&](int id) { ran.push_back(id); })) << "no row for 449";
  EXPECT_TRUE(table.SetHandler(cmd::kZoomIn, [&](int id) { ran.push_back(id); }));
  EXPECT_TRUE(table.SetHandler(cmd::kFontFirst + 5, [&](int id) { ran.push_back(-id); })) << "the Font items' row";
  EXPECT_TRUE(table.HasHandler(cmd::kFontFirst + 7));
  EXPECT_FALSE(table.HasHandler(cmd::kZoomOut));
  EXPECT_FALSE(table.IsEnabled(cmd::kZoomOut)) << "no handler";
  EXPECT_FALSE(table.Run(cmd::kZoomIn)) << "no page shown";
  state.toolkitDocument = state.page = true;
  state.pageCount = 1;
  state.pageNumber = 0;
  EXPECT_FALSE(table.IsEnabled(cmd::kZoomIn)) << "the pass's snapshot is kept";
  table.NewPass();
  reads = 0;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(table.IsEnabled(cmd::kZoomIn));
  EXPECT_EQ(table.Label(cmd::kZoomIn), "");
  EXPECT_EQ(reads, 1) << "one snapshot for the pass";
  EXPECT_TRUE(table.Run(cmd::kZoomIn));
  EXPECT_FALSE(table.Run(cmd::kFontFirst + 7)) << "no text edited";
  state.textEditing = state.activeBlock = true;
  state.permissions = kPermModify;
  EXPECT_TRUE(table.Run(cmd::kFontFirst + 7)) << "a run reads the state afresh";
  EXPECT_EQ(ran, (std::vector<int>{cmd::kZoomIn, -(cmd::kFontFirst + 7)}));
}

TEST(FrameEntryPoints, DoNothingWithoutAFrame) {
  ASSERT_EQ(mainFrame(), nullptr);
  refreshNavigationBar();
  checkZoomButton(1);
  updateZoomDisplay();
  selectToolForMode(2);
  resetFindState();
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
