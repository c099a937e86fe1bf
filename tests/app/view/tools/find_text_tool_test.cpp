// Replace over text the user selected with the Text tool of a page view on
// the corpus's two-column paper, Find never run: a selected match is
// replaced in one undo step and the tool then holds the next match; a
// word the find text was taken from is replaced as well, but not once the
// user moved the selection.
#include <gtest/gtest.h>

#include <string>

#include "shell/find_replace.h"
#include "view/tools/text_view_host.h"
#include "view/tools/tool_found_host.h"

namespace {

using folvo::test::kProinX;
using folvo::test::kProinY;

class FindTextToolTest : public folvo::test::TextToolTest {
 protected:
  // "Proin" selected by a double click; the story's text before.
  void SelectProin() {
    ASSERT_TRUE(ClickAt(kProinX + 5, kProinY));
    tools.HandleDoubleClick(0, At(kProinX + 5, kProinY));
    ASSERT_EQ(Tool().SelectedText(), "Proin");
    before = StoryText();
    ASSERT_NE(before.find("Proinfermentum"), std::string::npos);
  }
  // The story shows "Quin" where "Proin" stood.
  void ExpectQuin() {
    const std::string after = StoryText();
    EXPECT_EQ(after.find("Quinfermentum"), before.find("Proinfermentum")) << after;
  }

  folvo::test::ToolFoundHost findHost{host, tools};
  FindReplaceRules rules{&findHost};
  std::string before;
};

TEST_F(FindTextToolTest, ReplaceTakesTheWordTheUserSelected) {
  SelectProin();
  rules.Criteria().findText = "Proin";
  rules.Criteria().replaceText = "Quin";
  EXPECT_TRUE(rules.OnReplace());
  ExpectQuin();
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Replace Text");
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(Tool().SelectedText(), "Proin") << "the tool holds the next match";
  EXPECT_TRUE(prompt.messages.empty());
  rules.ReleaseSearch();
  UndoSteps(1);
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  EXPECT_EQ(StoryText(), before) << "one undo step takes it back";
}

TEST_F(FindTextToolTest, AWordTakenAsTheFindTextIsReplacedUntilTheSelectionMoves) {
  SelectProin();
  rules.Criteria().replaceText = "Quin";
  // The whole word "Proi" is nowhere: only the word it was taken from counts.
  rules.Criteria().wholeWord = true;
  tools.HandleKeyDown(ToolKey::Shift);
  tools.HandleKeyDown(ToolKey::Left);
  tools.HandleKeyUp(ToolKey::Shift);
  ASSERT_EQ(Tool().SelectedText(), "Proi");
  ASSERT_TRUE(rules.PrepareFromSelection());
  ASSERT_EQ(rules.Criteria().findText, "Proi");
  tools.HandleKeyDown(ToolKey::Shift);
  tools.HandleKeyDown(ToolKey::Left);
  tools.HandleKeyUp(ToolKey::Shift);
  ASSERT_EQ(Tool().SelectedText(), "Pro");
  EXPECT_FALSE(rules.OnReplace()) << "the selection moved";
  EXPECT_FALSE(host.modified);
  EXPECT_EQ(prompt.messages.back().text, "The specified text was not found.");
  tools.HandleKeyDown(ToolKey::Shift);
  tools.HandleKeyDown(ToolKey::Right);
  tools.HandleKeyUp(ToolKey::Shift);
  ASSERT_EQ(Tool().SelectedText(), "Proi");
  ASSERT_TRUE(rules.PrepareFromSelection());
  EXPECT_TRUE(rules.OnReplace());
  const std::string after = StoryText();
  EXPECT_EQ(after.find("Quinnfermentum"), before.find("Proinfermentum")) << after;
}

}  // namespace
