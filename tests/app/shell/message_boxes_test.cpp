/*
 * Checks the error names, labels and message boxes shown to the user. Texts are looked up by
 * number and cut to the caller's buffer. The box tests put a ScriptedPrompt in place, which gives
 * the listed answers and records each message's text, icon and buttons. The toolkit's last error
 * is shared state: a test sets it before asking for a message built from it, and clears it at the
 * end so that it does not reach the next test. The last test runs without a scripted prompt.
 */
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
  // Codes without a text of their own, such as 3, 17 and 99, give an empty string.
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
  // The size counts characters, not bytes: 8 leaves room for seven and the terminator, so "Open
  // failed" becomes "Open fa".
  loadErrorTextW(wide, 8, 5);
  EXPECT_EQ(std::u16string(wide), u"Open fa");
  char small[5];
  // Five bytes hold four letters and the terminator, so the label is cut but still ends properly.
  loadExportLabel(small, sizeof small, 0);
  EXPECT_STREQ(small, "Subj");
  char label[32];
  loadExportLabel(label, sizeof label, 11);
  EXPECT_STREQ(label, "Next");
  EXPECT_EQ(getDefaultEncodingIndex(), -1);
  EXPECT_EQ(getEncodingCount(), 37);
  EXPECT_EQ(getLastEncodingIndex(), 37);
  // An unknown number gives an empty string and not a null pointer, which this comparison would
  // reject.
  EXPECT_STREQ(loadStringA(999999), "");
}

TEST(MessageBoxes, Formats) {
  folvo::test::ScriptedPrompt prompt;
  trvSetError(5, "Cannot open 'a.pdf'");
  // The last argument asks for the error's reason, added as its own paragraph. The second argument
  // does not become the caption, which stays the program's name.
  EXPECT_TRUE(showAppMessage("Could not open the file", "ignored", false, true));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "Could not open the file\n\nCannot open 'a.pdf'.");
  EXPECT_EQ(prompt.messages[0].icon, PromptIcon::Stop);
  EXPECT_EQ(prompt.messages[0].caption, "Folvo");

  // The error set above is still in force, since showing a message does not clear it. This form
  // puts the error's name and reason on one line.
  EXPECT_TRUE(showToolkitMessage("Saving", false, false));
  EXPECT_EQ(prompt.messages[1].text, "Saving: Open failed, Cannot open 'a.pdf'");
  EXPECT_EQ(prompt.messages[1].icon, PromptIcon::Exclamation);

  showEngineError();
  EXPECT_EQ(prompt.messages[2].text, std::string(trvErrorString()) + ": Cannot open 'a.pdf'");

  prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
  // Only Yes makes a question return true; the same question gives false for the No listed first.
  EXPECT_FALSE(showAppMessage("Continue?", nullptr, true, false));
  EXPECT_TRUE(showAppMessage("Continue?", nullptr, true, false));
  EXPECT_EQ(prompt.messages[3].buttons, PromptButtons::YesNo);
  trvClearError();
}

// Message 965 after a re-flow hid text under a clip: Yes and No, with
// Cancel only while Replace All runs; the answer is the user's.
TEST(MessageBoxes, TheClipQuestionOffersCancelOnlyDuringReplaceAll) {
  folvo::test::ScriptedPrompt prompt;
  prompt.answers = {PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Cancel};
  EXPECT_EQ(askDeleteHidingClip(false), PromptAnswer::Yes);
  EXPECT_EQ(askDeleteHidingClip(false), PromptAnswer::No);
  EXPECT_EQ(askDeleteHidingClip(true), PromptAnswer::Cancel);
  ASSERT_EQ(prompt.messages.size(), 3u);
  for (const PromptMessage& m : prompt.messages) {
    EXPECT_EQ(m.text, loadStringA(kStrTextHiddenByClip));
    EXPECT_EQ(m.icon, PromptIcon::Question);
  }
  EXPECT_EQ(prompt.messages[1].buttons, PromptButtons::YesNo);
  EXPECT_EQ(prompt.messages[2].buttons, PromptButtons::YesNoCancel);
}

// The toolkit's reason reads as a sentence after the text; without one,
// the error's generic name stands in.
TEST(MessageBoxes, ErrorReasonAsASentence) {
  struct Case {
    int code;
    const char* message;
    const char* shown;
  };
  // The first reason gains a capital and a full stop, the second already has both and is left
  // alone, and the empty one falls back to the name of code 5.
  const Case cases[] = {{5, "document trailer is corrupt", "Opening\n\nDocument trailer is corrupt."},
                        {5, "Write failed: disk full.", "Opening\n\nWrite failed: disk full."},
                        {5, "", "Opening\n\nOpen failed."}};
  for (const Case& c : cases) {
    // The reason goes in as an argument to "%s", so a percent sign in it would not be read as a
    // format.
    trvSetError(c.code, "%s", c.message);
    EXPECT_EQ(formatErrorMessage("Opening"), c.shown) << c.message;
  }
  trvClearError();
  EXPECT_EQ(fileNotFoundMessage("/x/a.pdf"), "/x/a.pdf\nFile not found\nPlease verify the correct file name was given");
}

TEST(MessageBoxes, WithoutAWindowQuestionsAreRefused) {
  // With nobody to ask, a question counts as No, so nothing is replaced without consent. A plain
  // notice still returns true, and a password request fails.
  EXPECT_FALSE(showAppMessage("Replace it?", nullptr, true, false));
  EXPECT_TRUE(showAppMessage("Done.", nullptr, false, false));
  std::string answer;
  EXPECT_FALSE(appPrompt().password(PasswordQuestion{}, &answer));
}

}  // namespace
