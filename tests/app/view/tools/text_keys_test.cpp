// The Text tool's word keys on a real two-column page: the caret commands
// of the Text menu (Control with the arrows, Home and End, extending the
// selection with Shift too, whichever went down first) and Control with
// Backspace and Delete taking a word, one undo step each.
#include "view/tools/text_tool.h"

#include <gtest/gtest.h>

#include "view/tools/text_view_host.h"

namespace {

using folvo::test::TextToolTest;
using folvo::test::kProinX;
using folvo::test::kProinY;

// The line under "Proin" reads "Proin fermentum massa ac quam. ...".
TEST_F(TextToolTest, CaretCommandsMoveByWordsAndExtendWithShift) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  const TextPos start = Tool().Caret();
  ASSERT_TRUE(Tool().RunCommand(cmd::kWordRight));
  EXPECT_EQ(Tool().Caret().index, 6) << "to the next word's start";
  ASSERT_TRUE(Tool().RunCommand(cmd::kSelectWordRight));
  ASSERT_TRUE(Tool().RunCommand(cmd::kSelectWordRight));
  EXPECT_EQ(Tool().SelectedText(), "fermentum massa ");
  ASSERT_TRUE(Tool().RunCommand(cmd::kSelectWordLeft));
  EXPECT_EQ(Tool().SelectedText(), "fermentum ") << "the selection shrinks back by a word";
  // Shift let go: a plain word step drops the selection.
  tools.HandleKeyUp(ToolKey::Shift);
  ASSERT_TRUE(Tool().RunCommand(cmd::kWordLeft));
  EXPECT_FALSE(Tool().HasTextSelection());
  EXPECT_EQ(Tool().Caret(), (TextPos{start.line, 6})) << "from the word's start to the word before";
  ASSERT_TRUE(Tool().RunCommand(cmd::kWordLeft));
  EXPECT_EQ(Tool().Caret(), start) << "a word's start does not hold the caret";
  ASSERT_TRUE(Tool().RunCommand(cmd::kSelectStoryStart));
  const std::string head = Tool().SelectedText();
  EXPECT_GT(head.size(), 20u) << "back to the story's start";
  EXPECT_EQ(Tool().Caret().index, 0);
  EXPECT_EQ(Tool().Caret().line, fpTLFirstLine(start.line));
  ASSERT_TRUE(Tool().RunCommand(cmd::kStoryEnd));
  EXPECT_FALSE(Tool().HasTextSelection());
  ASSERT_TRUE(Tool().RunCommand(cmd::kSelectStoryStart));
  EXPECT_GT(Tool().SelectedText().size(), head.size()) << "the whole story from its end";
  Tool().ClearCaret();
  EXPECT_FALSE(Tool().RunCommand(cmd::kWordLeft)) << "without a caret the command is not the tool's";
}

// Shift held over a word key (its key down before Control's, or after it:
// the window tells Shift as Shift either way) extends the selection.
TEST_F(TextToolTest, AWordKeyWithShiftHeldExtends) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  tools.HandleKeyDown(ToolKey::Shift);
  tools.HandleKeyDown(ToolKey::WordRight);
  EXPECT_EQ(Tool().SelectedText(), "Proin ");
  tools.HandleKeyUp(ToolKey::Shift);
  tools.HandleKeyDown(ToolKey::Left);
  EXPECT_FALSE(Tool().HasTextSelection());
}

TEST_F(TextToolTest, ControlBackspaceAndDeleteTakeAWordEachStep) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  ASSERT_TRUE(Tool().RunCommand(cmd::kWordRight));
  ASSERT_TRUE(Tool().RunCommand(cmd::kWordRight));
  const int32_t depth = UndoDepth();
  tools.HandleKeyDown(ToolKey::DeleteWordBack);
  EXPECT_NE(StoryText().find("Proinmassaac"), std::string::npos) << "back past the blank to the word's start";
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "delete");
  tools.HandleKeyDown(ToolKey::DeleteWordForward);
  EXPECT_NE(StoryText().find("Proinacquam."), std::string::npos) << "on to the next word's start";
  tools.HandleKeyDown(ToolKey::DeleteWordBack);
  EXPECT_NE(StoryText().find("elit.acquam."), std::string::npos) << "the word before: " << StoryText();
  const int32_t edited = UndoDepth();
  tools.HandleKeyDown(ToolKey::StoryStart);
  tools.HandleKeyDown(ToolKey::DeleteWordBack);
  EXPECT_EQ(UndoDepth(), edited) << "nothing before the story's start";
  UndoSteps(3);
  EXPECT_EQ(UndoDepth(), depth) << "each word one undo step";
}

}  // namespace
