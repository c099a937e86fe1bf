// The ruler's arithmetic: the unit for the preference (an unknown one
// inches), twips and pixels at a zoom, the scale's ticks in inches and
// points, and the indent record both ways.
#include "view/ruler_scale.h"

#include <gtest/gtest.h>

#include "shell/app_tables.h"

namespace {

TEST(RulerScale, UnitsAndTwips) {
  EXPECT_EQ(rulerMeasure(0).twipsPerUnit, 1440);
  EXPECT_EQ(rulerMeasure(1).twipsPerUnit, 568) << "centimetres as the program counts them";
  EXPECT_EQ(rulerMeasure(2).twipsPerUnit, 20);
  EXPECT_EQ(rulerMeasure(3).twipsPerUnit, 240);
  // Comparing addresses shows that the fallback hands back the inch entry itself, not an equal
  // copy.
  EXPECT_EQ(&rulerMeasure(-1), &rulerMeasure(0)) << "an unknown unit: inches";
  EXPECT_EQ(&rulerMeasure(4), &rulerMeasure(0));
  EXPECT_EQ(twipsToPixels(1440, 1.0f), 72);
  EXPECT_EQ(twipsToPixels(720, 1.0f), 36);
  EXPECT_EQ(twipsToPixels(180, 1.0f), 9);
  EXPECT_EQ(twipsToPixels(1440, 2.0f), 144);
  // 1439 / 20 is 71.95, so a twip short of the inch loses a whole pixel.
  EXPECT_EQ(twipsToPixels(1439, 1.0f), 71) << "integer division truncates";
  EXPECT_EQ(pixelsToTwips(72, 1.0f), 1440);
  EXPECT_EQ(pixelsToTwips(36, 0.5f), 1440);
  // A zoom of zero gives 0 instead of dividing by it.
  EXPECT_EQ(pixelsToTwips(10, 0.0f), 0);
}

TEST(RulerScale, TicksInInchesAndPoints) {
  // Ticks stand every 180 twips, an eighth of an inch, with none at zero; the extra twip keeps the
  // one at 2880, so index i lies at (i + 1) * 180.
  const std::vector<RulerTick> inches = rulerTicks(rulerMeasure(0), 2 * 1440 + 1);
  ASSERT_EQ(inches.size(), 16u);
  EXPECT_EQ(inches[0].twips, 180);
  EXPECT_EQ(inches[0].height, 2);
  EXPECT_EQ(inches[3].height, 5) << "half an inch";
  EXPECT_EQ(inches[7].label, 1);
  EXPECT_EQ(inches[15].label, 2);
  const std::vector<RulerTick> points = rulerTicks(rulerMeasure(2), 3 * 720 + 1);
  std::vector<int> labels;
  for (const RulerTick& tick : points)
    if (tick.label >= 0) labels.push_back(tick.label);
  EXPECT_EQ(labels, (std::vector<int>{36, 72, 108}));
}

TEST(RulerScale, IndentRecordBothWays) {
  // The ruler measures the first line from the margin, (36 + 12) * 20 = 960, and the other lines
  // from the first, -12 * 20 = -240; going back, (960 - 240) / 20 restores 36.
  const RulerIndents ruler = rulerIndentsFromParagraph({36, 18, 12});
  EXPECT_EQ(ruler.firstLine, 960);
  EXPECT_EQ(ruler.right, 360);
  EXPECT_EQ(ruler.textIndent, -240);
  const ParagraphIndents back = paragraphFromRulerIndents(ruler);
  EXPECT_FLOAT_EQ(back.start, 36);
  EXPECT_FLOAT_EQ(back.end, 18);
  EXPECT_FLOAT_EQ(back.firstLine, 12);
}

}  // namespace
