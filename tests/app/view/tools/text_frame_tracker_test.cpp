// The text frame tracker without text: where its handles sit and the order
// a press finds them in (bounds inclusive, an empty frame never hit, the
// link handle only on a linkable frame), an upright frame's edge dragged
// in its one coordinate, a frame turned by 30 degrees dragged parallel to
// itself, the overset mark of a galley that hides text, and the size
// readout in each ruler unit.
#include "view/tools/text_frame_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "view/tools/text_view_host.h"

namespace {

// A Letter page at actual size in a 900 x 1000 window.
class FrameTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.model.SetClientSize(900, 1000);
    host.model.SetDocument(1, [](int) { return FPRect{792, 0, 0, 612}; });
    host.model.LoadPage(0);
    host.model.SetZoom(1.0f, kFitExplicit);
    frame.Init(&host, {});
  }
  ViewPoint ClientOf(FPPoint page) const {
    return host.model.ScrollToClient(host.model.PagePointToScroll({page.x, page.y}));
  }
  // The handle rectangle of an edge: top, bottom, left, right.
  static int SlotOf(int kind) {
    return kind == kFrameTop ? 0 : kind == kFrameBottom ? 1 : kind == kFrameLeft ? 2 : 3;
  }
  static ViewPoint Centre(const ViewRect& r) {
    return {static_cast<float>(r.left + r.right) / 2, static_cast<float>(r.top + r.bottom) / 2};
  }

  folvo::test::TextViewHost host;
  TextFrameTracker frame;
};

// The quadrilateral of a w x h frame with its bottom-left corner at
// (x, y), turned by `degrees` about that corner.
FPQuad turnedFrame(float x, float y, float w, float h, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  FPQuad q;
  q.p[0] = {x, y};
  q.p[1] = {x - h * s, y + h * c};
  q.p[2] = {x + w * c - h * s, y + w * s + h * c};
  q.p[3] = {x + w * c, y + w * s};
  return q;
}

double direction(FPPoint a, FPPoint b) { return std::atan2(b.y - a.y, b.x - a.x); }

TEST_F(FrameTrackerTest, HandlesSitOnTheEdgesMiddlesAndAreFoundInOrder) {
  frame.SetGeometryFromBox({500, 100, 300, 244});
  const FPQuad& q = frame.Quad();
  EXPECT_FLOAT_EQ(q.p[0].x, 99);
  EXPECT_FLOAT_EQ(q.p[0].y, 299) << "the box grown by a point";
  EXPECT_FLOAT_EQ(q.p[2].x, 245);
  EXPECT_FLOAT_EQ(q.p[2].y, 501);
  const struct Row {
    FPPoint at;
    int kind;
  } rows[] = {{{99, 400}, kFrameLeft}, {{245, 400}, kFrameRight}, {{172, 501}, kFrameTop}, {{172, 299}, kFrameBottom},
              {{172, 400}, kFrameNone}, {{245, 299 + 202.0f / 6}, kFrameNone}};
  for (const Row& row : rows) EXPECT_EQ(frame.HitTest(ClientOf(row.at)), row.kind) << row.at.x << "," << row.at.y;
  frame.SetLinkable(true);
  EXPECT_EQ(frame.HitTest(ClientOf({245, 299 + 202.0f / 6})), kFrameLink) << "a sixth up the right edge";
  // Bounds count: the handle's own corners hit, a pixel beyond does not.
  const ViewRect top = frame.HandleRect(0);
  EXPECT_EQ(top.right - top.left, 7) << "8 pixels from bound to bound";
  EXPECT_EQ(frame.HitTest({static_cast<float>(top.right), static_cast<float>(top.bottom)}), kFrameTop);
  EXPECT_EQ(frame.HitTest({static_cast<float>(top.right + 1), static_cast<float>(top.bottom)}), kFrameNone);
  EXPECT_EQ(frame.HitTest({static_cast<float>(top.left), static_cast<float>(top.top)}), kFrameTop);
  EXPECT_EQ(frame.HitTest({static_cast<float>(top.left), static_cast<float>(top.top - 1)}), kFrameNone);
  // A frame too narrow for its handles: the left edge's comes first.
  frame.SetGeometryFromBox({500, 100, 300, 100});
  EXPECT_EQ(frame.HitTest(ClientOf({100, 400})), kFrameLeft);
  // Nothing hits an empty frame.
  frame.SetGeometry({10, 10, 10, 10}, {}, turnedFrame(0, 0, 0, 0, 0));
  EXPECT_EQ(frame.HitTest({10, 10}), kFrameNone);
}

// The points of the red lines drawn on it.
class RedLines : public GuideCanvas {
 public:
  void Polyline(const GuidePoint* points, int count, const GuidePen& pen) override {
    if (pen.colour.r == 255 && pen.colour.g == 0) points_.insert(points_.end(), points, points + count);
  }
  std::vector<GuidePoint> points_;
};

TEST_F(FrameTrackerTest, AnOversetFrameShowsItsMarkAtTheBottomRightCorner) {
  frame.SetGeometryFromBox({500, 100, 300, 244});
  RedLines plain;
  frame.Draw(plain);
  EXPECT_TRUE(plain.points_.empty()) << "no mark on a frame that holds its text";
  frame.SetOverset(true);
  RedLines overset;
  frame.Draw(overset);
  ASSERT_FALSE(overset.points_.empty());
  // A sixth of the way along the bottom edge from its right end.
  const ViewPoint corner = ClientOf({245 - 146.0f / 6, 299});
  for (const GuidePoint& p : overset.points_) {
    EXPECT_LE(std::abs(p.x - static_cast<int>(std::lround(corner.x))), 5) << p.x;
    EXPECT_LE(std::abs(p.y - static_cast<int>(std::lround(corner.y))), 5) << p.y;
  }
  // A press on it starts no drag.
  EXPECT_EQ(frame.HitTest(corner), kFrameNone);
}

TEST_F(FrameTrackerTest, AnUprightEdgeMovesInItsOneCoordinate) {
  const struct Row {
    int kind;
    FPPoint to;
    FPRect want;  // the dragged box, the point taken back
  } rows[] = {
      {kFrameLeft, {60, 123}, {500, 61, 300, 244}},
      {kFrameRight, {400, 700}, {500, 100, 300, 399}},
      {kFrameTop, {10, 600}, {599, 100, 300, 244}},
      {kFrameBottom, {500, 200}, {500, 100, 201, 244}},
  };
  for (const Row& row : rows) {
    frame.SetGeometryFromBox({500, 100, 300, 244});
    ASSERT_TRUE(frame.ButtonDown(Centre(frame.HandleRect(SlotOf(row.kind)))));
    ASSERT_TRUE(frame.IsDragging());
    EXPECT_EQ(frame.Kind(), row.kind);
    EXPECT_FALSE(frame.HasChanged());
    frame.DragTo(ClientOf(row.to));
    EXPECT_TRUE(frame.HasChanged());
    const FPRect box = frame.DraggedBox();
    EXPECT_NEAR(box.top, row.want.top, 1) << row.kind;
    EXPECT_NEAR(box.left, row.want.left, 1) << row.kind;
    EXPECT_NEAR(box.bottom, row.want.bottom, 1) << row.kind;
    EXPECT_NEAR(box.right, row.want.right, 1) << row.kind;
    frame.EndDrag();
    EXPECT_FALSE(frame.IsDragging());
  }
}

// On a frame turned by 30 degrees each edge keeps its direction and the
// corner it moves lands on the line of the edge it slides along.
TEST_F(FrameTrackerTest, AnObliqueEdgeMovesParallelToItself) {
  const FPQuad before = turnedFrame(200, 300, 150, 100, 30);
  const struct Row {
    int kind;
    int moved, follower;  // corners
    int lineA, lineB;     // the line the moved corner slides along
  } rows[] = {{kFrameLeft, 0, 1, 0, 3}, {kFrameRight, 3, 2, 0, 3}, {kFrameBottom, 0, 3, 1, 0}, {kFrameTop, 1, 2, 1, 0}};
  for (const Row& row : rows) {
    FPQuad q = before;
    dragFrameEdge(&q, row.kind, {260, 420});
    EXPECT_NEAR(direction(q.p[row.moved], q.p[row.follower]), direction(before.p[row.moved], before.p[row.follower]),
                1e-4)
        << "edge " << row.kind << " keeps its direction";
    // The moved corner is on the line through the untouched corner of that line.
    const FPPoint fixed = before.p[row.lineA == row.moved ? row.lineB : row.lineA];
    const double along = direction(before.p[row.lineA], before.p[row.lineB]);
    const double cross = (q.p[row.moved].x - fixed.x) * std::sin(along) - (q.p[row.moved].y - fixed.y) * std::cos(along);
    EXPECT_NEAR(cross, 0, 1e-2) << "edge " << row.kind;
    for (int c = 0; c < 4; ++c)
      if (c != row.moved && c != row.follower) {
        EXPECT_FLOAT_EQ(q.p[c].x, before.p[c].x);
        EXPECT_FLOAT_EQ(q.p[c].y, before.p[c].y);
      }
  }
}

TEST(FrameSizeText, ReadsTheDraggedDimensionInTheRulerUnit) {
  FPQuad q;
  const FPRect box = {300, 100, 200, 244};  // 144 x 100 points
  q.p[0] = {box.left, box.bottom};
  q.p[1] = {box.left, box.top};
  q.p[2] = {box.right, box.top};
  q.p[3] = {box.right, box.bottom};
  EXPECT_EQ(frameSizeText(q, kFrameLeft, 0), "2.00 in");
  EXPECT_EQ(frameSizeText(q, kFrameRight, 1), "5.08 cm");
  EXPECT_EQ(frameSizeText(q, kFrameTop, 2), "100.00 pts");
  EXPECT_EQ(frameSizeText(q, kFrameBottom, 3), "8.33 picas");
  EXPECT_EQ(frameSizeText(q, kFrameLeft, -1), "2.00 in") << "an unknown unit counts as inches";
}

}  // namespace
