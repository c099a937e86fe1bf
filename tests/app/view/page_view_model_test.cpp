#include "view/page_view_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Letter pages, upright; page 2 (index 1) turned a quarter: landscape.
FPRect letterBox(int index) {
  if (index == 1) return {612, 0, 0, 792};
  return {792, 0, 0, 612};
}

PageViewModel viewOf(int pages, int width, int height) {
  PageViewModel view;
  view.SetClientSize(width, height);
  view.SetDocument(pages, letterBox);
  view.LoadPage(0);
  view.UpdateScrollSizes();
  return view;
}

TEST(PageViewZoom, StepsAndClamps) {
  struct Case {
    float from;
    bool zoomIn;
    bool changed;
    float to;
  };
  const Case cases[] = {
      {25, true, false, 25},         // 37.5 passes the limit: nothing
      {21, true, true, 31.5f},       //
      {2, true, true, 3},            //
      {0.12f, false, false, 0.12f},  // 0.08 is below 0.0833: nothing
      {3, false, true, 2},           //
  };
  for (const Case& c : cases) {
    PageViewModel view = viewOf(3, 800, 600);
    view.SetZoom(c.from, kFitExplicit);
    ASSERT_FLOAT_EQ(view.GetZoom(), c.from);
    EXPECT_EQ(c.zoomIn ? view.ZoomIn() : view.ZoomOut(), c.changed) << c.from;
    EXPECT_NEAR(view.GetZoom(), c.to, 0.0001) << c.from;
    EXPECT_EQ(view.GetFitMode(), kFitExplicit);
  }
}

TEST(PageViewZoom, SetZoomClampsAndIgnoresTinyChanges) {
  const struct {
    float zoom;
    float expected;
  } cases[] = {{0, 0.0833f}, {-4, 0.0833f}, {100, 32}, {32, 32}, {0.0833f, 0.0833f}, {1.5f, 1.5f}};
  for (const auto& c : cases) {
    PageViewModel view = viewOf(1, 800, 600);
    view.SetZoom(c.zoom, kFitExplicit);
    EXPECT_FLOAT_EQ(view.GetZoom(), c.expected) << c.zoom;
  }
  PageViewModel view = viewOf(1, 800, 600);
  view.SetZoom(1.5f, kFitExplicit);
  view.SetZoom(1.50009f, kFitExplicit);
  EXPECT_FLOAT_EQ(view.GetZoom(), 1.5f);
}

// Control and the wheel: the page point under the pointer stays under it.
TEST(PageViewZoom, AboutThePointerKeepsItsPagePoint) {
  const struct {
    float from;
    bool zoomIn;
    ViewPoint pointer;
  } cases[] = {{2, true, {100, 80}}, {2, true, {700, 500}}, {3, false, {400, 300}}, {1.5f, true, {10, 590}}};
  for (const auto& c : cases) {
    PageViewModel view = viewOf(1, 800, 600);
    view.SetZoom(c.from, kFitExplicit);
    view.ScrollToPosition(300, 400);
    const ViewPoint before = view.ScrollPointToPage(view.ClientToScroll(c.pointer));
    ASSERT_TRUE(view.ZoomAbout(c.zoomIn, c.pointer));
    EXPECT_NEAR(view.GetZoom(), c.zoomIn ? c.from * 1.5f : c.from / 1.5f, 0.001);
    const ViewPoint after = view.ScrollPointToPage(view.ClientToScroll(c.pointer));
    // Within a pixel of the new zoom.
    EXPECT_NEAR(after.x, before.x, 1 / view.GetZoom()) << c.pointer.x;
    EXPECT_NEAR(after.y, before.y, 1 / view.GetZoom()) << c.pointer.y;
  }
  // At the limit nothing changes; near the page's corner the scroll range
  // stops the point from staying put, and the zoom still applies.
  PageViewModel view = viewOf(1, 800, 600);
  view.SetZoom(25, kFitExplicit);
  EXPECT_FALSE(view.ZoomAbout(true, {400, 300}));
  view.SetZoom(1, kFitExplicit);
  EXPECT_TRUE(view.ZoomAbout(true, {0, 0}));
  EXPECT_EQ(view.ScrollX(), 0);
  EXPECT_EQ(view.ScrollY(), 0);
}

TEST(PageViewZoom, FitModes) {
  PageViewModel view = viewOf(3, 612, 400);
  view.SetZoom(1, kFitWidth);
  EXPECT_FLOAT_EQ(view.GetZoom(), 1.0f);
  EXPECT_EQ(view.GetFitMode(), kFitWidth);
  view.SetZoom(1, kFitInWindow);
  EXPECT_FLOAT_EQ(view.GetZoom(), 400.0f / 792);
  // A tiny window fits below the smallest zoom: not clamped.
  view.SetClientSize(20, 20);
  view.ApplyZoom(1, kFitInWindow, nullptr);
  EXPECT_LT(view.GetZoom(), kMinZoom);
  view.SetZoom(5, kFitActualSize);
  EXPECT_FLOAT_EQ(view.GetZoom(), 1.0f);
}

TEST(PageViewScroll, SmallPageIsCentredWithoutScrollBars) {
  PageViewModel view = viewOf(1, 1000, 1000);
  view.SetZoom(1, kFitExplicit);
  EXPECT_EQ(view.TotalWidth(), 306);
  EXPECT_EQ(view.TotalHeight(), 396);
  EXPECT_EQ(view.ScrollLimitX(), 0);
  EXPECT_EQ(view.ScrollLimitY(), 0);
  const PageViewModel::PaintFrame frame = view.GetPaintFrame();
  EXPECT_EQ(frame.marginX, 194);
  EXPECT_EQ(frame.marginY, 104);
  EXPECT_EQ(frame.page.right, 194 + 612);
  EXPECT_EQ(frame.page.bottom, 104 + 792);
}

TEST(PageViewScroll, StepsCrossPages) {
  PageViewModel view = viewOf(6, 500, 400);
  view.SetZoom(1, kFitExplicit);
  // Line up at the top of the first page: nothing.
  EXPECT_EQ(view.ScrollStep(kStepLineUp), 1);
  EXPECT_EQ(view.GetPageNumber(), 0);
  EXPECT_EQ(view.ScrollY(), 0);
  // Page down to the bottom, then once more: the next page, from its top.
  view.ScrollStep(kStepPageDown);
  EXPECT_EQ(view.ScrollY(), 392);
  view.ScrollStep(kStepPageDown);
  EXPECT_EQ(view.GetPageNumber(), 1);
  EXPECT_EQ(view.ScrollY(), 0);
  // Line up at the top of page 5 shows page 4 at its bottom.
  ASSERT_TRUE(view.GoToPage(6));
  view.ScrollStep(kStepLineUp);
  EXPECT_EQ(view.GetPageNumber(), 4);
  EXPECT_EQ(view.ScrollY(), view.ScrollLimitY());
  EXPECT_GT(view.ScrollY(), 0);
  // A step of another kind does nothing.
  EXPECT_EQ(view.ScrollStep(4), 0);
}

TEST(PageViewPages, MovesKeepTheZoomAndRefuseTheEnds) {
  PageViewModel view = viewOf(3, 500, 400);
  view.SetZoom(2, kFitExplicit);
  view.ScrollToPosition(100, 100);
  EXPECT_FALSE(view.GoToPage(0));
  EXPECT_FALSE(view.GoToPage(4));
  EXPECT_FALSE(view.GoToPage(1));
  EXPECT_FALSE(view.GoToFirstPage());
  EXPECT_FALSE(view.GoToPreviousPage());
  EXPECT_TRUE(view.GoToLastPage());
  EXPECT_EQ(view.GetPageNumber(), 2);
  EXPECT_FALSE(view.GoToNextPage());
  EXPECT_TRUE(view.GoToPreviousPage());
  EXPECT_EQ(view.GetPageNumber(), 1);
  EXPECT_FLOAT_EQ(view.GetZoom(), 2.0f);
  EXPECT_EQ(view.ScrollX(), 0);
  EXPECT_EQ(view.ScrollY(), 0);
  // The landscape page's box is its own.
  EXPECT_FLOAT_EQ(view.GetPageWidth(), 792);
  EXPECT_FALSE(view.LoadPage(-1));
  EXPECT_FALSE(view.LoadPage(3));
}

TEST(PageViewConversions, PageToScrollAndBackInEveryRotation) {
  // Upright boxes of a 600 x 800 media box turned 0, 1, 2 and 3 quarters,
  // and a box that does not start at the origin.
  const FPRect boxes[] = {{800, 0, 0, 600}, {600, 0, 0, 800}, {800, 0, 0, 600}, {600, 0, 0, 800}, {900, 50, 100, 650}};
  for (float zoom : {0.5f, 1.0f, 1.7f, 4.0f}) {
    for (const FPRect& box : boxes) {
      PageViewModel view;
      view.SetClientSize(700, 500);
      view.SetDocument(1, [box](int) { return box; });
      view.LoadPage(0);
      view.SetZoom(zoom, kFitExplicit);
      for (float fx : {0.0f, 0.25f, 0.5f, 0.9f}) {
        const ViewPoint page = {box.left + fx * (box.right - box.left), box.bottom + (1 - fx) * (box.top - box.bottom)};
        const ViewPoint back = view.ScrollPointToPage(view.PagePointToScroll(page));
        EXPECT_NEAR(back.x, page.x, 1 / zoom);
        EXPECT_NEAR(back.y, page.y, 1 / zoom);
        const ViewRect scroll = view.PageRectToScroll({page.y, page.x, page.y, page.x}, false);
        const FPRect again = view.ScrollRectToPage(scroll);
        EXPECT_NEAR(again.left, page.x, 1 / zoom + 0.001);
        EXPECT_NEAR(again.top, page.y, 1 / zoom + 0.001);
        const ViewPoint client = view.ScrollToClient(view.PagePointToScroll(page));
        const ViewPoint scrollAgain = view.ClientToScroll(client);
        const ViewPoint pageAgain = view.ScrollPointToPage(scrollAgain);
        EXPECT_NEAR(pageAgain.x, page.x, 1 / zoom);
        EXPECT_NEAR(pageAgain.y, page.y, 1 / zoom);
      }
    }
  }
}

TEST(PageViewConversions, AspectFitsWidth) {
  EXPECT_TRUE(aspectFitsWidth(100, 1000, 612, 792));
  EXPECT_FALSE(aspectFitsWidth(1000, 100, 612, 792));
  EXPECT_TRUE(aspectFitsWidth(100, 1000, 792, 612));
  EXPECT_FALSE(aspectFitsWidth(1000, 100, 792, 612));
}

}  // namespace
