// The formats of Find & Replace without a window: the summaries, the
// alignment letter a replacement gets, the dialogs' colours as page
// colours, the format dialogs' size text, colour start and OK, and the
// format sample's flags.
#include "shell/find_format.h"

#include <gtest/gtest.h>

#include "shell/format_dialog_rules.h"
#include "shell/format_sample.h"

namespace {

TEST(FindFormat, SummariesNameWhatIsSet) {
  TextFormat format;
  EXPECT_TRUE(format.Empty());
  EXPECT_EQ(findFormatSummary(format), "");
  // The marker for no colour is a setting in its own right, different from a colour that was left
  // out.
  format.stroke = ColourValue(kModelRGB, kNoColourMarker, 0, 0, 0);
  EXPECT_FALSE(format.Empty()) << "no stroke is a criterion";
  EXPECT_EQ(findFormatSummary(format), "colour");
  format.font = "Times";
  format.size = 10.5f;
  EXPECT_EQ(findFormatSummary(format), "font, size, colour");
  // The layout holds the reflow, the line alignment and the new text's alignment. Line reflow
  // names the second value and ignores the third, new text does the opposite, and a paragraph
  // names neither.
  const struct {
    ReplaceLayout layout;
    const char* summary;
  } rows[] = {
      {{kReflowParagraph, 3, 2}, "reflow para"},
      {{kReflowLine, 0, 2}, "reflow line, align auto"},
      {{kReflowLine, 4, 0}, "reflow line, align full"},
      {{kReflowNewText, 4, 1}, "reflow text, align centre"},
  };
  for (const auto& row : rows) EXPECT_EQ(replaceFormatSummary(TextFormat{}, row.layout), row.summary);
  EXPECT_EQ(replaceFormatSummary(format, {kReflowNewText, 0, 2}), "font, size, colour, reflow text, align right");
}

TEST(FindFormat, AlignmentLetters) {
  // Line reflow reads the second value, where 0 is automatic and gives no letter. The other two
  // reflows read the third, which counts from 0 as L, C, R, so the same number means different
  // letters: 1 is 'L' for a line and 'C' for new text.
  const struct {
    ReplaceLayout layout;
    int letter;
  } rows[] = {
      {{kReflowLine, 0, 1}, 0},   {{kReflowLine, 1, 1}, 'L'},      {{kReflowLine, 2, 0}, 'C'},
      {{kReflowLine, 3, 0}, 'R'}, {{kReflowLine, 4, 0}, 'F'},      {{kReflowNewText, 4, 0}, 'L'},
      {{kReflowNewText, 0, 1}, 'C'}, {{kReflowParagraph, 0, 2}, 'R'},
  };
  for (const auto& row : rows)
    EXPECT_EQ(replaceAlignLetter(row.layout), row.letter) << row.layout.reflow << " " << row.layout.lineAlignment;
}

TEST(FindFormat, DialogColoursAsPageColours) {
  FPColour colour{};
  int none = 0;
  EXPECT_FALSE(formatColour(notInFormat(), &colour, &none)) << "mixed: no criterion";
  // No colour succeeds and raises the flag, whereas mixed fails; callers need both results to tell
  // the cases apart.
  ASSERT_TRUE(formatColour(ColourValue(kModelRGB, kNoColourMarker, 0, 0, 0), &colour, &none));
  EXPECT_EQ(none, 1);
  // Grey counts percent of black, so 25 becomes 1 - 0.25 = 0.75. RGB and Lab divide by 255 (51
  // gives 0.2) and CMYK divides by 100 (40 gives 0.4).
  const struct {
    ColourValue value;
    int space, count;
    float c0, c3;
  } rows[] = {
      {ColourValue(kModelGrey, 25, 0, 0, 0), kSpaceDeviceGray, 1, 0.75f, 0},
      {ColourValue(kModelRGB, 255, 51, 0, 0), kSpaceDeviceRGB, 3, 1, 0},
      {ColourValue(kModelCMYK, 10, 20, 30, 40), kSpaceDeviceCMYK, 4, 0.1f, 0.4f},
      {ColourValue(kModelLab, 51, 128, 128, 0), kSpaceLab, 3, 0.2f, 0},
  };
  for (const auto& row : rows) {
    // Cleared for each row, since the fourth component is compared with 0 even where the colour
    // has fewer.
    colour = FPColour{};
    ASSERT_TRUE(formatColour(row.value, &colour, &none));
    // The flag still holds 1 from the call before the table, so the first row shows that a real
    // colour resets it.
    EXPECT_EQ(none, 0);
    EXPECT_EQ(colour.space, row.space);
    EXPECT_EQ(colour.count, row.count);
    EXPECT_NEAR(colour.comps[0], row.c0, 1e-6);
    EXPECT_NEAR(colour.comps[3], row.c3, 1e-6);
  }
}

TEST(FormatDialogRules, SizesAndOkReadBack) {
  FormatDialogRules find(true), replace(false);
  EXPECT_STREQ(find.Caption(), "Find Format");
  EXPECT_STREQ(replace.AnyText(), "Unchanged");
  EXPECT_EQ(find.SizeText(), "") << "any: the list's first entry";
  // The arguments are font, size text, fill ticked and stroke ticked. The dialog's word for no
  // choice is stored as an empty font and size 0, which makes the format empty.
  find.Ok("Any", "Any", false, false);
  EXPECT_TRUE(find.Format().Empty()) << "Any, Any and no colour";
  find.Ok("Helvetica", "10.5", true, false);
  EXPECT_EQ(find.SizeText(), "10.5");
  EXPECT_EQ(find.fontName, "Helvetica");
  find.Ok("Helvetica", "12", true, false);
  EXPECT_EQ(find.SizeText(), "12");
  const TextFormat format = find.Format();
  EXPECT_EQ(format.fill.c0, 0) << "the ticked fill, black";
  EXPECT_EQ(format.stroke.c0, kMixedColourMarker) << "the stroke is not ticked";
  // A size that is not a number is stored as 0, the same as no size, without an error.
  replace.Ok("Unchanged", "big", false, true);
  EXPECT_EQ(replace.fontName, "");
  EXPECT_EQ(replace.size, 0);
  EXPECT_EQ(replace.Format().stroke.c0, kNoColourMarker) << "no stroke, ticked";
}

TEST(FormatDialogRules, ColoursStartFromTheSelectionOrStayAsTheyWere) {
  FormatDialogRules rules(true);
  // The first call without a selection sets the starting colours, black fill and no stroke, and
  // records that in coloursInitialised.
  rules.StartColours(nullptr);
  EXPECT_EQ(rules.coloursInitialised, 1);
  EXPECT_EQ(rules.fill.c0, 0);
  EXPECT_EQ(rules.stroke.c0, kNoColourMarker);
  rules.useFill = 1;
  rules.fill = ColourValue(kModelRGB, 200, 0, 0, 0);
  // The colours are initialised by now, so asking for a selection that does not exist must not
  // reset them to black.
  rules.fromSelection = 1;
  rules.StartColours(nullptr);
  EXPECT_EQ(rules.useFill, 1) << "no selection: the colours and boxes stay";
  EXPECT_EQ(rules.fill.c0, 200);
  SelectionFormat selected;
  selected.fill = ColourValue(kModelGrey, 50, 0, 0, 0);
  selected.stroke = notInFormat();
  rules.StartColours(&selected);
  EXPECT_EQ(rules.useFill, 0) << "the selection's colours, both boxes cleared";
  EXPECT_EQ(rules.fill.model, kModelGrey);
  rules.fill = ColourValue(kModelRGB, 9, 9, 9, 0);
  rules.fromSelection = 0;
  rules.StartColours(&selected);
  EXPECT_EQ(rules.fill.c0, 9) << "not asked to start from the selection";
  EXPECT_STREQ(reflowTip(kReflowParagraph), "Reflows the entire paragraph");
  EXPECT_STREQ(reflowTip(kReflowNewText), "Aligns the New text in the area occupied by the Old text");
}

TEST(FormatSample, FlagsSetStyleAndAlignment) {
  FormatSample sample;
  EXPECT_EQ(sample.face, "MS Sans Serif");
  EXPECT_EQ(sample.size, 8);
  EXPECT_EQ(sample.align, SampleAlign::Left);
  sample.SetFormat("Small Fonts", 11, 0x505050, kSampleBold | kSampleCentred | kSampleRight);
  EXPECT_TRUE(sample.bold);
  EXPECT_FALSE(sample.italic);
  EXPECT_EQ(sample.align, SampleAlign::Centred) << "0x20 wins over 0x80";
  // The alignments replace one another, while the style flags only add up over the calls.
  sample.SetFormat("Small Fonts", 11, 0x505050, kSampleRight | kSampleUnderline);
  EXPECT_EQ(sample.align, SampleAlign::Right);
  EXPECT_TRUE(sample.bold) << "a flag absent clears nothing";
  EXPECT_TRUE(sample.underline);
  sample.SetFormat("Small Fonts", 11, 0x505050, kSampleLeft);
  EXPECT_EQ(sample.align, SampleAlign::Left);
}

}  // namespace
