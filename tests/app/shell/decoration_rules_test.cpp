// The decoration dialog's rules over a gathered settings record: what its
// boxes show (the automatic values of 12-point text, empty boxes and
// indeterminate check boxes where the text differs), the enabling, a click
// on an indeterminate box, the colour chosen and OK's reading of the boxes.
#include "shell/decoration_rules.h"

#include <gtest/gtest.h>

namespace {

// A gathered record: both kinds automatic, in the text's colour, off.
TextDecorationSettings gatheredDefaults() {
  TextDecorationSettings settings{};
  fpTDSetDefaults(&settings);
  return settings;
}

TEST(DecorationRules, AutomaticValuesOfTwelvePointText) {
  TextDecorationSettings settings = gatheredDefaults();
  // At 12 points both kinds share the automatic weight and differ in the offset, which has
  // opposite signs. The same loop therefore shows that the kind picks the caption and the offset.
  const struct {
    int kind;
    const char* caption;
    const char* offset;
  } rows[] = {{kTDUnderline, "Underline Options", "-0.91"}, {kTDStrikeThrough, "Strikethrough Options", "4.00"}};
  for (const auto& row : rows) {
    const DecorationRules rules(&settings, row.kind, 12, nullptr);
    EXPECT_STREQ(rules.Caption(), row.caption);
    EXPECT_EQ(rules.WeightText(), "0.59");
    EXPECT_EQ(rules.OffsetText(), row.offset);
    EXPECT_EQ(rules.Box(kBoxEnable), CheckState::Unchecked);
    EXPECT_EQ(rules.Box(kBoxAutoWeight), CheckState::Checked);
    EXPECT_EQ(rules.Box(kBoxAutoOffset), CheckState::Checked);
    EXPECT_EQ(rules.Box(kBoxSameColour), CheckState::Checked);
    EXPECT_FALSE(rules.DetailsEnabled()) << "everything but Enable greys while it is off";
    EXPECT_FALSE(rules.WeightBoxEnabled());
    EXPECT_FALSE(rules.ChooseEnabled());
  }
  // 7 is neither of the two kinds, so the label falls back to the general one.
  EXPECT_STREQ(decorationUndoLabel(7), "Decoration Options");
}

TEST(DecorationRules, DifferingAttributesShowEmptyAndIndeterminate) {
  TextDecorationSettings settings = gatheredDefaults();
  // Weight, its Auto and Enable differ here while the offset stays common, so one record shows a
  // differing box beside an ordinary one.
  fpTDSetMixed(&settings, kTDUnderline, kTDMixedWeight | kTDMixedOn | kTDMixedAutoWeight, 0);
  // The rules work on this record through the pointer, not on a copy. That is why the checks after
  // OK can read the settings directly, and why the record has to outlive the rules.
  DecorationRules rules(&settings, kTDUnderline, 12, nullptr);
  EXPECT_EQ(rules.WeightText(), "") << "differing weights";
  EXPECT_EQ(rules.OffsetText(), "-0.91");
  EXPECT_EQ(rules.Box(kBoxEnable), CheckState::Indeterminate);
  EXPECT_EQ(rules.Box(kBoxAutoWeight), CheckState::Indeterminate);
  EXPECT_TRUE(rules.DetailsEnabled()) << "an indeterminate Enable leaves the details on";
  // A checked Auto greys its box, but an indeterminate one does not, so a weight for the whole
  // text can still be typed.
  EXPECT_TRUE(rules.WeightBoxEnabled());
  EXPECT_FALSE(rules.OffsetBoxEnabled()) << "a checked Auto greys its box";
  // OK with the weight box still empty leaves each weight as it is.
  rules.Ok("", "-0.91");
  // False means the attribute still counts as differing. The offset, which had a number in its
  // box, reads as clear on the next line.
  EXPECT_FALSE(fpTDFlagIsClear(&settings, kTDUnderline, kTDMixedWeight));
  EXPECT_TRUE(fpTDFlagIsClear(&settings, kTDUnderline, kTDMixedOffset));
  EXPECT_FLOAT_EQ(settings.slots[kTDUnderline].offset, -0.91f) << "stored beside the auto flag";
  // OK reads the offset box even though it is greyed, and storing its number must not turn the
  // automatic offset off.
  EXPECT_EQ(settings.slots[kTDUnderline].autoOffset, 1);
}

TEST(DecorationRules, AClickOnAnIndeterminateBoxUnchecksAndSetsIt) {
  TextDecorationSettings settings = gatheredDefaults();
  fpTDSetMixed(&settings, kTDStrikeThrough, kTDMixedOn, 0);
  // Starts at 1 so that the 0 read after the click can come from nothing but the click.
  fpTDSetFlag(&settings, kTDStrikeThrough, 1);
  DecorationRules rules(&settings, kTDStrikeThrough, 12, nullptr);
  // Click is given the state the box has arrived at, not the one it left: Checked sets the
  // attribute, Unchecked clears it, and Indeterminate is taken as Unchecked.
  rules.Click(kBoxEnable, CheckState::Indeterminate);
  EXPECT_EQ(rules.Box(kBoxEnable), CheckState::Unchecked);
  EXPECT_FALSE(rules.DetailsEnabled());
  EXPECT_TRUE(fpTDFlagIsClear(&settings, kTDStrikeThrough, kTDMixedOn)) << "to be applied";
  EXPECT_EQ(fpTDGetFlag(&settings, kTDStrikeThrough), 0) << "off for the whole text";
  rules.Click(kBoxSameColour, CheckState::Unchecked);
  EXPECT_EQ(fpTDGetColourMode(&settings, kTDStrikeThrough), 0);
  rules.Click(kBoxEnable, CheckState::Checked);
  // Same Colour is now unchecked and Enable checked, the reverse of the defaults, under which the
  // button is grey.
  EXPECT_TRUE(rules.ChooseEnabled()) << "its own colour may be chosen";
  rules.Click(kBoxAutoWeight, CheckState::Unchecked);
  EXPECT_TRUE(rules.WeightBoxEnabled());
  EXPECT_EQ(settings.slots[kTDStrikeThrough].autoWeight, 0);
  EXPECT_EQ(settings.slots[kTDUnderline].on, 0) << "the other kind is left alone";
}

TEST(DecorationRules, TheColourChosenIsStoredUnlessMixedOrNone) {
  TextDecorationSettings settings = gatheredDefaults();
  fpTDSetMixed(&settings, kTDUnderline, kTDMixedColour, 0);
  DecorationRules rules(&settings, kTDUnderline, 12, nullptr);
  // With differing colours there is no single one to show, and the button falls back to black.
  EXPECT_EQ(rules.ButtonColour(), 0u) << "black";
  ColourValue stroke, fill;
  rules.PickerColours(&stroke, &fill);
  EXPECT_EQ(fill.c0, kNoColourMarker) << "the picker's fill is no colour";
  // A marker travels in the first component of an ordinary RGB value, so the rules must look at
  // that component before they store anything.
  rules.ColourChosen(ColourValue(kModelRGB, kMixedColourMarker, 0, 0, 0));
  rules.ColourChosen(ColourValue(kModelRGB, kNoColourMarker, 0, 0, 0));
  // Checked after both markers, because either of them being stored would have cleared the flag.
  EXPECT_FALSE(fpTDFlagIsClear(&settings, kTDUnderline, kTDMixedColour)) << "neither marker changes it";
  rules.ColourChosen(ColourValue(kModelRGB, 255, 0, 128, 0));
  EXPECT_TRUE(fpTDFlagIsClear(&settings, kTDUnderline, kTDMixedColour));
  // Red sits in the lowest byte and blue in the third: 255 + 128 * 65536 = 8388863.
  EXPECT_EQ(rules.ButtonColour(), 255u | 128u << 16);
  FPColour colour{};
  fpTDGetColour(&settings, kTDUnderline, &colour);
  EXPECT_EQ(colour.space, kSpaceDeviceRGB);
  // Components arrive as 0 to 255 and are stored as 0 to 1, so 128 becomes about 0.502.
  EXPECT_NEAR(colour.comps[2], 128 / 255.0f, 1e-6);
}

TEST(DecorationRules, OkReadsTheLeadingNumberOfEachBox) {
  // Leading blanks and a sign are accepted and reading stops at the first character that is no
  // part of the number, so " 2pt" gives 2. Text without a number gives 0, unlike the empty box
  // above, which left the differing weights alone.
  const struct {
    const char* text;
    float value;
  } rows[] = {{"1.5", 1.5f}, {" 2pt", 2}, {"+0.25", 0.25f}, {"-1", -1}, {"thick", 0}};
  for (const auto& row : rows) {
    // A new record for each row, since OK writes into it and a value from the row before could
    // hide a failure.
    TextDecorationSettings settings = gatheredDefaults();
    DecorationRules rules(&settings, kTDUnderline, 12, nullptr);
    rules.Ok(row.text, row.text);
    EXPECT_FLOAT_EQ(settings.slots[kTDUnderline].weight, row.value) << row.text;
    EXPECT_FLOAT_EQ(settings.slots[kTDUnderline].offset, row.value) << row.text;
  }
}

}  // namespace
