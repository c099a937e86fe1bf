// The rules behind the text attribute controls: leading texts, the script
// press table, the Size menu's check, the Align menu's command, subset
// prefixes and the size field's text.
#include "shell/text_format_rules.h"
#include "shell/text_spacing_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/commands/command_ids.h"

namespace {

// Named and "Line" texts give Auto with the number times 1.2, so "2 Line" is 2 x 1.2 = 2.4, and
// they ignore the flag, as "Double" with true shows. Other numbers are points, and there the flag
// picks Exactly or AtLeast.
TEST(TextFormatRules, LeadingTexts) {
  struct Case {
    const char* text;
    bool exactly;
    const char* mode;  // null: not valid
    float value;
  };
  // "Line" without a number counts as one and a half lines, 1.8. Names are case-sensitive, the
  // number must come first though blanks may precede it, and zero lines or an infinite number is
  // refused. The escaped bytes are the one-half sign in UTF-8.
  const Case cases[] = {
      {"Single", false, "Auto", 1.2f},      {"Double", true, "Auto", 2.4f},
      {"1\xC2\xBD Line", false, "Auto", 1.8f}, {"1.5 Line", false, "Auto", 1.8f},
      {"Line", false, "Auto", 1.8f},        {"2 Line", false, "Auto", 2.4f},
      {"12 pt", true, "Exactly", 12},       {"12 pt", false, "AtLeast", 12},
      {" 9.5", false, "AtLeast", 9.5f},     {"single", false, nullptr, 0},
      {"", false, nullptr, 0},              {"pt 12", true, nullptr, 0},
      {"inf", false, nullptr, 0},           {"0 Line", false, nullptr, 0},
  };
  for (const Case& c : cases) {
    const LeadingChoice choice = leadingFromText(c.text, c.exactly);
    EXPECT_EQ(choice.valid, c.mode != nullptr) << c.text;
    // Stops before the mode is compared when either side says the text is not valid, since there
    // is then no mode to rely on.
    if (!c.mode || !choice.valid) continue;
    EXPECT_STREQ(choice.mode, c.mode) << c.text;
    EXPECT_NEAR(choice.value, c.value, 1e-5) << c.text;
  }
}

TEST(TextFormatRules, ScriptPressTable) {
  // The arguments are whether the characters agree, their present script (1 super, 0 plain, -1
  // sub) and whether the superscript button was pressed. Pressing the button of the present script
  // takes it off; the other button switches straight over.
  EXPECT_EQ(nextScript(true, 1, true).attribute, 0);
  EXPECT_STREQ(nextScript(true, 1, true).label, "plain text");
  EXPECT_EQ(nextScript(true, 1, false).attribute, -1);
  EXPECT_STREQ(nextScript(true, 1, false).label, "sub script");
  EXPECT_EQ(nextScript(true, -1, true).attribute, 1);
  EXPECT_EQ(nextScript(true, -1, false).attribute, 0);
  EXPECT_EQ(nextScript(true, 0, true).attribute, 1);
  // The present script is ignored when characters differ: the same 1 and superscript press gave
  // plain text above, but here superscript is applied to all.
  EXPECT_EQ(nextScript(false, 1, true).attribute, 1) << "differing characters: superscript";
  EXPECT_STREQ(nextScript(false, -1, false).label, "sub script");
}

TEST(TextFormatRules, SizeMenuChecksTheMatchingItemElseOther) {
  // Indexes count from 0, so "12" is item 5 and "&Other..." is item 9, the fallback in each case
  // without a match.
  const std::vector<std::string> items = {"4", "6", "8", "9", "10", "12", "14", "18", "72", "&Other..."};
  EXPECT_EQ(sizeMenuCheckIndex(items, true, 12), 5);
  EXPECT_EQ(sizeMenuCheckIndex(items, true, 11), 9) << "no 11 item: Other";
  // Sizes are compared with a small tolerance: a difference of 0.00005 still matches the item,
  // 0.01 does not.
  EXPECT_EQ(sizeMenuCheckIndex(items, true, 12.00005f), 5);
  EXPECT_EQ(sizeMenuCheckIndex(items, true, 12.01f), 9);
  EXPECT_EQ(sizeMenuCheckIndex(items, false, 12), 9) << "without a common font";
  EXPECT_EQ(sizeMenuCheckIndex(items, true, -1), 9) << "mixed sizes";
}

TEST(TextFormatRules, NamesLabelsAndTexts) {
  EXPECT_EQ(alignCommandForLetter('L'), cmd::kAlignLeft);
  EXPECT_EQ(alignCommandForLetter('C'), cmd::kAlignCentre);
  EXPECT_EQ(alignCommandForLetter('R'), cmd::kAlignRight);
  EXPECT_EQ(alignCommandForLetter('F'), cmd::kAlignJustify);
  EXPECT_EQ(alignCommandForLetter(0), 0);
  EXPECT_STREQ(paraKeyUndoLabel("StartIndent"), "left indent");
  EXPECT_STREQ(paraKeyUndoLabel("Exactly"), "leading");
  // A key without a label of its own comes back unchanged as the undo text.
  EXPECT_STREQ(paraKeyUndoLabel("Kerning"), "Kerning");
  // The prefix is removed when there are digits, or nothing at all, before the plus.
  EXPECT_EQ(stripFontPrefix("123+Times-Roman"), "Times-Roman");
  EXPECT_EQ(stripFontPrefix("+Helvetica"), "Helvetica");
  EXPECT_EQ(stripFontPrefix("ABCDEF+Helvetica"), "ABCDEF+Helvetica") << "letters before the plus stay";
  EXPECT_EQ(stripFontPrefix("Helvetica"), "Helvetica");
  EXPECT_EQ(sizeFieldText(12), "12");
  EXPECT_EQ(sizeFieldText(10.5f), "10.5");
  // The size is rounded to one decimal, and a whole size shows no decimal point. A negative size
  // stands for mixed sizes and leaves the field empty.
  EXPECT_EQ(sizeFieldText(11.44f), "11.4");
  EXPECT_EQ(sizeFieldText(-1), "");
}

TEST(TextFormatRules, SpacingFieldsShowAndReadTheirNumbers) {
  // The second argument is the marker that means "no single value". It is passed in because letter
  // and word spacing and space after a paragraph each have their own.
  EXPECT_EQ(numberFieldText(50, kNoSpacingValue), "50");
  EXPECT_EQ(numberFieldText(-2.5f, kNoSpacingValue), "-2.5");
  // Rounded to one decimal this would be a zero that keeps its minus sign.
  EXPECT_EQ(numberFieldText(-0.04f, kNoSpacingValue), "0") << "no negative zero";
  EXPECT_EQ(numberFieldText(kNoSpacingValue, kNoSpacingValue), "") << "no single value: empty";
  EXPECT_EQ(numberFieldText(kNoSpaceAfter, kNoSpaceAfter), "");
  struct Case {
    const char* mode;
    float leading;
    const char* text;
  };
  // An Auto leading is shown divided by 1.2, so 1.5 gives "1.25 Line"; 1.2, 1.8 and 2.4 have names
  // instead. The other modes show points.
  const Case cases[] = {{"Auto", 1.2f, "Single"},  {"Auto", 1.8f, "1\xC2\xBD Line"}, {"Auto", 2.4f, "Double"},
                        {"Auto", 1.5f, "1.25 Line"}, {"Exactly", 14, "14 pt"},       {"AtLeast", 12.5f, "12.5 pt"},
                        {"Auto", kNoSpacingValue, ""}};
  for (const Case& c : cases) {
    const std::string text = leadingFieldText(c.mode, c.leading, kNoSpacingValue);
    EXPECT_EQ(text, c.text) << c.mode << " " << c.leading;
    if (text.empty()) continue;
    // The text "12.5 pt" does not say whether it is Exactly or AtLeast, so the mode has to be
    // handed back through the flag for the round trip to hold.
    const LeadingChoice back = leadingFromText(text, std::string_view(c.mode) == "Exactly");
    EXPECT_STREQ(back.mode, c.mode) << text << " reads back as it was shown";
    EXPECT_NEAR(back.value, c.leading, 1e-4) << text;
  }
  float value = 0;
  EXPECT_TRUE(wholeFieldValue("2.5", &value));
  EXPECT_EQ(value, 3) << "half away from zero";
  EXPECT_TRUE(wholeFieldValue("-2.5", &value));
  EXPECT_EQ(value, -3);
  // Reading stops at the first character that is not part of the number, so trailing text does no
  // harm; a text with no number at the start is refused.
  EXPECT_TRUE(wholeFieldValue("12x", &value));
  EXPECT_EQ(value, 12);
  EXPECT_FALSE(wholeFieldValue("wide", &value));
}

}  // namespace
