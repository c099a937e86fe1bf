/*
 * Checks the wording of the feedback note and the layout of the message, where the version is
 * printed with three decimals and the suggestion is closed by a newline.
 */
#include "shell/feedback.h"

#include <gtest/gtest.h>

namespace {

TEST(FeedbackTexts, TheNoteSaysWhereToSendAndTheMessageWhat) {
  const std::string note = feedbackNote();
  EXPECT_NE(note.find(kSuggestionsPage), std::string::npos) << note;
  EXPECT_NE(note.find("sends nothing"), std::string::npos) << note;
  EXPECT_EQ(std::string(kSuggestionsPage).rfind("https://", 0), 0u);
  EXPECT_NE(std::string(kSuggestionsPage).find("/site/suggestions.php"), std::string::npos);
  EXPECT_EQ(feedbackMessage("Line one\nline two", 4.3f),
            "Product: Folvo (Version 4.300)\nSuggestion:\nLine one\nline two\n");
}

}  // namespace
