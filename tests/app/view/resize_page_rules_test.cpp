/*
 * Checks how typed widths and heights become the new size of a page, without a dialog. The tests
 * edit field 0, the width, or field 1, the height, then read back both the texts shown and the
 * sizes taken, which can differ. While proportions are kept an edit also changes the other field,
 * and a change of unit converts both through the page's own size. Messages to the user are
 * collected by a scripted prompt, so a test can check their wording and number.
 */
#include "view/resize_page_rules.h"

#include <gtest/gtest.h>

#include "core/base/error_status.h"
#include "shell/app_test_helpers.h"

namespace {

// A Letter page, 8.5 by 11 inches.
constexpr ShownPageSize kLetter{612, 792};

class ResizeRulesTest : public ::testing::Test {
 protected:
  std::vector<std::string> told() const {
    std::vector<std::string> texts;
    for (const PromptMessage& message : prompt.messages) texts.push_back(message.text);
    return texts;
  }
  folvo::test::ScriptedPrompt prompt;
  ResizePageRules rules{kLetter};
};

TEST_F(ResizeRulesTest, OpensAtAHundredPercentKeptInProportion) {
  EXPECT_EQ(rules.WidthText(), "100");
  EXPECT_EQ(rules.HeightText(), "100");
  EXPECT_EQ(rules.Units(), kUnitPercent);
  EXPECT_TRUE(rules.Constrained());
  rules.EditSize(0, "50");
  EXPECT_EQ(rules.HeightText(), "50");
  EXPECT_EQ(rules.Width(), 50);
  EXPECT_EQ(rules.Height(), 50);
  rules.EditSize(1, "75.5");
  EXPECT_EQ(rules.WidthText(), "75.5") << "in percent the other field takes the text as typed";
  EXPECT_FLOAT_EQ(rules.Width(), 75.5f);
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(ResizeRulesTest, AnAbsoluteUnitKeepsTheProportionsOfTheSizesShown) {
  rules.ChangeUnits(kUnitInches);
  EXPECT_EQ(rules.WidthText(), "8.50");
  EXPECT_EQ(rules.HeightText(), "11");
  rules.EditSize(0, "4.25");
  // 4.25 is half of the page's 8.50 inches, so the height becomes half of 11.
  EXPECT_EQ(rules.HeightText(), "5.50");
  rules.EditSize(0, "2.125");
  EXPECT_EQ(rules.WidthText(), "2.125") << "the field typed in keeps its text";
  EXPECT_EQ(rules.HeightText(), "2.75");
  EXPECT_FLOAT_EQ(rules.Width(), 2.125f) << "the size taken is the one typed";
  EXPECT_FLOAT_EQ(rules.Height(), 2.75f);
  // Back to percent and on to centimetres: converted through the page's size.
  rules.ChangeUnits(kUnitPercent);
  EXPECT_EQ(rules.WidthText(), "25");
  EXPECT_EQ(rules.HeightText(), "25");
  rules.ChangeUnits(kUnitCentimetres);
  // A quarter of 8.5 inches is 2.125 inches, times 2.54 is 5.3975, shown with two decimals.
  EXPECT_EQ(rules.WidthText(), "5.40");
  rules.ChangeUnits(kUnitPicas);
  // 2.125 inches are 153 points, and at 12 points to the pica that is 12.75.
  EXPECT_EQ(rules.WidthText(), "12.75");
  EXPECT_EQ(rules.HeightText(), "16.50");
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(ResizeRulesTest, TextsThatAreNoNumbersAreToldOncePerChange) {
  rules.EditSize(0, "5x");
  rules.EditSize(0, "5xy");
  rules.EditSize(1, "h");
  EXPECT_EQ(told(), (std::vector<std::string>{"Please insert a numeric character in the 'width' text box",
                                              "Please insert a numeric character in the 'width' text box",
                                              "Please insert a numeric character in the 'height' text box"}));
  EXPECT_EQ(rules.Width(), 100) << "a refused text changes no size";
  EXPECT_EQ(rules.Height(), 100);
  EXPECT_EQ(trvGetError(), 0) << "the error is cleared once told";
  EXPECT_EQ(rules.HeightText(), "h") << "the field keeps what was typed";
  // A valid height clears the "h" and sets both fields to 100, the start for the edits of the
  // width below.
  rules.EditSize(1, "100");
  // An empty field or one below 0.01 is taken as a text alone.
  rules.EditSize(0, "");
  rules.EditSize(0, "0.001");
  EXPECT_EQ(rules.Width(), 100);
  EXPECT_EQ(rules.HeightText(), "100");
  EXPECT_EQ(prompt.messages.size(), 3u);
}

TEST_F(ResizeRulesTest, LeavingAFieldTooSmallPutsTheSmallestSize) {
  rules.ToggleConstrain();
  ASSERT_FALSE(rules.Constrained());
  rules.EditSize(1, "0");
  // Typing 0 alone gives no message; the lower limit is applied when the field is left.
  rules.LeaveSize(1);
  EXPECT_EQ(told(), std::vector<std::string>{"Value inserted is too low. 0.01 inserted"});
  EXPECT_EQ(rules.HeightText(), "0.01");
  EXPECT_FLOAT_EQ(rules.Height(), 0.01f);
  EXPECT_EQ(rules.WidthText(), "100") << "proportions not kept: the width stays";
  rules.LeaveSize(0);
  rules.LeaveSize(1);
  EXPECT_EQ(prompt.messages.size(), 1u) << "sizes large enough are left alone";
}

TEST_F(ResizeRulesTest, TickingConstrainAgainCopiesTheFieldEditedLast) {
  rules.ToggleConstrain();
  rules.EditSize(0, "30");
  EXPECT_EQ(rules.HeightText(), "100");
  EXPECT_EQ(rules.Height(), 100);
  rules.ToggleConstrain();
  EXPECT_TRUE(rules.Constrained());
  // The width was edited last, so its 30 replaces the height's 100 and not the other way round.
  EXPECT_EQ(rules.HeightText(), "30");
  EXPECT_EQ(rules.Height(), 30);
  // In an absolute unit ticking it copies nothing.
  rules.ToggleConstrain();
  rules.ChangeUnits(kUnitPoints);
  rules.EditSize(1, "100");
  rules.ToggleConstrain();
  // 30 percent of 612 points is 183.60. It stays beside the typed height of 100, though the two
  // are out of proportion.
  EXPECT_EQ(rules.WidthText(), "183.60");
  EXPECT_EQ(rules.HeightText(), "100");
}

}  // namespace
