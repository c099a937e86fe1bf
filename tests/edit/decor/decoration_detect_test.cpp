// Recognising decorations: rules under and through a word become its
// underline and strike-through and leave the page; others stay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/page/page_state.h"
#include "edit/decor/decorations.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

// "Word" at 12 points on y = 50 from x = 10 (Helvetica: 28.668 wide).
const std::string kRuledWord = "BT /F1 12 Tf 10 50 Td (Word) Tj ET\n";

// A test puts the word and its rules on a page, runs the detection, and then looks at two results:
// the paths still on the page and the decoration slots of each character.
class DecorationDetectTest : public LayoutTest {
 protected:
  // The rules are written after the word, so they follow its nodes in the page's list. Null means
  // that the content gave no line, and callers check for it before they use the result.
  TLine* detect(const std::string& rules) {
    TLine* line = lineOf(kRuledWord + rules);
    if (!line) return nullptr;
    EXPECT_EQ(fpTLStoryDetectDecorations(line), 0) << trvGetErrorMsg();
    return line;
  }
  int pathCount() const {
    int n = 0;
    for (VisObj* node : nodes()) n += node->kind == kVisPath;
    return n;
  }
  // A character without a record reads as a zeroed slot, so a test can ask for its flag without a
  // null check. The empty slot is static because a reference to it is returned.
  static const TDSlot& slotOf(TLine* line, int index, int slot) {
    static const TDSlot kNone = {};
    const TextEditRecord* record = fpVisText(line->nodes[index])->editRecord;
    return record ? record->slots[slot] : kNone;
  }
};

TEST_F(DecorationDetectTest, AStrokedRuleUnderAWordBecomesItsUnderlineKeepingItsWeightAndPlace) {
  TLine* line = detect("0.6 w 10 49.1 m 38.67 49.1 l S\n");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(pathCount(), 0) << "the rule left the page";
  for (int i = 0; i < line->count; ++i) {
    const TDSlot& s = slotOf(line, i, kTDUnderline);
    EXPECT_EQ(s.on, 1) << i;
    // 0.6 thick and 0.9 below: near the automatic 0.5916 and 0.9084 but
    // not them, so the rule is drawn as it was.
    EXPECT_EQ(s.autoOffset, 0);
    EXPECT_EQ(s.autoWeight, 0);
    EXPECT_NEAR(s.weight, 0.6, 1e-4);
    EXPECT_EQ(s.colourMode, 1) << "black, as the text";
    EXPECT_NEAR(s.offset, -0.9, 1e-3);
    EXPECT_EQ(slotOf(line, i, kTDStrikeThrough).on, 0);
  }
}

TEST_F(DecorationDetectTest, ARuleDrawnAsTheAutomaticOneFollowsTheTextSize) {
  // The rule lies at 50 - 0.9084 = 49.0916 and is 0.5916 thick, just the automatic values for 12
  // points. Both are then marked automatic instead of being kept as numbers, so they change with
  // the text size.
  TLine* line = detect("0.5916 w 10 49.0916 m 38.67 49.0916 l S\n");
  ASSERT_NE(line, nullptr);
  const TDSlot& s = slotOf(line, 0, kTDUnderline);
  EXPECT_EQ(s.on, 1);
  EXPECT_EQ(s.autoOffset, 1);
  EXPECT_EQ(s.autoWeight, 1);
}

TEST_F(DecorationDetectTest, ARuleTwoBelowKeepsItsOwnOffsetAndColour) {
  // RG sets the stroke colour to red, which differs from the black text, so the slot keeps a
  // colour of its own. The rule at 48 is 2 below the baseline at 50, hence the offset of -2.
  TLine* line = detect("1 0 0 RG 1 w 10 48 m 38.67 48 l S\n");
  ASSERT_NE(line, nullptr);
  const TDSlot& s = slotOf(line, 0, kTDUnderline);
  EXPECT_EQ(s.on, 1);
  EXPECT_EQ(s.autoOffset, 0);
  EXPECT_NEAR(s.offset, -2, 1e-3);
  EXPECT_EQ(s.autoWeight, 0);
  EXPECT_FLOAT_EQ(s.weight, 1);
  EXPECT_EQ(s.colourMode, 0) << "red under black text";
}

TEST_F(DecorationDetectTest, AFilledBarThroughTheWordBecomesItsStrikeThrough) {
  // The offset is measured to the middle of the bar: 53.7 + 0.6 / 2 = 54, which is 4 above the
  // baseline. The bar's height becomes the weight.
  TLine* line = detect("10 53.7 28.67 0.6 re f\n");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(pathCount(), 0);
  const TDSlot& s = slotOf(line, 1, kTDStrikeThrough);
  EXPECT_EQ(s.on, 1);
  EXPECT_NEAR(s.weight, 0.6, 1e-3);
  EXPECT_NEAR(s.offset, 4, 1e-3);
  EXPECT_EQ(slotOf(line, 1, kTDUnderline).on, 0);
}

TEST_F(DecorationDetectTest, ARuleUnderPartOfTheWordDecoratesOnlyThatPart) {
  // Under "Wo" only: W is 11.328 wide, o 6.672.
  TLine* line = detect("0.6 w 10 49.1 m 28 49.1 l S\n");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(slotOf(line, 0, kTDUnderline).on, 1);
  EXPECT_EQ(slotOf(line, 1, kTDUnderline).on, 1);
  EXPECT_EQ(slotOf(line, 2, kTDUnderline).on, 0);
  EXPECT_EQ(slotOf(line, 3, kTDUnderline).on, 0);
}

struct KeptRule {
  // The name becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores only.
  const char* name;
  const char* content;
};

class DecorationKeptTest : public DecorationDetectTest, public ::testing::WithParamInterface<KeptRule> {};

TEST_P(DecorationKeptTest, RulesThatAreNoDecorationStay) {
  TLine* line = detect(GetParam().content);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(pathCount(), 1);
  // The record must be missing altogether, not merely have its slots off: a rule that is left
  // alone must not touch the characters.
  for (int i = 0; i < line->count; ++i) EXPECT_EQ(fpVisText(line->nodes[i])->editRecord, nullptr) << i;
}

// Each case fails for one reason: it starts 10 points before the word, lies 6 below the baseline,
// bends between its ends, or is a bar that clips and paints nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, DecorationKeptTest,
    ::testing::Values(KeptRule{"startsFarBeforeTheWord", "0.6 w 0 49.1 m 38.67 49.1 l S\n"},
                      KeptRule{"tooFarBelow", "0.6 w 10 44 m 38.67 44 l S\n"},
                      KeptRule{"aCurve", "0.6 w 10 49.1 m 20 49 30 49 38.67 49.1 c S\n"},
                      KeptRule{"onlyAClip", "10 49 28.67 0.6 re W n\n"}),
    [](const ::testing::TestParamInfo<KeptRule>& info) { return std::string(info.param.name); });

TEST_F(DecorationDetectTest, TheSettingOffLeavesTheRules) {
  // The setting is global to the process. It is turned on again straight after the detection,
  // before an assertion can leave the test and carry it into the next ones.
  fpSetDecorationRuns(0);
  TLine* line = detect("0.6 w 10 49.1 m 38.67 49.1 l S\n");
  fpSetDecorationRuns(1);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(pathCount(), 1);
}

TEST_F(DecorationDetectTest, ARecognisedUnderlineIsDrawnWhereTheRuleWas) {
  TLine* line = detect("0.6 w 10 48 m 38.67 48 l S\n");
  ASSERT_NE(line, nullptr);
  // Lines are drawn only on a page marked as modified. Detection has taken the original rule away,
  // so the one path found below is the line drawn for the underline.
  fpPageSetModified(page);
  ASSERT_EQ(fpTDInstallDecorations(page, page->listHead.next, nullptr), 0);
  std::vector<VisPath*> paths;
  for (VisObj* node : nodes())
    if (node->kind == kVisPath) paths.push_back(fpVisPath(node));
  ASSERT_EQ(paths.size(), 1u);
  // Within 0.1 of the automatic width, the line follows the size: 0.5916.
  EXPECT_NEAR(paths[0]->lineWidth, 0.6, 0.01);
  EXPECT_NEAR(paths[0]->segments->values[0], 10, 1e-3);
  EXPECT_NEAR(paths[0]->segments->values[1], 48, 1e-3);
  // This fixture has no teardown of its own for installed lines, so they are taken out while the
  // page still exists.
  fpTDFreeDecorations(page);
}

}  // namespace
}  // namespace folvo::test
