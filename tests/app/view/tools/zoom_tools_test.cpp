// The Zoom and Hand modes on a page of 612 x 792 points in an 800 x 1000
// window: clicks zoom by 1.5 about the pointer (out with Control), frames
// of 40 pixels one way zoom to their longer side, the bounds hold, and the
// hand drags the page.
#include <gtest/gtest.h>

#include <vector>

#include "view/guide_drawing.h"
#include "view/page_view_model.h"
#include "view/tools/zoom_tools.h"

namespace {

// Drives the zoom and hand tools against a PageViewModel with no window behind it. Pointer
// positions go in through Start, Track and Finish; the results are read back as the model's zoom
// and scroll position, the tool's box or cursor, or the lines drawn on a canvas. The tool holds
// the state of the drag while zoom and scroll position live in the model, so a gesture that
// changes the zoom spoils the model for the next case, and cases that need a known zoom build a
// new page with letterPage.
PageViewModel letterPage(float zoom) {
  PageViewModel model;
  model.SetClientSize(800, 1000);
  model.SetDocument(1, [](int) { return FPRect{792, 0, 0, 612}; });
  model.LoadPage(0);
  model.SetZoom(zoom, kFitExplicit);
  model.UpdateScrollSizes();
  return model;
}

// Keeps a copy of the points of each polyline, since the caller's array need not outlive the call,
// and ignores the pen. Lines pile up until a test clears them.
class CountingCanvas : public GuideCanvas {
 public:
  void Polyline(const GuidePoint* points, int count, const GuidePen&) override {
    lines.emplace_back(points, points + count);
  }
  std::vector<std::vector<GuidePoint>> lines;
};

struct CursorCase {
  float zoom;
  bool control;
  int cursor;
};

TEST(ZoomTools, CursorShowsTheLimitBeforeAStepWouldReachIt) {
  // The cursor looks one step ahead: 21 x 1.5 = 31.5 is still allowed, but 25 x 1.5 = 37.5 is not,
  // so 25 already shows the limit. Going out, 0.2 / 1.5 = 0.133 is allowed and 0.12 / 1.5 = 0.08
  // is not.
  const CursorCase cases[] = {
      {1.0f, false, kCursorZoomIn},    {21.0f, false, kCursorZoomIn},     {25.0f, false, kCursorZoomLimit},
      {32.0f, false, kCursorZoomLimit}, {1.0f, true, kCursorZoomOut},     {0.12f, true, kCursorZoomLimit},
      {0.0833f, true, kCursorZoomLimit}, {0.2f, true, kCursorZoomOut},
  };
  for (const CursorCase& c : cases) {
    EXPECT_EQ(zoomCursor(c.zoom, c.control), c.cursor) << c.zoom << (c.control ? " with Control" : "");
  }
}

struct ClickCase {
  float zoom;
  bool control;
  float after;
};

TEST(ZoomTools, ClickZoomsInOrOutAboutThePointWithinTheBounds) {
  // A step that would pass a bound is dropped, not shortened: 25 stays 25 and does not move on to
  // 32.
  const ClickCase cases[] = {
      {1.0f, false, 1.5f}, {21.0f, false, 31.5f}, {25.0f, false, 25.0f}, {32.0f, false, 32.0f},
      {1.5f, true, 1.0f},  {0.12f, true, 0.12f},
  };
  for (const ClickCase& c : cases) {
    PageViewModel model = letterPage(c.zoom);
    ZoomTool tool;
    const ViewPoint at = {100, 100};
    tool.Start(at, c.control);
    tool.Track(model, {105, 104});  // inside the dead zone: still a click
    tool.Finish(model, {105, 104}, c.control);
    EXPECT_NEAR(model.GetZoom(), c.after, 0.001f) << c.zoom << (c.control ? " with Control" : "");
  }
}

TEST(ZoomTools, FrameSmallerThanFortyPixelsBothWaysCountsAsAClick) {
  PageViewModel model = letterPage(1.0f);
  ZoomTool tool;
  tool.Start({100, 100}, false);
  tool.Track(model, {139, 139});
  EXPECT_FALSE(tool.Box().IsValid());
  // The same box passes when asked with true, so it does exist at 39 x 39 pixels and only its size
  // keeps it from being a zoom frame.
  EXPECT_TRUE(tool.Box().IsValid(true));
  tool.Finish(model, {139, 139}, false);
  EXPECT_NEAR(model.GetZoom(), 1.5f, 0.001f);
}

// 40 x 20 pixels at zoom 1: the width fills the 800-pixel window (zoom 20)
// and the frame's centre comes to the window's centre.
TEST(ZoomTools, FrameZoomsToItsLongerSideAboutItsCentre) {
  PageViewModel model = letterPage(1.0f);
  ZoomTool tool;
  tool.Start({200, 300}, false);
  tool.Track(model, {240, 320});
  ASSERT_TRUE(tool.Box().IsValid());
  // Taken before Finish, because the zoom changes which page point lies under a scroll position.
  const ViewPoint centre = model.ScrollPointToPage({220, 310});
  EXPECT_TRUE(tool.Finish(model, {240, 320}, false));
  EXPECT_NEAR(model.GetZoom(), 20.0f, 0.01f);
  EXPECT_EQ(model.GetFitMode(), kFitExplicit);
  const ViewPoint shown = model.ScrollPointToPage(model.ClientToScroll({400, 500}));
  EXPECT_NEAR(shown.x, centre.x, 0.5f);
  EXPECT_NEAR(shown.y, centre.y, 0.5f);
  // A tall frame: its height fills the 1000-pixel window.
  PageViewModel tall = letterPage(1.0f);
  tool.Start({200, 300}, false);
  // 20 x 100 pixels: the height gives 1000 / 100 = 10, where the width would have given 800 / 20 =
  // 40.
  tool.Track(tall, {220, 400});
  tool.Finish(tall, {220, 400}, false);
  EXPECT_NEAR(tall.GetZoom(), 10.0f, 0.01f);
}

TEST(ZoomTools, FrameStaysOnThePageAndKeepsTheDeadZone) {
  PageViewModel model = letterPage(1.0f);
  ZoomBox box;
  box.BeginCreate({600, 780});
  // At zoom 1 a pixel is a point, so the corner stops at the page's own size of 612 x 792.
  box.TrackCreate(model, {700, 900});
  EXPECT_EQ(box.Frame().right, 612);
  EXPECT_EQ(box.Frame().bottom, 792);
  box.BeginCreate({100, 100});
  // Eight pixels off on both axes is inside the dead zone, so the moving corner stays on the
  // start; eleven pixels, below, gets out of it.
  box.TrackCreate(model, {108, 92});
  EXPECT_EQ(box.Frame().right, 100);
  EXPECT_EQ(box.Frame().bottom, 100);
  box.TrackCreate(model, {111, 89});
  EXPECT_EQ(box.Frame().right, 111);
  // The frame is not put in order: dragging upwards leaves bottom (89) smaller than the start's
  // 100.
  EXPECT_EQ(box.Frame().bottom, 89);
}

TEST(ZoomTools, FrameIsDrawnOnlyWhileItIsDragged) {
  PageViewModel model = letterPage(1.0f);
  ZoomTool tool;
  CountingCanvas canvas;
  tool.Redraw(model, canvas);
  EXPECT_TRUE(canvas.lines.empty());
  tool.Start({100, 100}, false);
  tool.Track(model, {200, 160});
  tool.Redraw(model, canvas);
  ASSERT_EQ(canvas.lines.size(), 1u);
  // A closed rectangle takes five points, the first corner coming again at the end.
  EXPECT_EQ(canvas.lines[0].size(), 5u);
  tool.Finish(model, {200, 160}, false);
  canvas.lines.clear();
  tool.Redraw(model, canvas);
  EXPECT_TRUE(canvas.lines.empty());
  // Control-click makes no frame.
  tool.Start({100, 100}, true);
  tool.Track(model, {200, 160});
  tool.Redraw(model, canvas);
  EXPECT_TRUE(canvas.lines.empty());
}

TEST(ZoomTools, HandDragsThePageUnderThePointer) {
  // At zoom 2 the page is 1224 x 1584 pixels, larger than the window both ways, so there is room
  // to scroll on both axes.
  PageViewModel model = letterPage(2.0f);
  model.ScrollToPosition(100, 100);
  HandTool hand;
  EXPECT_EQ(hand.Cursor(), kCursorHandOpen);
  EXPECT_FALSE(hand.Track(model, {10, 10}));
  hand.Start({300, 300});
  EXPECT_EQ(hand.Cursor(), kCursorHandClosed);
  EXPECT_TRUE(hand.Track(model, {270, 260}));
  // The page follows the pointer, so the scroll position moves against it: 30 pixels left and 40
  // up turn 100, 100 into 130, 140.
  EXPECT_EQ(model.ScrollX(), 130);
  EXPECT_EQ(model.ScrollY(), 140);
  EXPECT_TRUE(hand.Track(model, {400, 400}));
  // Measured from the start the pointer is now 100 right and 100 down, which takes 100, 100 back
  // to exactly 0, 0.
  EXPECT_EQ(model.ScrollX(), 0);
  EXPECT_EQ(model.ScrollY(), 0);
  hand.Finish();
  EXPECT_EQ(hand.Cursor(), kCursorHandOpen);
}

}  // namespace
