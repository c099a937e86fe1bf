// Choosing tools: the view's mouse mode and the bars' check marks.
#include "shell/commands/tool_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/commands/accelerators.h"
#include "shell/commands/command_ids.h"
#include "shell/entry_points.h"

namespace {

class RecordingToolView : public ToolSelectionView {
 public:
  bool HasToolkitDocument() const override { return document; }
  void HideRotateMarker() override { calls.push_back("hide marker"); }
  void ShowRotateMarker() override { calls.push_back("show marker"); }
  void ClearRotateMark() override { calls.push_back("clear mark"); }
  void FinishPenTool(int) override { calls.push_back("finish pen"); }
  void ClearSelection() override { calls.push_back("clear selection"); }
  void ShowBoxOutlines(int) override { calls.push_back("outlines"); }
  bool SetMouseMode(int wanted) override {
    if (!accepts) return false;
    mode = wanted;
    return true;
  }
  bool HasActiveTextBlock() const override { return activeBlock; }

  bool document = true, accepts = true, activeBlock = false;
  int mode = -1;
  std::vector<std::string> calls;
};

// The bars' buttons: the checked main tool and drawing tool, 0 for none.
class ToolBar : public ToolButtons {
 public:
  void CheckTool(int command) override { mainTool = command; }
  void UncheckMainTools() override { mainTool = 0; }
  void CheckDrawingTool(int command) override { drawingTool = command; }
  void UncheckDrawingTools() override { drawingTool = 0; }

  int mainTool = 0, drawingTool = 0;
};

class ToolCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { setMainWindowHandle(&bar); }
  void TearDown() override {
    setAccelerators(kAccelNormal);
    setMainWindowHandle(nullptr);
  }
  RecordingToolView view;
  ToolBar bar;
};

TEST_F(ToolCommandsTest, ModesOfTheToolTables) {
  const int modes[][2] = {{kCmdToolHand, 0}, {kCmdToolZoom, 1},  {kCmdToolCrop, 6},      {kCmdToolNote, 19},
                          {kCmdToolArticle, 2}, {kCmdToolTableBox, 3}, {kCmdToolLink, 4}, {kCmdToolImageBox, 5},
                          {kCmdToolSelection, 9}, {kCmdToolRotate, 10}, {kCmdToolText, 8}, {kCmdToolConnect, 7},
                          {kCmdToolNone, -1}, {kCmdOpen, -1}};
  for (const auto& row : modes) EXPECT_EQ(toolModeForCommand(row[0]), row[1]) << row[0];
  EXPECT_EQ(drawingModeForCommand(1228), 13);
  EXPECT_EQ(drawingModeForCommand(kCmdDrawPen), 17);
  EXPECT_EQ(drawingModeForCommand(kCmdToolHand), -1);
}

TEST_F(ToolCommandsTest, ADrawingToolAfterRotateLeavesNoMainToolChecked) {
  OnToolCommand(view, bar, kCmdToolRotate);
  EXPECT_EQ(bar.mainTool, kCmdToolRotate);
  EXPECT_EQ(view.mode, kModeRotate);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"finish pen", "show marker"})) << "the marker stays up";
  OnDrawingTool(view, bar, 1229);
  EXPECT_EQ(bar.mainTool, 0);
  EXPECT_EQ(bar.drawingTool, 1229);
  EXPECT_EQ(view.mode, 14);
}

TEST_F(ToolCommandsTest, LinkKeepsTheDrawingToolAndHandDropsIt) {
  OnDrawingTool(view, bar, kCmdDrawPen);
  OnToolCommand(view, bar, kCmdToolLink);
  EXPECT_EQ(bar.drawingTool, kCmdDrawPen);
  EXPECT_EQ(bar.mainTool, kCmdToolLink);
  EXPECT_EQ(view.calls.back(), "outlines") << "the link outlines are drawn";
  OnToolCommand(view, bar, kCmdToolHand);
  EXPECT_EQ(bar.drawingTool, 0);
  EXPECT_EQ(bar.mainTool, kCmdToolHand);
  EXPECT_EQ(view.mode, kModeHand);
}

TEST_F(ToolCommandsTest, ToolWithoutAModeSelectsNothing) {
  OnToolCommand(view, bar, kCmdToolSelection);
  view.calls.clear();
  OnToolCommand(view, bar, kCmdToolNone);
  EXPECT_EQ(view.mode, kModeSelection);
  EXPECT_EQ(bar.mainTool, kCmdToolSelection);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"hide marker", "finish pen", "clear selection"}));
}

TEST_F(ToolCommandsTest, RefusedModeChecksNothingAndNoDocumentDoesNothing) {
  view.accepts = false;
  OnToolCommand(view, bar, kCmdToolZoom);
  EXPECT_EQ(bar.mainTool, 0);
  view.accepts = true;
  view.document = false;
  view.calls.clear();
  OnToolCommand(view, bar, kCmdToolZoom);
  OnDrawingTool(view, bar, 1228);
  EXPECT_TRUE(view.calls.empty());
  EXPECT_EQ(view.mode, -1);
}

TEST_F(ToolCommandsTest, TextToolWithAnActiveBlockTakesTheEditingKeys) {
  OnToolCommand(view, bar, kCmdToolText);
  EXPECT_EQ(getAccelerators(), kAccelNormal);
  view.activeBlock = true;
  OnToolCommand(view, bar, kCmdToolText);
  EXPECT_EQ(getAccelerators(), kAccelTextEditing);
}

TEST(Accelerators, NothingWithoutTheMainWindow) {
  ASSERT_EQ(getMainWindowHandle(), nullptr);
  EXPECT_EQ(setAccelerators(kAccelTextEditing), 0);
  EXPECT_EQ(getAccelerators(), kAccelNormal);
  int window = 0;
  setMainWindowHandle(&window);
  static int applied = 0;
  setAcceleratorHook([](int id) { applied = id; });
  EXPECT_EQ(setAccelerators(kAccelViewTool), kAccelNormal);
  EXPECT_EQ(applied, kAccelViewTool);
  EXPECT_EQ(setAccelerators(kAccelNormal), kAccelViewTool);
  setAcceleratorHook(nullptr);
  setMainWindowHandle(nullptr);
}

}  // namespace
