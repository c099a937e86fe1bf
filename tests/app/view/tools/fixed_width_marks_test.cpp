// The Text tool's marks of fixed-width lines on the corpus's two-column
// paper: none before a line is fixed; the story fixed whole gives one
// outline per column (a run ends at its galley), each along the lines'
// own limits, and the paint shows it; unfixed, they go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "edit/layout/select_lines.h"
#include "view/guide_drawing.h"
#include "view/tools/fixed_width_marks.h"
#include "view/tools/text_view_host.h"

namespace {

class FixedWidthMarksTest : public folvo::test::TextToolTest {
 protected:
  // The story of the caret fixed (1) or freed (0) whole.
  void FixStory(int on) {
    std::unique_ptr<TLSelect, void (*)(void*)> story(fpTLSelectStory(Tool().Caret().line), std::free);
    ASSERT_NE(story, nullptr);
    fpTLSelectFixLineWidth(story.get(), on);
  }
  // The story's fixed lines of `galley` on page 1, in order.
  std::vector<TLine*> FixedLines(const TextGalley* galley) {
    std::vector<TLine*> lines;
    for (TLine* l = fpTLFirstLine(Tool().Caret().line); l; l = l->next)
      if (l->galley == galley && l->count > 0 && fpTLLineHasFixedExtent(l)) lines.push_back(l);
    return lines;
  }
  // The tool's overlays painted over a white window.
  PagePicture Painted() {
    PagePicture picture(900, 1000);
    std::fill(picture.row(0), picture.row(0) + 900 * 1000 * 3, uint8_t{255});
    PictureGuideCanvas canvas(&picture);
    Tool().Draw(canvas);
    return picture;
  }
  bool Inked(const PagePicture& picture, FPPoint page) {
    const ViewPoint client = host.model.ScrollToClient(At(page.x, page.y));
    return picture.row(truncateToPixel(client.y))[truncateToPixel(client.x) * 3] != 255;
  }
};

TEST_F(FixedWidthMarksTest, EachColumnsFixedLinesAreOutlinedAlongTheirLimits) {
  ASSERT_TRUE(ClickAt(folvo::test::kProinX, folvo::test::kProinY));
  TLine* caret = Tool().Caret().line;
  EXPECT_TRUE(fixedWidthOutlines(caret, 0).empty()) << "no line is fixed yet";
  ASSERT_NO_FATAL_FAILURE(FixStory(1));
  const auto outlines = fixedWidthOutlines(caret, 0);
  int32_t count = 0;
  std::unique_ptr<TextGalley*, void (*)(void*)> galleys(fpTLGetGalleys(caret, 0, &count), std::free);
  ASSERT_EQ(count, 2) << "the paper's story runs through both columns";
  ASSERT_EQ(outlines.size(), 2u) << "one run per column";
  for (int32_t g = 0; g < count; ++g) {
    const std::vector<TLine*> lines = FixedLines(galleys.get()[g]);
    ASSERT_GT(lines.size(), 3u);
    const std::vector<FPPoint>& outline = outlines[g];
    float left = 0, right = 0;
    fpTLLineGetLimits(lines.front(), &left, &right);
    EXPECT_FLOAT_EQ(outline.front().x, left);
    EXPECT_FLOAT_EQ(outline.front().y, lines.front()->box.top);
    EXPECT_FLOAT_EQ(outline.back().x, outline.front().x) << "closed";
    EXPECT_FLOAT_EQ(outline.back().y, outline.front().y) << "closed";
    const auto [low, high] = std::ranges::minmax_element(outline, {}, &FPPoint::y);
    EXPECT_FLOAT_EQ(low->y, lines.back()->box.bottom);
    EXPECT_FLOAT_EQ(high->y, lines.front()->box.top);
    // Every corner stands on a fixed line's limit, a step only where a
    // limit moves by a point or more.
    for (const FPPoint& p : outline) {
      const bool onLimit = std::ranges::any_of(lines, [&](TLine* l) {
        float a = 0, b = 0;
        fpTLLineGetLimits(l, &a, &b);
        return std::fabs(p.x - a) < 1 || std::fabs(p.x - b) < 1;
      });
      EXPECT_TRUE(onLimit) << p.x << "," << p.y;
    }
    EXPECT_LT(outline.size(), 2 * lines.size()) << "justified lines share their limits";
  }
  // The paint outlines the right column's right limit beside a line below
  // the caret's (whose left is the caret's and the frame's).
  TLine* below = FixedLines(caret->galley).at(3);
  float left = 0, right = 0;
  fpTLLineGetLimits(below, &left, &right);
  const float middle = (below->box.top + below->box.bottom) / 2;
  EXPECT_TRUE(Inked(Painted(), {right, middle}));
  ASSERT_NO_FATAL_FAILURE(FixStory(0));
  EXPECT_TRUE(fixedWidthOutlines(caret, 0).empty());
  EXPECT_FALSE(Inked(Painted(), {right, middle})) << "unfixed, the mark goes";
}

}  // namespace
