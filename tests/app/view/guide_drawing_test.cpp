/*
 * Checks guide lines and outlines at three levels: the end points computed for a figure, the pen
 * chosen for it, and the pixels it changes on a small in-memory picture. Coordinates are truncated
 * to whole pixels and a line leaves out its end point. The figures combine with what lies beneath,
 * so drawing one a second time erases it; the pixel tests rely on both rules.
 */
#include "view/guide_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

using Pixel = std::pair<int, int>;

// The pixels a figure changed on a white picture.
std::set<Pixel> changedPixels(const PagePicture& picture) {
  // A pixel inverted twice is white again and so missing from this set, which lets the tests
  // notice corners drawn more than once.
  std::set<Pixel> changed;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      PageRGB c = picture.at(x, y);
      if (c.r != 255 || c.g != 255 || c.b != 255) changed.insert({x, y});
    }
  return changed;
}

PagePicture whitePicture() {
  PagePicture picture(40, 40);
  // The whole picture has to start as the white that changedPixels compares with, or untouched
  // pixels would count as changed.
  picture.fill({0, 0, 40, 40}, kPaperColour);
  return picture;
}

TEST(GuideDrawing, FigurePoints) {
  GuidePoint line[2];
  // The line reaches one pixel beyond the rect on each side, from 5 - 1 = 4 to 20 + 1 = 21, and
  // 12.9 is truncated to 12, not rounded.
  horizontalGuidePoints({5, 6, 20, 30}, 12.9f, line);
  EXPECT_EQ(line[0].x, 4);
  EXPECT_EQ(line[0].y, 12);
  EXPECT_EQ(line[1].x, 21);
  EXPECT_EQ(line[1].y, 12);
  // The vertical guide runs upwards, from 30 + 1 = 31 to 6 - 1 = 5.
  verticalGuidePoints({5, 6, 20, 30}, 7.7f, line);
  EXPECT_EQ(line[0].x, 7);
  EXPECT_EQ(line[0].y, 31);
  EXPECT_EQ(line[1].y, 5);

  GuidePoint outline[5];
  rectOutlinePoints({2, 3, 10, 8}, outline);
  // The last point stops at (2, 4), one short of the start.
  const GuidePoint expected[5] = {{2, 3}, {10, 3}, {10, 8}, {2, 8}, {2, 4}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(outline[i].x, expected[i].x) << i;
    EXPECT_EQ(outline[i].y, expected[i].y) << i;
  }
  // The outline starts at the quad's second corner, goes on through the third, fourth and first,
  // and returns to the second. Closing on the start is harmless because the end point of a line is
  // not drawn.
  FPQuad quad = {{{0.9f, 10.5f}, {1.2f, 2.7f}, {9.99f, 2.1f}, {9.5f, 10.2f}}};
  quadOutlinePoints(quad, outline);
  const GuidePoint corners[5] = {{1, 2}, {9, 2}, {9, 10}, {0, 10}, {1, 2}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(outline[i].x, corners[i].x) << i;
    EXPECT_EQ(outline[i].y, corners[i].y) << i;
  }
}

TEST(GuideDrawing, PensOfTheOutlines) {
  // The colour passed in counts only for a highlight: the plain pen keeps its own 60 and 255
  // instead of taking 2 and 3.
  GuidePen plain = outlinePen(false, {1, 2, 3});
  EXPECT_FALSE(plain.dotted);
  EXPECT_EQ(plain.mix, GuideMix::Invert);
  EXPECT_EQ(plain.colour.g, 60);
  EXPECT_EQ(plain.colour.b, 255);
  GuidePen highlight = outlinePen(true, {1, 2, 3});
  EXPECT_TRUE(highlight.dotted);
  EXPECT_EQ(highlight.mix, GuideMix::XorPen);
  EXPECT_EQ(highlight.colour.b, 3);
}

TEST(GuideDrawing, HorizontalGuideCoversTheRectPlusOneEachSide) {
  PagePicture picture = whitePicture();
  PictureGuideCanvas canvas(&picture);
  drawHorizontalGuide(canvas, {10, 5, 20, 30}, 7.6f);
  std::set<Pixel> expected;
  for (int x = 9; x <= 20; ++x) expected.insert({x, 7});  // the end point (21) is left out
  EXPECT_EQ(changedPixels(picture), expected);
  PageRGB inverted = picture.at(9, 7);
  EXPECT_EQ(inverted.r, 0);
}

TEST(GuideDrawing, EveryFigureDrawnTwiceRestoresThePicture) {
  const FPQuad quad = {{{3.5f, 30.2f}, {8.1f, 4.9f}, {33.0f, 9.4f}, {28.7f, 35.1f}}};
  const ViewRect rect = {4, 6, 30, 25};
  // Lambdas without captures convert to this plain function pointer, so the rect and quad come in
  // as arguments and each figure uses the one it needs.
  struct Figure {
    const char* name;
    void (*draw)(GuideCanvas&, const ViewRect&, const FPQuad&);
  };
  const Figure figures[] = {
      {"horizontal", [](GuideCanvas& dc, const ViewRect& r, const FPQuad&) { drawHorizontalGuide(dc, r, 12.f); }},
      {"vertical", [](GuideCanvas& dc, const ViewRect& r, const FPQuad&) { drawVerticalGuide(dc, r, 17.f); }},
      {"rect", [](GuideCanvas& dc, const ViewRect& r, const FPQuad&) { drawRectOutline(dc, r, false); }},
      {"rect highlighted",
       [](GuideCanvas& dc, const ViewRect& r, const FPQuad&) { drawRectOutline(dc, r, true, {200, 10, 10}); }},
      {"quad", [](GuideCanvas& dc, const ViewRect&, const FPQuad& q) { drawQuadOutline(dc, q, false); }},
      {"quad highlighted",
       [](GuideCanvas& dc, const ViewRect&, const FPQuad& q) { drawQuadOutline(dc, q, true, {0, 0, 128}); }},
  };
  for (const Figure& figure : figures) {
    PagePicture picture = whitePicture();
    // The guides at y 12 and x 17 cross this patch, so restoring is tested on a colour other than
    // white too.
    picture.fill({10, 10, 20, 20}, {30, 90, 150});
    const auto before = picture.rgb();
    PictureGuideCanvas canvas(&picture);
    figure.draw(canvas, rect, quad);
    // Without this check a figure that draws nothing would pass the restore test.
    EXPECT_NE(picture.rgb(), before) << figure.name;
    figure.draw(canvas, rect, quad);
    EXPECT_EQ(picture.rgb(), before) << figure.name;
  }
}

TEST(GuideDrawing, RectOutlineCornersDrawnOnce) {
  PagePicture picture = whitePicture();
  PictureGuideCanvas canvas(&picture);
  drawRectOutline(canvas, {2, 3, 10, 8}, false);
  std::set<Pixel> changed = changedPixels(picture);
  // Perimeter of the 9 x 6 outline, but for (2, 4) where the outline ends.
  EXPECT_EQ(changed.size(), 2u * 8 + 2u * 5 - 1);
  EXPECT_TRUE(changed.count({2, 3}));
  EXPECT_TRUE(changed.count({10, 8}));
  EXPECT_FALSE(changed.count({2, 4}));
  // Each pixel inverted once: the outline colour's inverse, not white again.
  PageRGB corner = picture.at(10, 3);
  EXPECT_EQ(corner.r, 0);
  EXPECT_EQ(corner.g, 0);
}

TEST(GuideDrawing, CoordinatesOffAnyScreenStayBounded) {
  // Truncation goes towards zero, so -3.9 gives -3 where rounding down would give -4. NaN becomes
  // 0, and huge or infinite values stop at 1 << 20 = 1048576 on either side.
  EXPECT_EQ(truncateToPixel(-3.9f), -3);
  EXPECT_EQ(truncateToPixel(NAN), 0);
  EXPECT_EQ(truncateToPixel(1e30f), 1 << 20);
  EXPECT_EQ(truncateToPixel(-INFINITY), -(1 << 20));
  PagePicture picture = whitePicture();
  PictureGuideCanvas canvas(&picture);
  // The second and third corners share y 5, so their edge spans x -1048576 to 1048576, straight
  // across the picture. The two draws still have to cancel out.
  const FPQuad wild = {{{NAN, 1e30f}, {-1e30f, 5.f}, {INFINITY, 5.f}, {5.f, -INFINITY}}};
  drawQuadOutline(canvas, wild, false);
  drawQuadOutline(canvas, wild, false);
  EXPECT_TRUE(changedPixels(picture).empty());
}

}  // namespace
