// Following destinations on the page view's model, and the history's view
// data read back into the same view, in every turn of the page.
#include "view/view_destination.h"

#include <gtest/gtest.h>

#include <cmath>

#include "doc/navigate/page_map.h"

namespace {

// Letter pages (612 x 792 in their own space), all turned `rotation`
// quarter turns; upright boxes and the quad space that maps onto them.
struct TurnedPages {
  explicit TurnedPages(int rotation) : rotation(rotation) {
    const bool quarter = rotation % 2 == 1;
    const float w = quarter ? 792 : 612, h = quarter ? 612 : 792;
    space = {w, h, nullptr, nullptr, static_cast<uint8_t>(rotation)};
    if (rotation == 1) space.transform = quadSpaceRotate90;
    if (rotation == 2) space.transform = quadSpaceRotate180;
    if (rotation == 3) space.transform = quadSpaceRotate270;
    upright = {h, 0, 0, w};
  }
  PageViewModel model(int width, int height) const {
    PageViewModel view;
    view.SetClientSize(width, height);
    const FPRect box = upright;
    view.SetDocument(4, [box](int) { return box; });
    view.LoadPage(0);
    view.UpdateScrollSizes();
    return view;
  }
  int rotation;
  QuadSpace space{};
  FPRect upright{};
};

FPDestInfo destTo(int page, uint8_t fit, FPRect view, float zoom) {
  FPDestInfo dest{};
  dest.source = kDestFromLink;
  dest.pageNumber = page;
  dest.fitKind = fit;
  dest.view = view;
  dest.zoom = zoom;
  return dest;
}

constexpr FPRect kNoView = {-1, -1, -1, -1};

TEST(ViewDestination, FitKinds) {
  const TurnedPages pages(0);
  PageViewModel view = pages.model(800, 600);
  // Fit: the whole page of another page in the window.
  ASSERT_TRUE(followDestination(view, destTo(2, kDestFitPage, kNoView, 0), nullptr));
  EXPECT_EQ(view.GetPageNumber(), 2);
  EXPECT_EQ(view.GetFitMode(), kFitInWindow);
  EXPECT_NEAR(view.GetZoom(), 600.0f / 792, 1e-4);
  // A position with a zoom: explicit zoom, the point at the top left corner.
  ASSERT_TRUE(followDestination(view, destTo(1, kDestFitXYZ, {700, 100, -1, -1}, 2), nullptr));
  EXPECT_EQ(view.GetPageNumber(), 1);
  EXPECT_EQ(view.GetFitMode(), kFitExplicit);
  EXPECT_FLOAT_EQ(view.GetZoom(), 2);
  EXPECT_EQ(view.ScrollX(), 200);
  EXPECT_EQ(view.ScrollY(), 184);  // (792 - 700) x 2
  // Zoom 0 keeps the zoom; no coordinates: the page's top left.
  ASSERT_TRUE(followDestination(view, destTo(1, kDestFitXYZ, kNoView, 0), nullptr));
  EXPECT_FLOAT_EQ(view.GetZoom(), 2);
  EXPECT_EQ(view.ScrollX(), 0);
  EXPECT_EQ(view.ScrollY(), 0);
  // Only the top given: the left edge.
  ASSERT_TRUE(followDestination(view, destTo(1, kDestFitXYZ, {400, -1, -1, -1}, 0), nullptr));
  EXPECT_EQ(view.ScrollX(), 0);
  EXPECT_EQ(view.ScrollY(), 784);
  // A rectangle 200 wide and 100 high fills the window's width.
  ASSERT_TRUE(followDestination(view, destTo(3, kDestFitRect, {500, 100, 400, 300}, 0), nullptr));
  EXPECT_EQ(view.GetPageNumber(), 3);
  EXPECT_EQ(view.GetFitMode(), kFitExplicit);
  EXPECT_FLOAT_EQ(view.GetZoom(), 4);
  const FPRect shown = visiblePageRect(view);
  EXPECT_NEAR((shown.left + shown.right) / 2, 200, 1);
  EXPECT_NEAR((shown.top + shown.bottom) / 2, 450, 1);
}

TEST(ViewDestination, PagesOutsideTheDocumentChangeNothing) {
  const TurnedPages pages(0);
  PageViewModel view = pages.model(800, 600);
  for (int page : {kPageNotFound, 4, 100}) {
    EXPECT_FALSE(followDestination(view, destTo(page, kDestFitPage, kNoView, 0), nullptr)) << page;
    EXPECT_EQ(view.GetPageNumber(), 0);
  }
  // A rectangle without area zooms nowhere.
  view.SetZoom(1.5f, kFitExplicit);
  zoomToPageRect(view, {100, 100, 100, 300});
  EXPECT_FLOAT_EQ(view.GetZoom(), 1.5f);
}

// What the history keeps of a view brings the same view back, whatever
// moved since, in every turn of the page.
TEST(ViewDestination, HistoryDataShowsTheSameViewAgain) {
  for (int rotation = 0; rotation < 4; ++rotation) {
    SCOPED_TRACE(rotation);
    const TurnedPages pages(rotation);
    // Fit width: the same scroll position at the fitted zoom.
    PageViewModel view = pages.model(700, 500);
    view.GoToPage(2);
    view.SetZoom(1, kFitWidth);
    view.ScrollToPosition(0, 333);
    const int widthScrollY = view.ScrollY();  // landscape pages scroll less
    ASSERT_GT(widthScrollY, 20);
    const FPDestInfo width = historyViewData(view, &pages.space);
    EXPECT_EQ(width.fitKind, kDestFitXYZ);
    EXPECT_EQ(width.zoom, 0);
    // An explicit zoom: the visible rectangle.
    view.SetZoom(2.5f, kFitExplicit);
    view.ScrollToPosition(420, 610);
    const FPDestInfo zoomed = historyViewData(view, &pages.space);
    EXPECT_EQ(zoomed.fitKind, kDestFitRect);
    const FPRect zoomedRect = visiblePageRect(view);

    view.GoToPage(4);
    view.SetZoom(1, kFitWidth);
    ASSERT_TRUE(followDestination(view, width, &pages.space));
    EXPECT_EQ(view.GetPageNumber(), 1);
    EXPECT_EQ(view.GetFitMode(), kFitWidth);
    EXPECT_NEAR(view.ScrollY(), widthScrollY, 1);
    EXPECT_EQ(view.ScrollX(), 0);

    view.GoToPage(1);
    ASSERT_TRUE(followDestination(view, zoomed, &pages.space));
    EXPECT_EQ(view.GetPageNumber(), 1);
    EXPECT_NEAR(view.GetZoom(), 2.5f, 0.03f);
    const FPRect back = visiblePageRect(view);
    EXPECT_NEAR((back.left + back.right) / 2, (zoomedRect.left + zoomedRect.right) / 2, 2);
    EXPECT_NEAR((back.top + back.bottom) / 2, (zoomedRect.top + zoomedRect.bottom) / 2, 2);
  }
}

TEST(ViewDestination, HistoryDataByFitMode) {
  const TurnedPages pages(0);
  PageViewModel view = pages.model(800, 600);
  struct Case {
    int mode;
    uint8_t fit;
    float zoom;
  };
  // (Actual size is an explicit zoom of 1 once applied.)
  const Case cases[] = {
      {kFitInWindow, kDestFitPage, 0},
      {kFitWidth, kDestFitXYZ, 0},
      {kFitExplicit, kDestFitRect, 3},
  };
  for (const Case& c : cases) {
    view.SetZoom(3, c.mode);
    const FPDestInfo data = historyViewData(view, nullptr);
    EXPECT_EQ(data.fitKind, c.fit) << c.mode;
    EXPECT_FLOAT_EQ(data.zoom, c.zoom) << c.mode;
    EXPECT_EQ(data.pageNumber, 0);
  }
}

// A new link's destination: Fit View takes the part of the page the
// window shows, never the margins around a page smaller than the window,
// and a turned page's rectangle goes into its own space.
TEST(ViewDestination, ANewLinkLeadsToThePartOfThePageInTheWindow) {
  const TurnedPages upright(0);
  PageViewModel view = upright.model(800, 1000);
  view.SetZoom(1, kFitExplicit);
  LinkViewSpot spot = linkViewSpotOf(view, nullptr);
  EXPECT_EQ(spot.page, 0);
  EXPECT_FLOAT_EQ(spot.zoom, 1);
  EXPECT_NEAR(spot.visible.left, 0, 0.01);
  EXPECT_NEAR(spot.visible.right, 612, 0.01);
  EXPECT_NEAR(spot.visible.top, 792, 0.01);
  EXPECT_NEAR(spot.visible.bottom, 0, 0.01) << "the whole page, not the grey around it";
  EXPECT_NEAR(spot.topLeft.x, 0, 0.01);
  EXPECT_NEAR(spot.topLeft.y, 792, 0.01);

  // At zoom 2 scrolled to (100, 200): 400 x 500 points of the page.
  view.SetZoom(2, kFitExplicit);
  view.ScrollToPosition(100, 200);
  spot = linkViewSpotOf(view, nullptr);
  EXPECT_NEAR(spot.visible.left, 50, 0.01);
  EXPECT_NEAR(spot.visible.right, 450, 0.01);
  EXPECT_NEAR(spot.visible.top, 692, 0.01);
  EXPECT_NEAR(spot.visible.bottom, 192, 0.01);
  EXPECT_NEAR(spot.topLeft.x, 50, 0.01);
  EXPECT_NEAR(spot.topLeft.y, 692, 0.01);

  // A page turned a quarter: the same part of the window, in the page's space.
  const TurnedPages turned(1);
  PageViewModel turnedView = turned.model(800, 1000);
  turnedView.SetZoom(2, kFitExplicit);
  turnedView.ScrollToPosition(100, 200);
  const LinkViewSpot own = linkViewSpotOf(turnedView, &turned.space);
  const LinkViewSpot shown = linkViewSpotOf(turnedView, nullptr);
  FPRect back = own.visible;
  quadSpaceRectToUpright(&turned.space, &back);
  EXPECT_NEAR(back.left, shown.visible.left, 0.01);
  EXPECT_NEAR(back.right, shown.visible.right, 0.01);
  EXPECT_NEAR(back.top, shown.visible.top, 0.01);
  EXPECT_NEAR(back.bottom, shown.visible.bottom, 0.01);
  EXPECT_NEAR(std::fabs(own.visible.right - own.visible.left), 500, 0.01) << "the part shown is 500 points high";
}

}  // namespace
