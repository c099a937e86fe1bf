// Spelling started in the Text tool on the corpus's two-column paper, whose
// Latin words the British checker does not know: it checks the selection
// first (its last word whole), or from the caret to the story's end and
// then the story's start up to the caret, and asks before going on through
// the document; every suspect word is the Text tool's selection, so that
// Change puts the new word there in one undo step.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/british_spelling.h"
#include "shell/spell_check.h"
#include "view/tools/text_view_host.h"
#include "view/tools/tool_found_host.h"

namespace {

using folvo::test::kProinX;
using folvo::test::kProinY;

constexpr const char* kAskRestAfterSelection =
    "Finished checking selection.\nDo you want to check the rest of the document?";
constexpr const char* kAskRestAfterStory =
    "Finished checking active text block(s).\nDo you want to check the rest of the document?";

class SpellTextToolTest : public folvo::test::TextToolTest {
 protected:
  void SetUp() override {
    TextToolTest::SetUp();
    if (IsSkipped()) return;
    spelling_.emplace(dir);
    if (!folvo::test::BritishSpelling::Available()) GTEST_SKIP() << "no British dictionary for Aspell";
    rules = std::make_unique<SpellCheckRules>(&spellHost);
    rules->onStatus = [this](const std::string& text) { statuses.push_back(text); };
  }
  void TearDown() override {
    rules.reset();
    spelling_.reset();
    TextToolTest::TearDown();
  }
  // The caret before "Proin", the selection extended by `right` characters.
  void SelectFromProin(int right) {
    ASSERT_TRUE(ClickAt(kProinX, kProinY));
    tools.HandleKeyDown(ToolKey::Shift);
    for (int i = 0; i < right; ++i) tools.HandleKeyDown(ToolKey::Right);
    tools.HandleKeyUp(ToolKey::Shift);
  }
  // Each suspect word is the Text tool's selection: the words met in order
  // (at most `limit`), answering each with Ignore, until the check ends or
  // a message is asked.
  std::vector<std::string> IgnoreUntilAsked(bool started, size_t limit = 400) {
    std::vector<std::string> met;
    const size_t asked = prompt.messages.size();
    for (bool more = started; more && met.size() < limit && prompt.messages.size() == asked;) {
      met.push_back(rules->Suspect());
      EXPECT_EQ(Tool().SelectedText(), rules->Suspect()) << "the suspect word is the selection";
      more = rules->Ignore();
    }
    return met;
  }

  folvo::test::ToolFoundHost spellHost{host, tools};
  std::unique_ptr<SpellCheckRules> rules;
  std::vector<std::string> statuses;
  std::optional<folvo::test::BritishSpelling> spelling_;
};

// "Proin fermentu" selected: both words are checked, the last one whole,
// then the question; No ends the check without another word.
TEST_F(SpellTextToolTest, TheSelectionIsCheckedFirstAndNoEndsTheCheck) {
  SelectFromProin(14);
  ASSERT_EQ(Tool().SelectedText(), "Proin fermentu");
  prompt.answers = {PromptAnswer::No};
  ASSERT_TRUE(rules->Start());
  EXPECT_EQ(rules->Status(), "Found on page 1");
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front(), "Checking page 1...");
  const std::vector<std::string> met = IgnoreUntilAsked(true);
  EXPECT_EQ(met, (std::vector<std::string>{"Proin", "fermentum"}));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, kAskRestAfterSelection);
  EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::YesNo);
  EXPECT_TRUE(rules->Finished());
  EXPECT_FALSE(host.modified);
}

// Yes goes on after the selection: "massa" next, and the story's words
// before the selection come before the other stories; the selection's
// words are not met again until the walk has left the story.
TEST_F(SpellTextToolTest, YesGoesOnAfterTheSelectionThenTheStorysStart) {
  SelectFromProin(14);
  ASSERT_TRUE(rules->Start());
  const std::vector<std::string> selection = IgnoreUntilAsked(true);
  ASSERT_EQ(selection.size(), 2u);
  ASSERT_EQ(prompt.messages.size(), 1u) << "asked to go on (Yes)";
  ASSERT_FALSE(rules->Finished());
  EXPECT_EQ(rules->Suspect(), "massa");
  EXPECT_EQ(rules->Status(), "Found on page 1");
}

// From the caret before "Proin" to the story's end, then from the story's
// start up to "Proin" ("Phasellus adipiscing semper elit" just before it),
// then the question.
TEST_F(SpellTextToolTest, FromTheCaretRoundTheStoryThenTheQuestion) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  prompt.answers = {PromptAnswer::No};
  const std::vector<std::string> met = IgnoreUntilAsked(rules->Start(), 2000);
  ASSERT_GE(met.size(), 6u);
  EXPECT_EQ(met.front(), "Proin");
  EXPECT_EQ(std::vector<std::string>(met.end() - 4, met.end()),
            (std::vector<std::string>{"Phasellus", "adipiscing", "semper", "elit"}));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, kAskRestAfterStory);
  EXPECT_TRUE(rules->Finished());
}

// Change puts the new word in place of the suspect word in one undo step;
// the Text tool then selects the new word, and the check goes on after it.
TEST_F(SpellTextToolTest, ChangeReplacesTheSelectedWordInOneStep) {
  ClickAt(kProinX + 5, kProinY);
  tools.HandleDoubleClick(0, At(kProinX + 5, kProinY));
  ASSERT_EQ(Tool().SelectedText(), "Proin");
  prompt.answers = {PromptAnswer::No};
  ASSERT_TRUE(rules->Start());
  EXPECT_EQ(rules->Suspect(), "Proin");
  const std::string before = StoryText();
  EXPECT_FALSE(rules->Change("Quin"));
  EXPECT_EQ(prompt.messages.back().text, kAskRestAfterSelection);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Spelling");
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(Tool().SelectedText(), "Quin");
  const std::string after = StoryText();
  EXPECT_EQ(after.find("Quinfermentum"), before.find("Proinfermentum")) << after;
  EXPECT_EQ(after.find("Proinfermentum"), std::string::npos);
  rules.reset();
  UndoSteps(1);
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  EXPECT_EQ(StoryText(), before) << "one undo step takes the change back";
}

// A document that forbids editing is said to at the start; the check goes
// on, and Change changes nothing.
TEST_F(SpellTextToolTest, ForbiddenEditingChecksWithoutChanging) {
  spellHost.mayEdit = false;
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  ASSERT_TRUE(rules->Start());
  ASSERT_FALSE(prompt.messages.empty());
  EXPECT_EQ(prompt.messages[0].text, "Cannot Spellcheck. The permissions set for\nthis document do not allow editing.");
  EXPECT_FALSE(rules->MayChange());
  EXPECT_EQ(rules->Suspect(), "Proin");
  const std::string before = StoryText();
  EXPECT_TRUE(rules->Change("Quin")) << "stays on the word";
  EXPECT_EQ(StoryText(), before);
  EXPECT_FALSE(host.modified);
}

}  // namespace
