// The Text tool's question when typing pushes text out of the clipping
// path drawn around it (message 965, asked through the prompt): Yes deletes
// the path and the text shows again, No keeps it and the text stays hidden.
#include <gtest/gtest.h>

#include <string>

#include "edit/layout/story_reflow.h"
#include "shell/string_table.h"
#include "support/pdf_builder.h"
#include "view/tools/text_view_host.h"

namespace {

class TextClipQuestionTest : public folvo::test::TextToolTest {
 protected:
  // A page whose first line is drawn inside a clipping path just around it
  // and whose second line lies outside it: a word typed at the first
  // line's start pushes its last words down into the second.
  void SetUp() override {
    folvo::test::AppDocumentTest::SetUp();
    const std::filesystem::path file = dir / "clipped.pdf";
    folvo::test::writeHelveticaPages(file.string(),
                                     {"q 8 706 190 20 re W n\nBT /F1 12 Tf 10 710 Td (the cat sat on the mat) Tj ET\nQ\n"
                                      "BT /F1 12 Tf 10 692 Td (by the door of the house) Tj ET\n"});
    ShowFirstPage(file);
  }

  int Asked(const folvo::test::ScriptedPrompt& prompt) const {
    int asked = 0;
    for (const PromptMessage& m : prompt.messages) {
      if (m.text != loadStringA(kStrTextHiddenByClip)) continue;
      ++asked;
      EXPECT_EQ(m.buttons, PromptButtons::YesNo) << "no Cancel outside Replace All";
      EXPECT_EQ(m.icon, PromptIcon::Question);
    }
    return asked;
  }
};

TEST_F(TextClipQuestionTest, YesDeletesThePathAndTheTextShows) {
  folvo::test::ScriptedPrompt prompt;
  prompt.answers = {PromptAnswer::Yes};
  ASSERT_TRUE(ClickAt(10.5f, 713));
  Type(u"enormous ");
  EXPECT_EQ(Asked(prompt), 1);
  EXPECT_EQ(fpTLStoryHiddenByClip(Tool().Caret().line), 0);
  EXPECT_EQ(StoryText().substr(0, 11), "enormousthe");
}

TEST_F(TextClipQuestionTest, NoKeepsThePathAndAsksNoMore) {
  folvo::test::ScriptedPrompt prompt;
  prompt.answers = {PromptAnswer::No};
  ASSERT_TRUE(ClickAt(10.5f, 713));
  Type(u"enormous ");
  EXPECT_EQ(Asked(prompt), 1) << "text already hidden asks nothing at the next keystrokes";
  EXPECT_EQ(fpTLStoryHiddenByClip(Tool().Caret().line), 1);
  EXPECT_EQ(Tool().ReflowStory(false), 0);
  EXPECT_EQ(Asked(prompt), 1);
}

}  // namespace
