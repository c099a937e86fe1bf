// The page boxes' frame drag on a 612 x 792 page at zoom 1 (scroll
// coordinates are page pixels from its top left corner): the dead zone of
// a new frame, the smallest valid frame, moves that stop short of the
// page's edge, resizes from each corner handle, and what ending each drag
// makes of the box.
#include "view/tools/page_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/error_status.h"
#include "core/objects/document_raii.h"
#include "view/tools/box_view_host.h"
#include "view/tools/page_boxes.h"

namespace {

// A box over a frame alone: it marks a rectangle once one was made, and
// counts what it was asked to make and write.
class FrameOnlyBox : public PageBox {
 public:
  using PageBox::PageBox;
  bool GetRect(FPRect* rect, PageRange* range, bool* visible) const override {
    if (!marked) return false;
    *rect = markedRect;
    *range = PageRange{};
    pageRangeAdd(range, 0, 0);
    *visible = true;
    return true;
  }
  int Create(int mode, int page) override {
    created.push_back({mode, page});
    return createResult;
  }
  int Commit() override {
    ++commits;
    return 0;
  }

  bool marked = false;
  FPRect markedRect{};
  int createResult = 0;
  std::vector<std::pair<int, int>> created;
  int commits = 0;
};

class PageBoxDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    host.model.SetClientSize(800, 1000);
    host.model.SetDocument(2, [](int) { return FPRect{792, 0, 0, 612}; });
    host.model.LoadPage(0);
    host.model.SetZoom(1.0f, kFitExplicit);
  }
  // A frame from (left, top) to (right, bottom), made by a drag.
  void Make(int left, int top, int right, int bottom) {
    box.BeginCreate(At(left, top));
    box.TrackCreate(At(right, bottom));
  }
  static ViewPoint At(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }
  static bool Same(const ViewRect& a, const ViewRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }

  folvo::test::BoxViewHost host;
  FrameOnlyBox box{&host};
};

TEST_F(PageBoxDrag, ADragUnderTenPixelsBothWaysMakesNoFrame) {
  Make(100, 100, 108, 92);
  EXPECT_TRUE(Same(box.Frame(), {100, 100, 100, 100})) << "a zero-size frame";
  EXPECT_FALSE(box.IsValid());
  box.TrackCreate(At(111, 89));
  EXPECT_TRUE(Same(box.Frame(), {100, 100, 111, 89})) << "one pixel beyond the dead zone both ways";
  // Back inside the dead zone vertically the bottom stays; horizontally
  // the right edge snaps back.
  box.TrackCreate(At(105, 95));
  EXPECT_TRUE(Same(box.Frame(), {100, 100, 100, 89}));
}

TEST_F(PageBoxDrag, FortyPixelsOneWayMakeAValidFrame) {
  const struct {
    int width, height;
    bool valid;
  } cases[] = {{39, 39, false}, {40, 5, true}, {5, 40, true}, {40, 40, true}, {-40, 12, true}, {39, -39, false}};
  for (const auto& c : cases) {
    box.SetFrameFromPoints(At(200, 300), At(200 + c.width, 300 + c.height));
    EXPECT_EQ(box.IsValid(), c.valid) << c.width << " x " << c.height;
    EXPECT_TRUE(box.IsValid(true)) << "small frames allowed";
  }
  box.Reset();
  EXPECT_FALSE(box.IsValid(true)) << "no side set";
}

TEST_F(PageBoxDrag, ANewFrameStaysOnThePage) {
  Make(550, 700, 900, 1200);
  EXPECT_TRUE(Same(box.Frame(), {550, 700, 612, 792}));
  Make(50, 60, -30, -40);
  EXPECT_TRUE(Same(box.Frame(), {50, 60, 0, 0}));
}

TEST_F(PageBoxDrag, AMoveTouchingThePageEdgeLeavesTheBox) {
  box.SetFrameFromPoints(At(10, 10), At(110, 110));
  box.BeginMove();
  box.TrackMove(At(-10, 0));
  EXPECT_TRUE(Same(box.Frame(), {10, 10, 110, 110})) << "the left edge would touch the page's";
  box.TrackMove(At(-9, -9));
  EXPECT_TRUE(Same(box.Frame(), {1, 1, 101, 101}));
  box.TrackMove(At(600, 0));
  EXPECT_TRUE(Same(box.Frame(), {1, 1, 101, 101})) << "crossing the right edge";
  box.TrackMove(At(510, 690));
  EXPECT_TRUE(Same(box.Frame(), {511, 691, 611, 791})) << "one pixel inside the bottom right corner";
  EXPECT_EQ(box.EndMove(), 0);
  EXPECT_EQ(box.commits, 1);
}

TEST_F(PageBoxDrag, HandlesAreTheTenPixelCornersInsideTheFrame) {
  box.SetFrameFromPoints(At(100, 100), At(300, 200));
  const struct {
    int x, y, handle;
  } cases[] = {{100, 100, 1}, {109, 109, 1}, {110, 100, 0}, {299, 100, 2}, {290, 109, 2}, {299, 199, 3},
               {290, 190, 3}, {100, 199, 4}, {109, 190, 4}, {200, 150, 0}, {99, 100, 0},  {300, 199, 0}};
  for (const auto& c : cases) EXPECT_EQ(box.HitHandle(At(c.x, c.y)), c.handle) << c.x << ", " << c.y;
}

// Each corner dragged 50 pixels out: the opposite corner stays.
TEST_F(PageBoxDrag, ACornerResizePinsTheOppositeCorner) {
  const struct {
    int x, y;  // the press, on the handle
    int toX, toY;
    ViewRect after;
  } cases[] = {
      {102, 102, 52, 52, {52, 52, 300, 200}},
      {298, 102, 348, 52, {100, 52, 348, 200}},
      {298, 198, 348, 248, {100, 100, 348, 248}},
      {102, 198, 52, 248, {52, 100, 300, 248}},
  };
  for (const auto& c : cases) {
    box.Reset();
    box.SetFrameFromPoints(At(100, 100), At(300, 200));
    box.BeginResize(At(c.x, c.y));
    EXPECT_TRUE(box.IsResizing());
    box.TrackCreate(At(c.toX, c.toY));
    EXPECT_EQ(box.EndResize(), 0) << c.x << ", " << c.y;
    EXPECT_TRUE(Same(box.Frame(), c.after)) << c.x << ", " << c.y;
    EXPECT_FALSE(box.IsResizing());
  }
  EXPECT_EQ(box.commits, 4);
}

TEST_F(PageBoxDrag, EndingADragThatChangedNothingMakesNothing) {
  box.SetFrameFromPoints(At(100, 100), At(300, 200));
  box.BeginResize(At(102, 102));
  EXPECT_EQ(box.EndResize(), kErrUserCancel) << "released on the handle";
  EXPECT_TRUE(Same(box.Frame(), {100, 100, 300, 200})) << "the starting frame comes back";
  box.BeginMove();
  box.TrackMove(At(5, 5));
  box.TrackMove(At(-5, -5));
  EXPECT_EQ(box.EndMove(), kErrUserCancel) << "moved back where it was";
  EXPECT_EQ(box.commits, 0);

  box.BeginCreate(At(100, 100));
  EXPECT_EQ(box.FinishCreate(3, 0), kErrUserCancel) << "a press and release without a move";
  EXPECT_TRUE(box.created.empty());
  Make(100, 100, 200, 200);
  EXPECT_EQ(box.FinishCreate(5, 1), 0);
  EXPECT_EQ(box.created, (std::vector<std::pair<int, int>>{{5, 1}}));
  EXPECT_FALSE(box.IsCreating());
}

// The band shows while a drag goes on, on the page it began on only.
TEST_F(PageBoxDrag, TheRubberBandShowsOnItsOwnPageWhileDragged) {
  struct Lines : GuideCanvas {
    void Polyline(const GuidePoint*, int, const GuidePen&) override { ++count; }
    int count = 0;
  };
  Lines before;
  box.DrawBand(before);
  EXPECT_EQ(before.count, 0);
  Make(100, 100, 200, 200);
  Lines dragged;
  box.DrawBand(dragged);
  EXPECT_EQ(dragged.count, 2) << "two pixels wide";
  host.model.LoadPage(1);
  Lines elsewhere;
  box.DrawBand(elsewhere);
  EXPECT_EQ(elsewhere.count, 0);
  host.model.LoadPage(0);
  box.FinishCreate(3, 0);
  Lines done;
  box.DrawBand(done);
  EXPECT_EQ(done.count, 0);
}

TEST_F(PageBoxDrag, AMarkedFrameIsDrawnAndRepaintedOnItsPage) {
  box.marked = true;
  box.markedRect = {692, 100, 592, 300};  // 200 x 100 points, 100 from the top
  BoxFrame frame;
  ASSERT_TRUE(box.Draw(true, false, &frame));
  const ViewRect view = host.model.ScrollRectToView({100, 100, 300, 200});
  EXPECT_TRUE(Same(frame.rect, view));
  EXPECT_TRUE(frame.handles);
  EXPECT_FALSE(frame.hatched);
  box.InvalidateFrame();
  ASSERT_EQ(host.invalidated.size(), 1u);
  const ViewRect client = host.model.ScrollToClientRect({100, 100, 300, 200});
  EXPECT_TRUE(Same(host.invalidated[0], {client.left - 2, client.top - 2, client.right + 2, client.bottom + 2}));
  host.model.LoadPage(1);
  EXPECT_FALSE(box.Draw(false, true, &frame)) << "not on the second page";
  box.InvalidateFrame();
  EXPECT_EQ(host.invalidated.size(), 1u);
}

// The link/box frame from two corners given in any order: the frame keeps
// them as given (whole pixels), its page rectangle is in order, at zoom 1
// and 2 (the page's top left at the scroll origin).
TEST_F(PageBoxDrag, TheLinkBoxFromTwoCornersInAnyOrder) {
  const struct {
    float zoom;
    ViewPoint first, second;
    ViewRect frame;
    float top, left, bottom, right;
  } cases[] = {
      {1, {100.7f, 200.2f}, {300.9f, 250.5f}, {100, 200, 300, 250}, 592, 100, 542, 300},
      {1, {300, 250}, {100, 200}, {300, 250, 100, 200}, 592, 100, 542, 300},
      {1, {300, 200}, {100, 250}, {300, 200, 100, 250}, 592, 100, 542, 300},
      {1, {100, 250}, {300, 200}, {100, 250, 300, 200}, 592, 100, 542, 300},
      {1, {10, 10}, {10, 10}, {10, 10, 10, 10}, 782, 10, 782, 10},
      {2, {600, 400}, {200, 200}, {600, 400, 200, 200}, 692, 100, 592, 300},
  };
  PageBoxes boxes{&host};
  for (const auto& c : cases) {
    host.model.SetZoom(c.zoom, kFitExplicit);
    const FPRect page = boxes.SetBoxFromPoints(c.first, c.second);
    EXPECT_TRUE(Same(boxes.LinkBox().Frame(), c.frame)) << c.first.x << ", " << c.first.y;
    EXPECT_TRUE(folvo::test::nearPageRect(page, c.top, c.left, c.bottom, c.right))
        << c.first.x << ", " << c.first.y << ": " << page.top << " " << page.left << " " << page.bottom << " "
        << page.right;
  }
}

// The kind's label stands centred on the frame's bottom edge; when the
// item moves, the label's old place is repainted with the new frame.
TEST_F(PageBoxDrag, TheLabelsLastPlaceIsRepaintedWithTheFrame) {
  folvo::EngineScope engine;  // the item's kind is a name
  ASSERT_EQ(engine.code(), 0);
  const TRVRect at{692, 592, 100, 300};  // top, bottom, left, right
  AnnotItem* item = trvAnnotCreate(kAnnotTableBox, "1", &at, 0, 1, nullptr);
  ASSERT_NE(item, nullptr) << trvGetErrorMsg();
  AnnotBox box{&host};
  box.SetAnnot(item);
  box.InvalidateFrame();
  const ViewRect frame = host.model.ScrollToClientRect({100, 100, 300, 200});
  const int width = 8 * 16, height = 16;  // the host's measure of "Tarvel Table Box"
  const ViewRect label = {(frame.left + frame.right) / 2 - width / 2 - 1, frame.bottom - height - 1,
                          (frame.left + frame.right) / 2 + width / 2 + 1, frame.bottom + 1};
  EXPECT_TRUE(Same(box.LabelRect(), label));
  const TRVRect lower{292, 192, 100, 300};
  ASSERT_EQ(trvAnnotAlter(item, nullptr, &lower, nullptr, nullptr), 0);
  host.invalidated.clear();
  box.InvalidateFrame();
  ASSERT_FALSE(host.invalidated.empty());
  EXPECT_TRUE(Same(host.invalidated.front(), label)) << "the old label goes";
  EXPECT_GT(box.LabelRect().top, label.bottom) << "the label moved down with its item";
  box.Reset();
  EXPECT_TRUE(box.LabelRect().empty());
  box.SetAnnot(nullptr);
  trvAnnotFree(item);
}

}  // namespace
