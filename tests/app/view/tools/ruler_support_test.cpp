// The view's answers to the ruler on the real two-column paper: the page's
// range, the margins of the column being edited, the paragraph's indents,
// and a left indent dragged there applied as one undo group "margin" that
// re-flows that paragraph alone, narrower, keeping its words; and the
// switches of the text tool's overlays that the view and the finder use.
#include "view/ruler_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "edit/layout/paragraphs.h"
#include "view/guide_drawing.h"
#include "view/tools/text_view_host.h"

namespace {

using folvo::test::kProinX;
using folvo::test::kProinY;

class RulerSupportTest : public folvo::test::TextToolTest {
 protected:
  struct StoryLine {
    TLine* line;
    FPRect box;
    bool inParagraph;
  };
  // The caret story's lines with characters, marked when they belong to
  // the caret's paragraph.
  std::vector<StoryLine> StoryLines() {
    std::vector<StoryLine> lines;
    VisObj* caretEnd = nullptr;
    fpTLGetParaDict(Tool().Caret().line, &caretEnd);
    for (TLine* line = fpTLFirstLine(Tool().Caret().line); line; line = line->next) {
      if (line->count == 0) continue;
      VisObj* end = nullptr;
      fpTLGetParaDict(line, &end);
      lines.push_back({line, line->box, end == caretEnd});
    }
    return lines;
  }
};

TEST_F(RulerSupportTest, TheEditedColumnAndParagraphAreReported) {
  EXPECT_EQ(GetRulerRange(host.model).width, static_cast<int32_t>(host.model.GetPageWidth() * 20));
  EXPECT_EQ(GetRulerOrigin(host.model, &Tool()).left, 0) << "nothing edited: no margins";
  EXPECT_FALSE(GetRulerIndents(&Tool()).known);
  ASSERT_TRUE(ClickAt(kProinX + 10, kProinY));
  const RulerOrigin origin = GetRulerOrigin(host.model, &Tool());
  EXPECT_GT(origin.left, 290 * 20) << "the right column's frame";
  EXPECT_LT(origin.left, kProinX * 20 + 20);
  EXPECT_GT(origin.right, 0);
  const RulerIndentReport report = GetRulerIndents(&Tool());
  EXPECT_TRUE(report.known);
  EXPECT_EQ(report.indents.firstLine + report.indents.textIndent,
            static_cast<int32_t>(fpTLGetParaReal(Tool().Caret().line, "StartIndent") * 20));
}

TEST_F(RulerSupportTest, ALeftIndentIsOneGroupThatNarrowsOnlyItsParagraph) {
  ASSERT_TRUE(ClickAt(kProinX + 10, kProinY));
  const std::vector<StoryLine> before = StoryLines();
  const std::string text = StoryText();
  const RulerIndentReport report = GetRulerIndents(&Tool());
  const float galleyLeft = host.model.GetPageBox().left + GetRulerOrigin(host.model, &Tool()).left / 20.0f;
  RulerIndents moved = report.indents;
  moved.textIndent += 720;  // the left indent 36 points further in
  const int32_t depth = fpSelectUndoCount(host.select);
  ASSERT_TRUE(SetRulerIndents(&Tool(), host.select, moved, cmd::kModeText, kRulerLeftMarker));
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), kMarginUndoLabel);
  EXPECT_NEAR(fpTLGetParaReal(Tool().Caret().line, "StartIndent"),
              (report.indents.firstLine + report.indents.textIndent) / 20.0f + 36, 0.01);
  EXPECT_EQ(StoryText(), text) << "every word kept";
  const std::vector<StoryLine> after = StoryLines();
  int narrowed = 0, kept = 0;
  for (const StoryLine& line : after) {
    if (!line.inParagraph) continue;
    const bool first = line.line->prev == nullptr || !line.line->prev->count ||
                       std::find_if(after.begin(), after.end(), [&](const StoryLine& l) {
                         return l.line == line.line->prev && l.inParagraph;
                       }) == after.end();
    if (!first) {
      EXPECT_GE(line.box.left, galleyLeft + 36 - 0.5f) << "a following line of the paragraph starts further in";
      ++narrowed;
    }
  }
  EXPECT_GT(narrowed, 0);
  for (const StoryLine& line : before) {
    if (line.inParagraph) break;
    const auto same = std::find_if(after.begin(), after.end(), [&](const StoryLine& l) { return l.line == line.line; });
    ASSERT_NE(same, after.end());
    EXPECT_FLOAT_EQ(same->box.left, line.box.left);
    EXPECT_FLOAT_EQ(same->box.top, line.box.top);
    ++kept;
  }
  EXPECT_GT(kept, 0) << "the paragraphs before it stay";
  const int32_t afterDepth = fpSelectUndoCount(host.select);
  EXPECT_FALSE(SetRulerIndents(nullptr, host.select, moved, cmd::kModeText, kRulerLeftMarker));
  ASSERT_TRUE(SetRulerIndents(&Tool(), host.select, moved, cmd::kModeText, kRulerLeftMarker));
  EXPECT_EQ(fpSelectUndoCount(host.select), afterDepth) << "the same indents again record nothing";
  UndoSteps(1);
  EXPECT_EQ(fpSelectUndoCount(host.select), depth) << "one Undo takes the indent back";
}

// A line of its own limits reports them as its indents; the left indent
// dragged moves its left limit only (a "line position" step, its text
// starting there), the right indent its right limit, and one Undo each
// takes them back.
TEST_F(RulerSupportTest, ALineOfItsOwnLimitsTakesTheDraggedIndent) {
  ASSERT_TRUE(ClickAt(kProinX + 10, kProinY));
  const FPRect galley = fpTLGetCharPageBox(fpTLLineGetGalley(Tool().Caret().line));
  Tool().SetLinePosition(galley.left + 10, galley.right - 5, kRulerLeftMarker);
  ASSERT_TRUE(ClickAt(kProinX + 20, kProinY));
  TLine* line = Tool().Caret().line;
  ASSERT_TRUE(fpTLLineHasFixedExtent(line));
  const std::string text = CaretLineText();
  const RulerIndentReport report = GetRulerIndents(&Tool());
  EXPECT_FALSE(report.known) << "no first-line marker for a line's own limits";
  EXPECT_EQ(report.indents.firstLine + report.indents.textIndent, 200) << "10 points in from its frame";
  EXPECT_EQ(report.indents.right, 100);

  RulerIndents moved = report.indents;
  moved.firstLine += 720;  // the left indent 36 points further in
  ASSERT_TRUE(SetRulerIndents(&Tool(), host.select, moved, cmd::kModeText, kRulerLeftMarker));
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "line position");
  ASSERT_NE(Tool().Caret().line, nullptr);
  line = Tool().Caret().line;
  float left = 0, right = 0;
  fpTLLineGetLimits(line, &left, &right);
  EXPECT_NEAR(left, galley.left + 46, 0.05);
  EXPECT_NEAR(right, galley.right - 5, 0.05) << "the right limit stays";
  EXPECT_GE(line->box.left, galley.left + 45.9f) << "its text starts at the new limit";
  EXPECT_EQ(GetRulerIndents(&Tool()).indents.firstLine, moved.firstLine) << "the ruler reads back what it set";

  moved.right += 400;  // the right indent 20 points further in
  ASSERT_TRUE(SetRulerIndents(&Tool(), host.select, moved, cmd::kModeText, kRulerRightMarker));
  fpTLLineGetLimits(Tool().Caret().line, &left, &right);
  EXPECT_NEAR(right, galley.right - 25, 0.05);
  EXPECT_NEAR(left, galley.left + 46, 0.05);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "line position");

  UndoSteps(2);
  ASSERT_TRUE(ClickAt(kProinX + 20, kProinY));
  fpTLLineGetLimits(Tool().Caret().line, &left, &right);
  EXPECT_NEAR(left, galley.left + 10, 0.05) << "two Undos give the limits back";
  EXPECT_NEAR(right, galley.right - 5, 0.05);
  EXPECT_EQ(CaretLineText(), text);
}

}  // namespace

namespace {

// Counts the pixels the text tool's overlays invert.
class OverlayPixels : public GuideCanvas {
 public:
  void Polyline(const GuidePoint* points, int count, const GuidePen&) override {
    for (int i = 0; i + 1 < count; ++i)
      pixels += std::abs(points[i + 1].x - points[i].x) + std::abs(points[i + 1].y - points[i].y);
  }
  long pixels = 0;
};

// The switches the finder and the view use around an edit: drawing off
// leaves the highlight and the frames out, a hidden caret is not drawn,
// hidden frames are not drawn, and each comes back when switched on.
TEST_F(RulerSupportTest, OverlaySwitchesLeaveTheirPartsOut) {
  ASSERT_TRUE(ClickAt(kProinX + 10, kProinY));
  tools.HandleDoubleClick(0, At(kProinX + 4, kProinY));
  ASSERT_TRUE(Tool().HasTextSelection());
  const auto drawn = [&] {
    OverlayPixels canvas;
    Tool().Draw(canvas);
    return canvas.pixels;
  };
  const long all = drawn();
  EXPECT_TRUE(Tool().SetDrawEnabled(false));
  const long caretOnly = drawn();
  EXPECT_LT(caretOnly, all);
  EXPECT_FALSE(Tool().SetDrawEnabled(true)) << "the state before is given back";
  Tool().HideCaret();
  const long noCaret = drawn();
  EXPECT_EQ(all - noCaret, caretOnly) << "the caret alone was left";
  Tool().HideGalleyFrames(true);
  const long highlightOnly = drawn();
  EXPECT_LT(highlightOnly, noCaret);
  Tool().DrawGalleyFrames();
  Tool().ShowCaret();
  EXPECT_EQ(drawn(), all);
}

}  // namespace
