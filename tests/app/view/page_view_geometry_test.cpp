// The view's conversions the tools use, from a page's own space through the
// upright page to view and client coordinates and back, in every rotation.
#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry/quad_space.h"
#include "view/page_view_model.h"

namespace {

// The quad space of a 600 x 800 page turned `rotation` quarters.
QuadSpace turnedSpace(int rotation) {
  const bool quarter = rotation % 2 == 1;
  const QuadSpaceTransform turns[] = {nullptr, quadSpaceRotate90, quadSpaceRotate180, quadSpaceRotate270};
  return {quarter ? 800.0f : 600.0f, quarter ? 600.0f : 800.0f, turns[rotation], nullptr, static_cast<uint8_t>(rotation)};
}

PageViewModel uprightView(const QuadSpace& space, float zoom, int width, int height) {
  PageViewModel view;
  view.SetClientSize(width, height);
  const FPRect box = {space.height, 0, 0, space.width};
  view.SetDocument(1, [box](int) { return box; });
  view.LoadPage(0);
  view.SetZoom(zoom, kFitExplicit);
  return view;
}

TEST(PageViewGeometry, OwnSpaceToViewAndBackInEveryRotation) {
  for (int rotation = 0; rotation < 4; ++rotation) {
    const QuadSpace space = turnedSpace(rotation);
    for (float zoom : {0.5f, 1.0f, 2.3f}) {
      // A small window (the page scrolls) and a large one (it is centred).
      for (int size : {300, 3000}) {
        PageViewModel view = uprightView(space, zoom, size, size);
        view.ScrollToPosition(40, 70);
        for (const FPPoint own : {FPPoint{10, 20}, FPPoint{300, 400}, FPPoint{590, 790}}) {
          FPPoint upright = own;
          quadSpacePointToUpright(&space, &upright);
          const ViewPoint inView = view.PagePointToView({upright.x, upright.y});
          const ViewPoint scroll = view.PagePointToScroll({upright.x, upright.y});
          const ViewPoint viaScroll = view.ScrollPointToView(scroll);
          // One scales by the zoom, the other by the whole-pixel page size.
          EXPECT_NEAR(inView.x, viaScroll.x, 1.0);
          EXPECT_NEAR(inView.y, viaScroll.y, 1.0);
          // Client and back: through the rectangle conversions too.
          const ViewRect dot = {int(std::floor(scroll.x)), int(std::floor(scroll.y)), int(std::floor(scroll.x)) + 1,
                                int(std::floor(scroll.y)) + 1};
          const ViewRect back = view.ClientToScrollRect(view.ScrollToClientRect(dot));
          EXPECT_EQ(back.left, dot.left);
          EXPECT_EQ(back.top, dot.top);
          const ViewPoint page = view.ScrollPointToPage(scroll);
          FPPoint ownAgain = {page.x, page.y};
          quadSpacePointToPage(&space, &ownAgain);
          EXPECT_NEAR(ownAgain.x, own.x, 1 / zoom) << rotation;
          EXPECT_NEAR(ownAgain.y, own.y, 1 / zoom) << rotation;
        }
      }
    }
  }
}

TEST(PageViewGeometry, RectanglesAndQuadsFollowTheMargins) {
  PageViewModel view = uprightView(turnedSpace(0), 1.0f, 800, 1000);  // margins 100 and 100
  const ViewRect scroll = {10, 20, 30, 40};
  const ViewRect inView = view.ScrollRectToView(scroll);
  EXPECT_EQ(inView.left, 110);
  EXPECT_EQ(inView.top, 120);
  const ViewRect client = view.ScrollToClientRect(scroll);
  EXPECT_EQ(client.left, 110);
  EXPECT_EQ(client.bottom, 140);
  const FPQuad quad = {{{0, 0}, {0, 800}, {600, 800}, {600, 0}}};
  ViewPoint corners[4];
  view.PageQuadToScroll(quad, corners);
  EXPECT_NEAR(corners[0].y, 800, 0.01);  // bottom left, y down
  EXPECT_NEAR(corners[2].x, 600, 0.01);
  EXPECT_NEAR(corners[2].y, 0, 0.01);
  const FPQuad moved = view.OffsetQuadByMargins(quad);
  EXPECT_FLOAT_EQ(moved.p[1].x, 100);
  EXPECT_FLOAT_EQ(moved.p[1].y, 900);
  const ViewPoint withMargins = view.PagePointToScroll({0, 800}, true);
  EXPECT_NEAR(withMargins.x, 100, 0.01);
  EXPECT_NEAR(withMargins.y, 100, 0.01);
}

TEST(PageViewGeometry, ZoomToPageRectFillsTheLongerSide) {
  PageViewModel view = uprightView(turnedSpace(0), 1.0f, 400, 300);
  // Taller than wide: the window's height over the rectangle's.
  view.ZoomToPageRect({500, 100, 400, 150});
  EXPECT_NEAR(view.GetZoom(), 3.0f, 0.0001);
  EXPECT_EQ(view.GetFitMode(), kFitExplicit);
  // Centred on the rectangle: its centre at the window's centre.
  const ViewPoint centre = view.ScrollToClient(view.PagePointToScroll({125, 450}));
  EXPECT_NEAR(centre.x, 200, 1.5);
  EXPECT_NEAR(centre.y, 150, 1.5);
  view.ZoomToPageRect({500, 100, 499, 101});  // tiny: clamped
  EXPECT_FLOAT_EQ(view.GetZoom(), kMaxZoom);
  view.ZoomToPageRect({800, 0, 0, 600000});
  EXPECT_FLOAT_EQ(view.GetZoom(), kMinZoom);
}

}  // namespace
