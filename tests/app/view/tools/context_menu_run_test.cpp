// The context menu's items run on a real page: the press found through the
// page's rotation, an inline image under it offering Image Properties...
// (its attribute rows asked of the prompt) and Replace Image... (the frame
// asked to replace that image), a locked object under it unlocked alone,
// the frame's commands handed to the frame, and, in the Connect Text
// Blocks mode, Unlink Text Blocks dissolving the picked story.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/page/page_list.h"
#include "shell/image_properties.h"
#include "shell/scripted_prompt.h"
#include "view/tools/block_tool.h"
#include "view/tools/selection_view.h"
#include "view/tools/text_view_host.h"
#include "view/view_context_menu.h"

namespace {

// A grey square (100, 600)-(200, 700) and a 2 x 2 grey inline image
// stretched over (300, 300)-(400, 350).
constexpr const char* kSquareAndPicture =
    "0.5 g 100 600 100 100 re f\nq 100 0 0 50 300 300 cm BI /W 2 /H 2 /BPC 8 /CS /G ID \x40\x80\x80\x40 EI Q\n";

class RowsPrompt : public ScriptedPrompt {
 public:
  void imageProperties(const std::vector<ImagePropertyRow>& shown) override { rows = shown; }
  std::vector<ImagePropertyRow> rows;
};

class ContextMenuRunTest : public folvo::test::SelectionViewTest {
 protected:
  void SetUp() override {
    SelectionViewTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Open({"/MediaBox [0 0 612 792] /Contents 9 0 R"}, kSquareAndPicture));
    ASSERT_TRUE(tools.SetMouseMode(cmd::kModeSelection));
  }
  // The targets of a press at the upright page point, the menu's commands
  // recorded.
  ContextMenuTargets PressAt(float x, float y) {
    ContextMenuTargets targets;
    targets.page = host.page;
    targets.modeTool = tools.GetModeTool();
    targets.selectTool = tools.GetSelectTool();
    targets.runFrameCommand = [this](int command) { commands.push_back(command); };
    targets.replaceImage = [this](VisObj* image) { replaced.push_back(image); };
    locateContextMenuPress(&targets, {x, y});
    return targets;
  }
  std::vector<int> commands;
  std::vector<VisObj*> replaced;
};

TEST_F(ContextMenuRunTest, AnImageUnderThePressOffersItsPropertiesAndItsReplacement) {
  ContextMenuTargets empty = PressAt(250, 500);
  EXPECT_EQ(empty.image, nullptr);
  EXPECT_FALSE(readContextMenuFacts(cmd::kModeHand, empty).image);
  ContextMenuTargets targets = PressAt(350, 325);
  ASSERT_NE(targets.image, nullptr);
  EXPECT_EQ(targets.image, fpPageImageAtPoint(host.page, &targets.point));
  ContextMenuFacts facts = readContextMenuFacts(cmd::kModeHand, targets);
  EXPECT_TRUE(facts.image);
  EXPECT_FALSE(facts.imageLocked);
  const std::vector<ContextMenuItem> items = contextMenuItems(facts);
  ASSERT_EQ(items.size(), 1u) << "the Hand mode offers the picture's item alone";
  EXPECT_EQ(items[0].text, "Image Properties...");
  RowsPrompt prompt;
  runContextMenuItem(7, targets);
  std::string shown;
  for (const ImagePropertyRow& row : prompt.rows) shown += row.property + "=" + row.value + ";";
  EXPECT_NE(shown.find("Colour space=DeviceGray;"), std::string::npos) << "the picture's attributes: " << shown;
  runContextMenuItem(5, targets);
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0], targets.image) << "the picture under the press, whatever is selected";
}

TEST_F(ContextMenuRunTest, UnlockTakesTheLockedObjectUnderThePressAndFrameItemsGoToTheFrame) {
  Click(150, 650);
  ASSERT_EQ(Tool().Lock(), 0);
  ASSERT_NE(fpPageHasLockedObjects(host.page), 0);
  ContextMenuTargets beside = PressAt(350, 325);
  EXPECT_FALSE(readContextMenuFacts(cmd::kModeSelection, beside).lockedUnderPoint);
  ContextMenuTargets targets = PressAt(150, 650);
  ContextMenuFacts facts = readContextMenuFacts(cmd::kModeSelection, targets);
  EXPECT_TRUE(facts.selectTool);
  EXPECT_TRUE(facts.lockedUnderPoint);
  EXPECT_TRUE(facts.pageHasLocked);
  runContextMenuItem(19, targets);
  EXPECT_EQ(fpPageHasLockedObjects(host.page), 0);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "unlock selection");
  for (int item : {1, 6, 12, 18, 24}) runContextMenuItem(item, targets);
  EXPECT_EQ(commands, (std::vector<int>{cmd::kCut, cmd::kFixLineWidth, cmd::kUnfixLineWidth, cmd::kLockSelection,
                                        cmd::kSaveSelection}));
}

class ContextMenuBlocksTest : public folvo::test::TextToolTest {};

TEST_F(ContextMenuBlocksTest, UnlinkTextBlocksDissolvesThePickedStory) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeConnect));
  ClickAt(150, 400);
  auto* blocks = dynamic_cast<VantaBlockObj*>(tools.GetModeTool());
  ASSERT_NE(blocks, nullptr);
  ASSERT_TRUE(blocks->IsPicked());
  ContextMenuTargets targets;
  targets.page = host.page;
  targets.modeTool = blocks;
  locateContextMenuPress(&targets, {150, 400});
  ContextMenuFacts facts = readContextMenuFacts(cmd::kModeConnect, targets);
  std::string texts;
  for (const ContextMenuItem& item : contextMenuItems(facts)) texts += item.text + "|";
  EXPECT_EQ(texts, "Split Text Blocks|Join Text Blocks|Unlink Text Blocks|Select None|");
  runContextMenuItem(23, targets);
  EXPECT_FALSE(blocks->IsPicked());
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Select None");
}

}  // namespace
