// Choosing tools: the view's mouse mode and the bars' check marks.
#include "shell/commands/tool_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/commands/command_ids.h"

namespace {

class RecordingToolView : public ToolSelectionView {
 public:
  bool HasToolkitDocument() const override { return document; }
  void HideRotateMarker() override { calls.push_back("hide marker"); }
  void ShowRotateMarker() override { calls.push_back("show marker"); }
  void ClearRotateMark() override { calls.push_back("clear mark"); }
  void FinishPenTool(int) override { calls.push_back("finish pen"); }
  void ClearSelection() override { calls.push_back("clear selection"); }
  bool SetMouseMode(int wanted) override {
    // A refusal leaves `mode` untouched, so a test can tell that nothing was set.
    if (!accepts) return false;
    mode = wanted;
    return true;
  }
  bool HasActiveTextBlock() const override { return activeBlock; }

  bool document = true, accepts = true, activeBlock = false;
  // Means that no mode has been set yet.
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
  void SetAccelerators(int table) override { keys = table; }

  int mainTool = 0, drawingTool = 0;
  // The table in use at the start; the text tool changes it to 1002 when a text block is active.
  int keys = 1001;
};

class ToolCommandsTest : public ::testing::Test {
 protected:
  RecordingToolView view;
  ToolBar bar;
};

TEST_F(ToolCommandsTest, ADrawingToolAfterRotateLeavesNoMainToolChecked) {
  OnToolCommand(view, bar, cmd::kToolRotate);
  EXPECT_EQ(bar.mainTool, cmd::kToolRotate);
  EXPECT_EQ(view.mode, cmd::kModeRotate);
  // The whole list is compared, so order counts and a "hide marker" call would fail here.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"finish pen", "show marker"})) << "the marker stays up";
  OnDrawingTool(view, bar, 1229);
  EXPECT_EQ(bar.mainTool, 0);
  EXPECT_EQ(bar.drawingTool, 1229);
  EXPECT_EQ(view.mode, 14);
}

TEST_F(ToolCommandsTest, LinkKeepsTheDrawingToolAndHandDropsIt) {
  // The pen is checked first, so the two tools that follow can show the difference: Link leaves it
  // checked and Hand sets it to 0.
  OnDrawingTool(view, bar, cmd::kDrawPen);
  OnToolCommand(view, bar, cmd::kToolLink);
  EXPECT_EQ(bar.drawingTool, cmd::kDrawPen);
  EXPECT_EQ(bar.mainTool, cmd::kToolLink);
  OnToolCommand(view, bar, cmd::kToolHand);
  EXPECT_EQ(bar.drawingTool, 0);
  EXPECT_EQ(bar.mainTool, cmd::kToolHand);
  EXPECT_EQ(view.mode, cmd::kModeHand);
}

TEST_F(ToolCommandsTest, ToolWithoutAModeSelectsNothing) {
  OnToolCommand(view, bar, cmd::kToolSelection);
  // Dropping the first tool's calls shows that the clean-up still runs for a command without a
  // mode, while mode and check mark keep their old values.
  view.calls.clear();
  OnToolCommand(view, bar, cmd::kTogglePictures);
  EXPECT_EQ(view.mode, cmd::kModeSelection);
  EXPECT_EQ(bar.mainTool, cmd::kToolSelection);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"hide marker", "finish pen", "clear selection"}));
}

TEST_F(ToolCommandsTest, RefusedModeChecksNothingAndNoDocumentDoesNothing) {
  view.accepts = false;
  OnToolCommand(view, bar, cmd::kToolZoom);
  EXPECT_EQ(bar.mainTool, 0);
  view.accepts = true;
  view.document = false;
  // Empties the log after the refused attempt, so that it shows only what happens without a
  // document.
  view.calls.clear();
  OnToolCommand(view, bar, cmd::kToolZoom);
  OnDrawingTool(view, bar, 1228);
  EXPECT_TRUE(view.calls.empty());
  // Still the starting value: neither the refused tool nor the two commands without a document set
  // a mode.
  EXPECT_EQ(view.mode, -1);
}

TEST_F(ToolCommandsTest, TextToolWithAnActiveBlockTakesTheEditingKeys) {
  OnToolCommand(view, bar, cmd::kToolText);
  EXPECT_EQ(bar.keys, 1001) << "no active block: the keys stay";
  // The same tool is chosen again; only the active block makes it switch the keys.
  view.activeBlock = true;
  OnToolCommand(view, bar, cmd::kToolText);
  EXPECT_EQ(bar.keys, 1002);
}

}  // namespace
