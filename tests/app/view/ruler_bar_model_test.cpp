// The ruler without a window: markers placed from what the view reports,
// the scale in pixels at a zoom and unit, and drags of the indent markers
// held to their ranges and handed back as the indent record.
#include "view/ruler_bar_model.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A Letter page with one-inch margins at 100%, the view's page 10 pixels in
// from its left edge; the paragraph: left indent 18 points, first line
// another 18 in, no right indent.
RulerViewState letterPage() {
  RulerViewState view;
  view.unit = 0;
  view.pageWidth = 612 * 20;
  view.pageHeight = 792 * 20;
  view.leftMargin = 1440;
  view.rightMargin = 1440;
  view.indents.indents = rulerIndentsFromParagraph({18, 0, 18});
  view.indents.known = true;
  view.zoom = 1;
  view.centring = 10;
  return view;
}

// One inch is 1440 ruler units and 72 pixels at 100%, so a pixel is 20 units; the 10 is the page's
// own offset in the view.
constexpr int kZero = 10 + 72;       // the left margin's x
constexpr int kIndentRow = 14;       // through the indent triangles
constexpr int kBoxRow = 20;          // through the left indent's box
constexpr int kFirstLineRow = 3;

// Each test starts with the ruler already set from the Letter page, so marker positions in pixels
// are kZero plus units divided by 20.
class RulerDrag : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ruler.OnUpdateCmdUI(letterPage())); }
  // Runs a whole drag: press, one move, release at the same height. The press must hit a marker;
  // if no drop comes back the test is marked failed and goes on with an empty one.
  RulerDrop Drag(float fromX, float fromY, float toX) {
    EXPECT_TRUE(ruler.ButtonDown({fromX, fromY}));
    ruler.MouseMove({toX, fromY});
    const std::optional<RulerDrop> drop = ruler.ButtonUp({toX, fromY});
    EXPECT_TRUE(drop.has_value());
    return drop.value_or(RulerDrop{});
  }
  RulerBarModel ruler;
};

TEST_F(RulerDrag, MarkersStandWhereTheViewSays) {
  EXPECT_EQ(ruler.Mapping().origin, kZero);
  // The left indent of 18 points is 360 units and the first line, 18 further in, is 720. The right
  // marker is the page's 12240 less two margins of 1440.
  EXPECT_EQ(ruler.LeftMarker().Position(), 360);
  EXPECT_EQ(ruler.FirstLineMarker().Position(), 720);
  EXPECT_EQ(ruler.RightMarker().Position(), 9360) << "the usable width less no right indent";
  EXPECT_FALSE(ruler.OnUpdateCmdUI(letterPage())) << "nothing changed: no repaint";
  RulerViewState scrolled = letterPage();
  scrolled.scroll = 30;
  EXPECT_TRUE(ruler.OnUpdateCmdUI(scrolled)) << "scrolling moves the scale with the page";
  EXPECT_EQ(ruler.Mapping().origin, kZero - 30);
  RulerViewState zoomed = letterPage();
  zoomed.zoom = 2;
  EXPECT_TRUE(ruler.OnUpdateCmdUI(zoomed));
  // Zoom doubles the margin to 144 pixels but not the 10 pixels beside the page.
  EXPECT_EQ(ruler.Mapping().origin, 10 + 144);
}

TEST_F(RulerDrag, TheLowerPartMovesTheLeftIndentAlone) {
  const RulerDrop drop = Drag(kZero + 18, kIndentRow, kZero + 54);
  EXPECT_EQ(drop.marker, 1);
  EXPECT_EQ(drop.indents.firstLine, 720) << "the first line stays";
  // The text indent is stored relative to the first line, so the left indent is the sum of the
  // two: 54 pixels times 20 is 1080.
  EXPECT_EQ(drop.indents.firstLine + drop.indents.textIndent, 1080);
  EXPECT_EQ(drop.indents.right, 0);
  const ParagraphIndents paragraph = paragraphFromRulerIndents(drop.indents);
  EXPECT_FLOAT_EQ(paragraph.start, 54);
  // 720 - 1080 is -360 units, or -18 points.
  EXPECT_FLOAT_EQ(paragraph.firstLine, -18) << "the first line now hangs out";
}

TEST_F(RulerDrag, TheBoxMovesBothAndStopsWhereEitherWouldLeave) {
  // The box travels 40 pixels, which is 800 units, and both markers move by that much.
  RulerDrop drop = Drag(kZero + 18, kBoxRow, kZero + 58);
  EXPECT_EQ(drop.indents.firstLine, 720 + 800);
  EXPECT_EQ(drop.indents.textIndent, -360) << "the first line keeps its distance";
  // The drag starts at 58 because the first one left the box there: 360 + 800 is 1160 units.
  drop = Drag(kZero + 58, kBoxRow, 2000);
  EXPECT_EQ(drop.indents.firstLine, 9360) << "the first line reached the right indent";
  EXPECT_EQ(drop.indents.firstLine + drop.indents.textIndent, 9000);
}

TEST_F(RulerDrag, RangesHoldTheMarkers) {
  // Pixel 0 is 82 pixels left of the zero point, or -1640 units, so the limit of -1440 takes hold.
  RulerDrop drop = Drag(kZero + 18, kIndentRow, 0);
  EXPECT_EQ(drop.indents.firstLine + drop.indents.textIndent, -1440) << "no further left than the margin";
  // Reporting the page again puts the markers back before the next drag. Without the second such
  // call the right marker would still stand at 720 and hold the first line there.
  ruler.OnUpdateCmdUI(letterPage());
  drop = Drag(kZero + 468, kIndentRow, kZero + 5);
  EXPECT_EQ(drop.marker, 2);
  EXPECT_EQ(drop.indents.right, 9360 - 720) << "the right indent stops at the first line";
  ruler.OnUpdateCmdUI(letterPage());
  // 600 pixels would be 12000 units, beyond the right indent at 9360.
  drop = Drag(kZero + 36, kFirstLineRow, kZero + 600);
  EXPECT_EQ(drop.marker, 0);
  EXPECT_EQ(drop.indents.firstLine, 9360) << "the first line stops at the right indent";
}

TEST_F(RulerDrag, APressBesideTheMarkersTakesNothing) {
  EXPECT_FALSE(ruler.ButtonDown({kZero + 200, kIndentRow}));
  EXPECT_FALSE(ruler.ButtonUp({kZero + 200, kIndentRow}).has_value());
  EXPECT_FALSE(ruler.GuideX().has_value());
  // This press is never released, so the drag is still going on when the view reports changed
  // indents below.
  ASSERT_TRUE(ruler.ButtonDown({kZero + 18, kIndentRow}));
  ruler.MouseMove({kZero + 40, kIndentRow});
  EXPECT_EQ(ruler.GuideX(), kZero + 40) << "the guide line follows the marker";
  RulerViewState moved = letterPage();
  moved.indents.indents.firstLine = 0;
  EXPECT_FALSE(ruler.OnUpdateCmdUI(moved)) << "no update while a marker is dragged";
}

TEST_F(RulerDrag, UnknownIndentsHideTheFirstLineMarker) {
  RulerViewState view = letterPage();
  view.indents.known = false;
  view.indents.indents = {360, 0, 0};
  EXPECT_TRUE(ruler.OnUpdateCmdUI(view));
  EXPECT_FALSE(ruler.ShowsFirstLine());
  EXPECT_EQ(ruler.Paint(true).strip, RulerPaint::kLavender);
  EXPECT_EQ(ruler.Paint(false).strip, RulerPaint::kFace);
  EXPECT_FALSE(ruler.ButtonDown({kZero + 36, kFirstLineRow})) << "no first-line marker to take";
  // The left indent of 360 units stands at pixel 18; dropped at 36 it is 720, reported as the
  // first line with no text indent.
  const RulerDrop drop = Drag(kZero + 18, kBoxRow, kZero + 36);
  EXPECT_EQ(drop.indents.textIndent, 0) << "the left indent alone";
  EXPECT_EQ(drop.indents.firstLine, 720);
}

// Looks for an exact mark. In these tests a plain tick has label -1 and a numbered mark has height
// 0.
bool hasMark(const RulerPaint& paint, int x, int height, int label) {
  return std::any_of(paint.marks.begin(), paint.marks.end(),
                     [&](const RulerMark& m) { return m.x == x && m.height == height && m.label == label; });
}

TEST(RulerPaintScale, TicksAtOneHundredPercent) {
  RulerBarModel ruler;
  ruler.OnUpdateCmdUI(letterPage());
  RulerPaint paint = ruler.Paint(true);
  EXPECT_EQ(paint.stripLeft, kZero);
  // 468 pixels are the usable width of 9360 units, the page without its margins.
  EXPECT_EQ(paint.stripRight, kZero + 468);
  EXPECT_EQ(paint.strip, RulerPaint::kWindow);
  EXPECT_TRUE(hasMark(paint, kZero + 9, 2, -1)) << "small ticks every 9 pixels";
  EXPECT_TRUE(hasMark(paint, kZero + 36, 5, -1)) << "medium ticks every 36";
  EXPECT_TRUE(hasMark(paint, kZero + 72, 0, 1)) << "labels every 72";
  EXPECT_TRUE(hasMark(paint, kZero + 144, 0, 2));
  EXPECT_TRUE(hasMark(paint, kZero - 36, 5, -1)) << "ticks into the left margin";
  EXPECT_FALSE(std::any_of(paint.marks.begin(), paint.marks.end(), [](const RulerMark& m) { return m.x == kZero + 468; }))
      << "none at the right margin";
  ASSERT_FALSE(paint.defaultTabs.empty());
  EXPECT_EQ(paint.defaultTabs.front(), kZero + 36) << "default tabs every half inch";
  RulerViewState points = letterPage();
  points.unit = 2;
  EXPECT_TRUE(ruler.OnUpdateCmdUI(points));
  paint = ruler.Paint(true);
  // In points the numbers come every 36 pixels, and at 100% each label equals its distance in
  // pixels from the zero point.
  EXPECT_TRUE(hasMark(paint, kZero + 36, 0, 36));
  EXPECT_TRUE(hasMark(paint, kZero + 72, 0, 72));
  EXPECT_TRUE(hasMark(paint, kZero + 108, 0, 108));
}

TEST(RulerPaintScale, TabStopsAreDrawnAndOutsideTheStripLeave) {
  RulerViewState view = letterPage();
  // The stops are deliberately out of order: the first default tab must follow the farthest, 2880
  // units or 144 pixels, and so falls at 144 + 36.
  view.indents.tabs = {2880, 1440};
  RulerBarModel ruler;
  ruler.OnUpdateCmdUI(view);
  // Records each image and its place instead of drawing, so the tab markers can be counted.
  struct Recorder : RulerPainter {
    std::vector<std::pair<int, ViewRect>> drawn;
    void DrawMarkerImage(int image, const ViewRect& at) override { drawn.push_back({image, at}); }
  } painter;
  ruler.DrawMarkers(painter);
  const auto tabs = std::count_if(painter.drawn.begin(), painter.drawn.end(),
                                  [](const auto& d) { return d.first == kMarkerTab; });
  EXPECT_EQ(tabs, 2);
  EXPECT_EQ(ruler.Paint(true).defaultTabs.front(), kZero + 180) << "default tabs after the last stop";
  RulerTabMarker tab;
  tab.SetRange(-2000, 10000);
  // The position is inside the range both times; only the second argument, whether the marker is
  // still in the strip, makes the difference.
  tab.SetPositionClamped(500, true);
  EXPECT_EQ(tab.Position(), 500);
  tab.SetPositionClamped(500, false);
  EXPECT_EQ(tab.Position(), 0) << "dragged out of the strip it goes";
}

}  // namespace
