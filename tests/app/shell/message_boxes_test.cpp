#include "shell/message_boxes.h"

#include <gtest/gtest.h>

#include "app_test_helpers.h"
#include "core/base/error_status.h"
#include "shell/string_table.h"

namespace {

TEST(ErrorTexts, ByCode) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {2, "Badly formed expression"}, {4, "Out of memory"}, {5, "Open failed"},  {16, "Create failed"}, {17, ""},
      {3, ""},                         {1, ""},              {29, "Mismatch"},    {31, "User cancel"},
      {32, "System error"},            {36, "Macro parsing"}, {18, ""},          {99, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    char buffer[64];
    loadErrorTextA(buffer, sizeof buffer, c.code);
    EXPECT_STREQ(buffer, c.text);
  }
  char16_t wide[8];
  loadErrorTextW(wide, 8, 5);
  EXPECT_EQ(std::u16string(wide), u"Open fa");
  char small[5];
  loadExportLabel(small, sizeof small, 0);
  EXPECT_STREQ(small, "Subj");
  char label[32];
  loadExportLabel(label, sizeof label, 11);
  EXPECT_STREQ(label, "Next");
  EXPECT_EQ(getDefaultEncodingIndex(), -1);
  EXPECT_EQ(getEncodingCount(), 37);
  EXPECT_EQ(getLastEncodingIndex(), 37);
  EXPECT_STREQ(loadStringA(999999), "");
}

TEST(MessageBoxes, Formats) {
  folvo::test::ScriptedPrompt prompt;
  trvSetError(5, "Cannot open 'a.pdf'");
  EXPECT_TRUE(showAppMessage("Could not open the file", "ignored", false, true));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, std::string("Could not open the file\n\n'") + trvErrorString() +
                                         "'\nCannot open 'a.pdf'");
  EXPECT_EQ(prompt.messages[0].icon, PromptIcon::Stop);
  EXPECT_EQ(prompt.messages[0].caption, "Folvo");

  EXPECT_TRUE(showToolkitMessage("Saving", false, false));
  EXPECT_EQ(prompt.messages[1].text, "Saving: Open failed, Cannot open 'a.pdf'");
  EXPECT_EQ(prompt.messages[1].icon, PromptIcon::Exclamation);

  showEngineError();
  EXPECT_EQ(prompt.messages[2].text, std::string(trvErrorString()) + ": Cannot open 'a.pdf'");

  prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
  EXPECT_FALSE(showAppMessage("Continue?", nullptr, true, false));
  EXPECT_TRUE(showAppMessage("Continue?", nullptr, true, false));
  EXPECT_EQ(prompt.messages[3].buttons, PromptButtons::YesNo);
  trvClearError();
}

TEST(MessageBoxes, WithoutAWindowQuestionsAreRefused) {
  EXPECT_FALSE(showAppMessage("Replace it?", nullptr, true, false));
  EXPECT_TRUE(showAppMessage("Done.", nullptr, false, false));
  std::string answer;
  EXPECT_FALSE(appPrompt().password("Password", &answer));
}

}  // namespace
