// The text spacing dialogs' rules: Letter Spacing's empty boxes and changed
// flags, Line Spacing's start, display and switching between points and
// multiples, Paragraph Spacing's box text.
#include "shell/text_spacing_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(TextSpacingRules, LetterSpacingAppliesOnlyWhatChanged) {
  LetterSpacingRules mixed(kNoSpacingValue, 20);
  EXPECT_EQ(mixed.LetterText(), "") << "differing letter spacings show an empty box";
  EXPECT_EQ(mixed.WordText(), "20.00");
  // The box shows two decimals, so retyped text can differ slightly from the stored value. A
  // difference of 0.00001 does not count as a change.
  mixed.Ok("", "20.00001");
  EXPECT_FALSE(mixed.LetterChanged()) << "an empty box changes nothing";
  EXPECT_FALSE(mixed.WordChanged()) << "the shown value retyped";
  LetterSpacingRules typed(0, 0);
  // The number at the start is used and the unit after it ignored.
  typed.Ok("50 em", "abc");
  EXPECT_TRUE(typed.LetterChanged());
  EXPECT_FLOAT_EQ(typed.Letter(), 50);
  EXPECT_FALSE(typed.WordChanged()) << "a text without a number reads 0, the value it had";
}

TEST(TextSpacingRules, LineSpacingStartsFromTheParagraph) {
  // The third argument is the height of a single line in points, here font size times 1.2. An Auto
  // leading is shown as a multiple of 1.2, so 1.8 / 1.2 gives "1.50".
  const LeadingRules automatic(1.8f, "Auto", 12 * 1.2f);
  EXPECT_EQ(automatic.Fill().index, LeadingRules::kMultiple);
  EXPECT_EQ(automatic.Fill().text, "1.50");
  EXPECT_EQ(automatic.Fill().label, "lines");
  LeadingRules exactly(14, "Exactly", 10 * 1.2f);
  EXPECT_EQ(exactly.Fill().index, LeadingRules::kExactly);
  EXPECT_EQ(exactly.Fill().text, "14.0");
  EXPECT_EQ(exactly.Fill().label, "pts");
  // Collect takes the newly chosen mode together with the text still in the box, which was written
  // for the old mode. Switching to a multiple divides the 14 points by the 12 point single line,
  // giving 1.1667, shown as "1.17".
  exactly.Collect(LeadingRules::kMultiple, "14.0");
  EXPECT_EQ(exactly.Fill().text, "1.17") << "14 / (10 x 1.2)";
  exactly.Collect(LeadingRules::kAtLeast, "1.17");
  EXPECT_EQ(exactly.Fill().text, "14.0") << "the kept points come back";
  EXPECT_EQ(exactly.Mode(), "AtLeast");
}

TEST(TextSpacingRules, LineSpacingWithoutALeading) {
  // With no leading to start from, the kept points are the single line height, 12, which is what
  // Exactly applies below.
  LeadingRules none(kNoSpacingValue, "", 12);
  EXPECT_EQ(none.Fill().index, LeadingRules::kNone);
  EXPECT_EQ(none.Fill().text, "");
  none.Collect(LeadingRules::kMultiple, "");
  EXPECT_FLOAT_EQ(none.Value(), 2.5f) << "a multiple below 0.1 starts at 2.5";
  none.Collect(LeadingRules::kExactly, "");
  EXPECT_FLOAT_EQ(none.Value(), 12) << "an empty box on Exactly applies the kept points";
  // Typing is reported through OnValueChange before Collect applies it; from then on 16 replaces
  // the kept 12.
  none.OnValueChange(LeadingRules::kExactly, "16");
  none.Collect(LeadingRules::kExactly, "16");
  EXPECT_EQ(none.Mode(), "Exactly");
  EXPECT_FLOAT_EQ(none.Value(), 16);
  // Going back to no mode yields the marker value even though 16 points were set just before.
  none.Collect(LeadingRules::kNone, "");
  EXPECT_EQ(none.Mode(), "");
  EXPECT_FLOAT_EQ(none.Value(), kNoSpacingValue) << "no mode and an empty box change nothing";
}

TEST(TextSpacingRules, NumberBoxes) {
  // Space after is rounded to one decimal without trailing zeros, while the font size box below
  // keeps two, as 10.25 shows.
  EXPECT_EQ(spaceAfterText(3.14f), "3.1");
  EXPECT_EQ(spaceAfterText(6), "6");
  EXPECT_EQ(spaceAfterText(kNoSpaceAfter), "");
  float value = 0;
  EXPECT_TRUE(readNumberBox("4.5", &value));
  EXPECT_FLOAT_EQ(value, 4.5f);
  EXPECT_FALSE(readNumberBox("none", &value));
  EXPECT_EQ(fontSizeText(12), "12");
  EXPECT_EQ(fontSizeText(10.25f), "10.25");
  EXPECT_EQ(fontSizeText(-1), "") << "mixed sizes: an empty box";
}

// OK on Paragraph Spacing's empty box changes nothing; on Font Size's it
// asks for a number, as on a text without one.
TEST(TextSpacingRules, OkOnANumberBox) {
  // The flag matters for an empty box alone: "big" is refused and a number accepted whichever way
  // it is set.
  const struct {
    const char* text;
    bool emptyCancels;
    NumberBoxOk ok;
  } rows[] = {{"", true, NumberBoxOk::Cancel},     {"", false, NumberBoxOk::Refuse},
              {"12", false, NumberBoxOk::Accept},  {"6.5", true, NumberBoxOk::Accept},
              {"big", false, NumberBoxOk::Refuse}, {"big", true, NumberBoxOk::Refuse}};
  for (const auto& row : rows)
    EXPECT_EQ(numberBoxOk(row.text, row.emptyCancels), row.ok) << "'" << row.text << "' " << row.emptyCancels;
}

}  // namespace
