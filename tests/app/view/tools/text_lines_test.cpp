// The Text tool's commands on lines and colours on the real two-column
// paper: Fix and Unfix Line Width (no undo group, the lines keep their own
// limits), a line's position ("line position", undone whole), Fit Text
// (its own "Fit Text" step, the text kept), the colour commands' groups
// and the font question the re-flow asks; saved, qpdf and pdftotext read
// the file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/error_status.h"
#include "doc/colour/colour_record.h"
#include "edit/format/select_format.h"
#include "edit/justify/justify.h"
#include "edit/layout/select_lines.h"
#include "edit/layout/story_reflow.h"
#include "shell/app_context.h"
#include "shell/commands/object_attributes.h"
#include "support/page_oracle.h"
#include "support/pdf_oracle.h"
#include "view/text_format_state.h"
#include "view/tools/text_view_host.h"

namespace {

using folvo::test::kLineHeight;
using folvo::test::kProinX;
using folvo::test::kProinY;

// Helpers shared by the tests below. Each needs a story under the caret: SelectProinLines places
// the caret itself, FixedLines starts from the caret's line, and SaveAndRead deletes the tools, so
// it has to come last in a test.
class TextLinesTest : public folvo::test::TextToolTest {
 protected:
  // Clicks at "Proin" and shift-clicks `lines` line heights lower and 30 to the right; page y
  // grows upwards, hence the subtraction. Both end lines count, so 2 selects on three lines. An
  // ASSERT here leaves only the helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void SelectProinLines(int lines) {
    ASSERT_TRUE(ClickAt(kProinX, kProinY));
    // The clock moves on so that the second click is not taken as a double click with the first.
    host.now += 2000;
    ClickAt(kProinX + 30, kProinY - lines * kLineHeight, kToolShiftFlag);
    ASSERT_TRUE(Tool().HasTextSelection());
  }
  // Saves the document and checks the file with qpdf and pdftotext: page
  // 1 still holds `word`.
  void SaveAndRead(const char* word) {
    // The tools go before the save, so Tool() must not be used after this call.
    tools.DeleteTools();
    const std::filesystem::path saved = dir / "saved.pdf";
    ASSERT_EQ(fpDocSave(saved.c_str(), doc->GetFPDoc(), 0, 0, 0), 0) << trvGetErrorMsg();
    // The save is checked before this point, so a machine without the programs still tests it. The
    // skip returns from the helper alone and is no fatal failure to its caller.
    if (!folvo::test::qpdfAvailable() || !folvo::test::pageOraclesAvailable()) GTEST_SKIP() << "no qpdf or pdftotext";
    EXPECT_TRUE(folvo::test::runQpdf({"--check"}, saved).has_value());
    const auto texts = folvo::test::pageTexts(saved);
    ASSERT_TRUE(texts.has_value());
    EXPECT_NE((*texts)[0].find(word), std::string::npos);
  }
  // The lines of the caret's story that have characters and their own limits.
  int FixedLines() {
    int fixed = 0;
    // Starts at the story's first line, not the caret's, so fixed lines above the caret count too.
    for (TLine* line = fpTLFirstLine(Tool().Caret().line); line; line = line->next)
      if (line->count > 0 && fpTLLineHasFixedExtent(line)) ++fixed;
    return fixed;
  }
};

TEST_F(TextLinesTest, FixAndUnfixLineWidthMarkTheSelectedLinesWithoutAnUndoStep) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  const int32_t depth = UndoDepth();
  ASSERT_EQ(FixedLines(), 0);
  ASSERT_TRUE(runTextAttributeCommand(Tool(), cmd::kFixLineWidth));
  EXPECT_EQ(FixedLines(), 1) << "the caret's line";
  TLine* line = Tool().Caret().line;
  float left = 0, right = 0;
  fpTLLineGetLimits(line, &left, &right);
  // Fixing takes the line's present extent as its limits: they equal its box, so the line does not
  // move.
  EXPECT_NEAR(left, line->box.left, 0.01);
  EXPECT_NEAR(right, line->box.right, 0.01);
  EXPECT_EQ(UndoDepth(), depth) << "no undo group";
  ASSERT_TRUE(runTextAttributeCommand(Tool(), cmd::kUnfixLineWidth));
  EXPECT_EQ(FixedLines(), 0);
  ASSERT_NO_FATAL_FAILURE(SelectProinLines(2));
  // The same switch as the two commands, called directly: 1 fixes, 0 unfixes. With a selection it
  // reaches all three lines, where a bare caret gave one.
  Tool().SetFixedLineWidth(1);
  EXPECT_EQ(FixedLines(), 3) << "every line of the selection";
  EXPECT_EQ(Tool().SelectedText().substr(0, 5), "Proin") << "the selection is kept";
  Tool().SetFixedLineWidth(0);
  EXPECT_EQ(FixedLines(), 0);
  EXPECT_EQ(UndoDepth(), depth);
}

TEST_F(TextLinesTest, ALinePositionIsOneGroupThatUndoTakesBack) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  TLine* line = Tool().Caret().line;
  const FPRect before = line->box;
  const std::string text = CaretLineText();
  // The refused call comes first, while no "line position" group exists yet, so the label can show
  // that it opened none.
  Tool().SetLinePosition(before.left + 40, before.right, 3);
  EXPECT_NE(std::string(fpSelectUndoGetLabel(host.select)), "line position") << "side 3 is refused";
  Tool().SetLinePosition(before.left + 40, before.right, 1);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "line position");
  ASSERT_NE(Tool().Caret().line, nullptr);
  // The edit may lay the story out in other lines, so the moved line is looked for from the
  // story's start by its own limits instead of through the earlier pointer.
  line = fpTLFirstLine(Tool().Caret().line);
  TLine* moved = nullptr;
  for (TLine* l = line; l; l = l->next)
    if (l->count > 0 && fpTLLineHasFixedExtent(l)) moved = l;
  ASSERT_NE(moved, nullptr) << "the caret's line has limits of its own";
  float left = 0, right = 0;
  fpTLLineGetLimits(moved, &left, &right);
  EXPECT_NEAR(left, before.left + 40, 0.01);
  EXPECT_NEAR(right, before.right, 0.01);
  EXPECT_GE(moved->box.left, before.left + 39.9f) << "its text starts at the new left";
  EXPECT_TRUE(host.modified);
  UndoSteps(1);
  EXPECT_FALSE(fpTLLineHasFixedExtent(moved)) << "its limits are the galley's again";
  // Places the caret afresh after the Undo, so the text and left edge compared next are those of
  // the line now at "Proin".
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  EXPECT_EQ(CaretLineText(), text) << "one Undo puts the line's text back";
  EXPECT_NEAR(Tool().Caret().line->box.left, before.left, 0.01);
  // A later edit lays the line out in its galley's width again.
  Type(u"x");
  EXPECT_EQ(FixedLines(), 0);
  EXPECT_NEAR(Tool().Caret().line->box.left, before.left, 0.01);
}

TEST_F(TextLinesTest, FitTextIsItsOwnStepAndKeepsTheText) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  const std::string story = StoryText();
  float gapBefore = 0;
  fpTLStoryFitState(Tool().Caret().line, &gapBefore);
  ASSERT_TRUE(runTextAttributeCommand(Tool(), cmd::kFitText));
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Fit Text");
  ASSERT_NE(Tool().Caret().line, nullptr) << "the caret stays in the story";
  EXPECT_EQ(StoryText(), story);
  float gapAfter = 0;
  fpTLStoryFitState(Tool().Caret().line, &gapAfter);
  // The gap has a sign, so its size is compared: a text that ran past the foot and one that ended
  // short of it are judged alike. An unchanged gap passes too.
  EXPECT_LE(std::fabs(gapAfter), std::fabs(gapBefore) + 0.01f) << "the text ends nearer its galley's foot";
  EXPECT_TRUE(host.modified);
  ASSERT_NO_FATAL_FAILURE(SaveAndRead("Proin"));
}

TEST_F(TextLinesTest, ColourCommandsFollowTheirGroupsAndNeedASelection) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  const int32_t depth = UndoDepth();
  // With a bare caret the call still returns 0, so the undo depth is what shows that nothing was
  // done.
  EXPECT_EQ(Tool().RemoveFillColour(1), 0);
  EXPECT_EQ(UndoDepth(), depth) << "nothing without a selection";
  host.now += 2000;
  tools.HandleDoubleClick(0, At(kProinX + 4, kProinY));
  ASSERT_EQ(Tool().SelectedText(), "Proin");
  const FPColour red = fpColourMakeRGB(1, 0, 0), blue = fpColourMakeRGB(0, 0, 1);
  // Fill and stroke are set by two calls but share one undo group; the second Undo further down
  // relies on this.
  ASSERT_EQ(Tool().SetFillColour(red, 0), 0);
  ASSERT_EQ(Tool().SetStrokeColour(blue, 0), 0);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "change colour");
  SelectionColours read;
  ASSERT_TRUE(Tool().GetColours(&read));
  ASSERT_FALSE(read.noFill || read.fillMixed);
  EXPECT_EQ(read.fill.comps[0], 1.0f);
  ASSERT_FALSE(read.noStroke || read.strokeMixed);
  EXPECT_EQ(read.stroke.comps[2], 1.0f);
  const int32_t coloured = UndoDepth();
  ASSERT_EQ(Tool().SetStrokeWidth(2), 0);
  EXPECT_EQ(UndoDepth(), coloured) << "the width is set without a record";
  ASSERT_TRUE(Tool().GetColours(&read));
  EXPECT_FLOAT_EQ(read.lineWidth, 2);
  ASSERT_EQ(Tool().RemoveStrokeColour(), 0);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "remove colour");
  // Starts from a fresh struct so that no value of the earlier read can pass for this one.
  read = SelectionColours{};
  ASSERT_TRUE(Tool().GetColours(&read));
  EXPECT_TRUE(read.noStroke);
  EXPECT_FALSE(read.noFill);
  // Takes back the removal alone. The width left no record, so the next Undo reaches the "change
  // colour" group.
  UndoSteps(1);
  host.now += 2000;
  tools.HandleDoubleClick(0, At(kProinX + 4, kProinY));
  read = SelectionColours{};
  ASSERT_TRUE(Tool().GetColours(&read));
  EXPECT_FALSE(read.noStroke) << "one Undo gives the stroke back";
  UndoSteps(1);
  host.now += 2000;
  tools.HandleDoubleClick(0, At(kProinX + 4, kProinY));
  read = SelectionColours{};
  ASSERT_TRUE(Tool().GetColours(&read));
  // The fill was set before the stroke, so a single step that also undoes the fill proves the two
  // were grouped.
  EXPECT_NE(read.fill.comps[0], 1.0f) << "the fill and the stroke were one group";
  // The No Fill command is labelled "change colour", unlike RemoveStrokeColour above with its
  // "remove colour".
  ASSERT_TRUE(Tool().RunCommand(cmd::kNoFill));
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "change colour");
  ASSERT_NO_FATAL_FAILURE(SaveAndRead("Proin"));
}

TEST_F(TextLinesTest, TheReflowNeverUnembedsAFont) {
  // The error status outlasts the call that set it, so it is cleared before the first check and
  // again at the end for later tests.
  trvClearError();
  EXPECT_EQ(VantaTextObj::UnembedFont(nullptr, 1, nullptr), 0);
  EXPECT_EQ(trvGetError(), 0) << "asked: no";
  // Both calls return 0; only the error status tells them apart. With 1 it stays clear, with 0 it
  // becomes kErrUserCancel.
  EXPECT_EQ(VantaTextObj::UnembedFont(nullptr, 0, nullptr), 0);
  EXPECT_EQ(trvGetError(), kErrUserCancel);
  EXPECT_STREQ(trvGetErrorMsg(), "Cannot unembed font");
  trvClearError();
}

// The hyphenation preference reaches the document at the next re-flow; a
// change lays the whole story out again under it.
TEST_F(TextLinesTest, TheReflowTakesTheHyphenationPreference) {
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  FPDoc* pdf = doc->GetFPDoc();
  AppPrefs& prefs = getAppContext()->prefs;
  // The preferences belong to the application, not to this test, so the old value is kept and put
  // back at the end. The checks after the change are EXPECTs, which let a failing run still reach
  // that line.
  const int kept = prefs.hyphenation;
  ASSERT_EQ(fpTLHyphenationOn(pdf), kept ? 1 : 0) << "set from the preference at the open";
  const std::string text = StoryText();
  prefs.hyphenation = kept ? 0 : 1;
  EXPECT_EQ(Tool().ReflowStory(false), 0) << trvGetErrorMsg();
  // With the preference at 1, the document starts at 1, the preference turns 0, and the re-flow
  // brings the document to 0.
  EXPECT_EQ(fpTLHyphenationOn(pdf), kept ? 0 : 1);
  EXPECT_EQ(StoryText(), text) << "laid out again, its text kept";
  prefs.hyphenation = kept;
}

}  // namespace
