// The object tracker's arithmetic: the Shift rotation's snap to 45
// degrees, the proportional and free scaling rules, one turned object
// scaled in its own axes, a singular object left as it was, and which
// handle a press finds where handles overlap.
#include "view/tools/object_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/geometry/point.h"
#include "core/geometry/quad.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "view/page_space.h"
#include "view/tools/selection_view.h"
#include "view/tools/tracker_geometry.h"

namespace {

// Checks the tracker at two levels. The TrackerGeometry tests call the snapping and scaling
// functions directly on plain boxes, with no document open. The ObjectTrackerTest fixture opens a
// drawn page, selects an object by a click and hands its bounds to one tracker, which the tests
// then drive through start, move and end calls in that order. Page y grows upward, so angles run
// anticlockwise, and a level quadrilateral's corners go bottom left, top left, top right, bottom
// right.
float radians(double degrees) { return static_cast<float>(degToRad(degrees)); }
float degreesOf(float radians) { return static_cast<float>(radToDeg(radians)); }

// The direction of the quadrilateral's edge from corner `a` to corner `b`,
// in degrees.
double edgeAngle(const FPQuad& q, int a, int b) {
  // atan2 keeps the quadrant, so an edge that got turned over reads 180 degrees off, which a plain
  // slope would hide.
  return radToDeg(std::atan2(q.p[b].y - q.p[a].y, q.p[b].x - q.p[a].x));
}

// A level box from (x0, y0) to (x1, y1).
FPQuad levelBox(float x0, float y0, float x1, float y1) {
  // FPRect lists top, left, bottom, right, so y1 comes first: levelBox(100, 200, 300, 300) gives
  // {300, 100, 200, 300}, with corner 0 at (100, 200).
  const FPRect r = {y1, x0, y0, x1};
  FPQuad q;
  fpQuadFromRect(&q, &r);
  return q;
}

// The window lies on the far side of a multiple, counted away from zero, and includes its end: 55
// gives 45, but 134.9 does not reach for 135. Outside the window the previous value comes back
// even if it is no multiple itself (56 after 30 stays 30). Negative angles mirror positive ones,
// and full turns are kept, so 370 gives 360 and not 0.
TEST(TrackerGeometry, ShiftSnapsWithinTenDegreesPastAMultipleOf45) {
  const struct Row {
    double degrees, previous, want;
  } rows[] = {
      {52, 0, 45},    {60, 45, 45},  {88, 45, 45},   {45, 0, 45},     {55, 0, 45},     {56, 30, 30},
      {5, 90, 0},     {-52, 0, -45}, {-60, -45, -45}, {100, 0, 90},   {101, 90, 90},   {370, 0, 360},
      {134.9, 0, 0},  {-0.5, 45, 0},
  };
  for (const Row& row : rows)
    EXPECT_NEAR(degreesOf(snapRotation(radians(row.degrees), radians(row.previous))), row.want, 1e-3)
        << row.degrees << " after " << row.previous;
}

TEST(TrackerGeometry, ProportionalCornersKeepTheAspect) {
  const FPQuad before = levelBox(100, 200, 300, 300);  // 200 x 100
  const FPPoint pointers[] = {{350, 380}, {420, 310}, {90, 100}, {120, 260}, {-50, 700}, {305, 299}};
  for (int handle = 1; handle <= 4; ++handle) {
    // The anchor is taken from the box before scaling, so the later comparison shows that the
    // fixed point did not drift.
    const FPPoint anchor = scaleAnchor(before, handle);
    for (const FPPoint& p : pointers) {
      FPQuad q;
      proportionalScale(&q, before, handle, p);
      // Some pointers lie beyond the anchor and turn the box over, which makes a side negative;
      // the absolute values compare the sizes alone. 200 / 100 gives the 2.
      EXPECT_NEAR(std::fabs(q.p[3].x - q.p[0].x) / std::fabs(q.p[1].y - q.p[0].y), 2, 1e-4)
          << "handle " << handle << " to " << p.x << "," << p.y;
      const FPPoint kept = scaleAnchor(q, handle);
      EXPECT_FLOAT_EQ(kept.x, anchor.x) << handle;
      EXPECT_FLOAT_EQ(kept.y, anchor.y) << handle;
    }
  }
  // The corner follows the pointer in the coordinate it moved less in.
  FPQuad q;
  // The anchor is the top left corner (100, 300). The pointer asks for 320 / 200 = 1.6 across and
  // 150 / 100 = 1.5 down; the smaller factor wins, so the width becomes 300 and the right side
  // lands on 400.
  proportionalScale(&q, before, 4, {420, 150});  // bottom-right: 120 right, 50 down
  EXPECT_FLOAT_EQ(q.p[3].y, 150);
  EXPECT_FLOAT_EQ(q.p[3].x, 400) << "the width scaled by the height's factor (1.5)";
  // Here the factors are 210 / 200 = 1.05 and 300 / 100 = 3, so the width decides and the height
  // becomes 105.
  proportionalScale(&q, before, 4, {310, 0});  // 10 right, 200 down
  EXPECT_FLOAT_EQ(q.p[3].x, 310);
  EXPECT_FLOAT_EQ(q.p[3].y, 300 - 105) << "the height scaled by the width's factor (1.05)";
  // An edge scales the other side about the edge's centre line.
  proportionalScale(&q, before, 6, {500, 0});
  // The right edge at 500 doubles the width to 400, so the height doubles to 200 about y = 250,
  // giving 150 to 350. The pointer's y of 0 plays no part.
  EXPECT_FLOAT_EQ(q.p[3].x, 500);
  EXPECT_FLOAT_EQ(q.p[0].y, 150);
  EXPECT_FLOAT_EQ(q.p[1].y, 350);
  // A box of no height stays as it was.
  const FPQuad flat = levelBox(100, 200, 300, 200);
  // A zero height leaves no aspect to keep. The variable still holds the last result, whose right
  // side was at 500, so reading 300 also proves that the unchanged box was written out.
  proportionalScale(&q, flat, 2, {400, 400});
  EXPECT_FLOAT_EQ(q.p[2].x, 300);
}

TEST(TrackerGeometry, FreeCornersFollowThePointerExactly) {
  const FPQuad before = levelBox(100, 200, 300, 300);
  const struct Row {
    // Handle numbers and corner indices run in different orders, hence the table: handle 3 is the
    // bottom left, corner 0.
    int handle, corner;
  } rows[] = {{1, 1}, {2, 2}, {3, 0}, {4, 3}};
  for (const Row& row : rows) {
    FPQuad q = before;
    // Both coordinates are exact in binary, and the point lies above and to the right of the box,
    // so some handles are dragged past the opposite side.
    freeScale(&q, row.handle, {333.5f, 411.25f});
    EXPECT_FLOAT_EQ(q.p[row.corner].x, 333.5f) << row.handle;
    EXPECT_FLOAT_EQ(q.p[row.corner].y, 411.25f) << row.handle;
    const FPQuad level = q;
    // Moving one corner has to carry its two neighbours along, or the left side would lean and the
    // bottom side would slope.
    EXPECT_FLOAT_EQ(level.p[0].x, level.p[1].x) << "still level: " << row.handle;
    EXPECT_FLOAT_EQ(level.p[0].y, level.p[3].y) << row.handle;
  }
  FPQuad q = before;
  freeScale(&q, 7, {0, 150});  // the bottom edge's y alone
  EXPECT_FLOAT_EQ(q.p[0].y, 150);
  EXPECT_FLOAT_EQ(q.p[3].y, 150);
  EXPECT_FLOAT_EQ(q.p[0].x, 100);
  EXPECT_FLOAT_EQ(q.p[1].y, 300);
}

// A square at (100, 600)-(200, 700), a 100 x 50 bar turned 30 degrees about
// (300, 300), and a thin bar 2 points high.
class ObjectTrackerTest : public folvo::test::SelectionViewTest {
 protected:
  void SetUp() override {
    SelectionViewTest::SetUp();
    // The macro stops the set-up if an assertion inside Open fails, since such a failure returns
    // from the helper alone. The bar's matrix holds the cosine and sine of 30 degrees.
    ASSERT_NO_FATAL_FAILURE(Open({"/MediaBox [0 0 612 792] /Contents 9 0 R"},
                                "0.5 g 100 600 100 100 re f\n"
                                "q 0.8660254 0.5 -0.5 0.8660254 300 300 cm 0 0 100 50 re f Q\n"
                                "100 100 200 2 re f\n"));
  }
  // A tracker around what a click at (x, y) selects.
  void TrackAt(float x, float y) {
    fpSelectClear(host.select);
    const FPPoint at = uprightPointToPage(host.page, {x, y});
    // Starts at a value other than the expected 0, so a call that never wrote it would fail the
    // check below.
    int hit = 2;
    ASSERT_EQ(fpSelectAtPoint(host.select, 0, &at, &hit), 0);
    ASSERT_EQ(hit, 0);
    FPQuad quad;
    FPRect box;
    ASSERT_TRUE(fpSelectGetBoundsQuad(host.select, &quad, 0, 1, &box));
    tracker.Init(&host, host.select, box, quad, std::nullopt, nullptr);
  }
  ViewPoint Handle(int handle) const {
    // Handle points are in page space, while the tracker's hit tests take scroll coordinates.
    return host.model.PagePointToScroll({handlePoint(tracker.GetQuad(), handle).x,
                                         handlePoint(tracker.GetQuad(), handle).y});
  }
  ObjectTracker tracker;
};

// The pointer is (180, 0) from the bar's origin, which is about 156 along and 90 below in the
// bar's own axes. Both sides therefore grow without turning over, and the edges must keep their
// directions of 30 and 30 + 90 = 120 degrees.
TEST_F(ObjectTrackerTest, ATurnedObjectScalesInItsOwnAxes) {
  TrackAt(330, 340);
  ASSERT_NEAR(edgeAngle(tracker.GetQuad(), 0, 3), 30, 1e-2) << "the tracker shows the object turned";
  for (bool proportional : {false, true}) {
    tracker.StartScale(4);
    tracker.ScaleTo(At(480, 300), proportional);
    const FPQuad& q = tracker.GetQuad();
    EXPECT_NEAR(edgeAngle(q, 0, 3), 30, 1e-2) << proportional;
    EXPECT_NEAR(edgeAngle(q, 0, 1), 120, 1e-2) << proportional;
    // Handle 4 is the bottom right, so the fixed point is the top left, corner 1.
    EXPECT_NEAR(q.p[1].x, tracker.GetQuadBefore().p[1].x, 1e-3) << "the anchor corner stays";
    EXPECT_NEAR(q.p[1].y, tracker.GetQuadBefore().p[1].y, 1e-3);
    EXPECT_TRUE(tracker.HasChanged());
    tracker.EndScale();
    // Puts the starting shape back so that the proportional pass begins from the same bar as the
    // free one.
    tracker.RestoreQuadBefore();
  }
}

TEST_F(ObjectTrackerTest, ASingularObjectIsLeftAsItWas) {
  TrackAt(150, 650);
  // The test writes through this pointer to alter the selected object's matrix in place. The
  // determinant becomes 1 * 0 - 0 * 2 = 0, and this happens before StartScale so the whole drag
  // meets it.
  FPMatrix* own = fpSelectGetMatrix(host.select);
  *own = {1, 0, 2, 0, 0, 0};  // no inverse
  tracker.StartScale(2);
  tracker.ScaleTo(At(300, 750), false);
  EXPECT_FALSE(tracker.HasChanged());
  // Dividing by a zero determinant would leave infinities or NaNs in the corners.
  for (const FPPoint& p : tracker.GetQuad().p) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
  tracker.EndScale();
  *own = {1, 0, 0, 1, 0, 0};
}

TEST_F(ObjectTrackerTest, CornersWinWhereHandlesOverlap) {
  TrackAt(200, 101);  // 200 x 2 points: the edge handles overlap the corners
  // The bar's corners are 1 point above and below this press, so several handles cover it. At
  // (300, 101) corner 2 likewise beats corner 4 and edge 6. Among edges the number does not
  // decide: 8 comes before 7.
  EXPECT_EQ(tracker.HitHandle(At(100, 101)), 1) << "corner 1 before the left edge's 5 and corner 3";
  EXPECT_EQ(tracker.HitHandle(At(300, 101)), 2);
  EXPECT_EQ(tracker.HitHandle(At(200, 101)), 8) << "the top edge before the bottom edge";
  EXPECT_EQ(tracker.HitHandle(At(200, 140)), 0);
  // HitAnyHandle answers yes or no, so it gives 1 where HitHandle names handle 2.
  EXPECT_EQ(tracker.HitAnyHandle(At(300, 101)), 1);
  TrackAt(150, 650);
  const int corners[] = {1, 2, 3, 4};
  // The square is large enough to keep its handles apart, so each one is found at its own point.
  // It is also unturned, so the cursor kind equals the handle number.
  for (int handle : corners) {
    EXPECT_EQ(tracker.HitHandle(Handle(handle)), handle);
    EXPECT_EQ(tracker.CornerCursorKind(handle), handle);
  }
  for (int handle = 5; handle <= 8; ++handle) {
    EXPECT_EQ(tracker.HitHandle(Handle(handle)), handle);
    EXPECT_EQ(tracker.EdgeCursorKind(handle), handle);
  }
  // The reach ends between 4.5 and 5.5 units to the right of the handle's point.
  ViewPoint beside = Handle(4);
  beside.x += 4.5f;
  EXPECT_EQ(tracker.HitHandle(beside), 4) << "4 pixels after the point is on the handle";
  beside.x += 1;
  EXPECT_EQ(tracker.HitHandle(beside), 0);
  tracker.Reset();
  // These two points are the square's bottom left corner, where handle 3 was, and its middle, so
  // the reset alone explains the zeros.
  EXPECT_EQ(tracker.HitHandle(At(100, 600)), 0) << "an empty tracker has no handles";
  EXPECT_EQ(tracker.ButtonDownOnRect(At(150, 650)), 0);
}

TEST_F(ObjectTrackerTest, ARotationTurnsAboutTheCentreAndSnapsWithShift) {
  TrackAt(150, 650);
  EXPECT_FALSE(tracker.GetCentre().has_value());
  tracker.StartRotate(At(250, 650));
  ASSERT_TRUE(tracker.GetCentre().has_value());
  EXPECT_NEAR(tracker.GetCentre()->x, 150, 1);
  EXPECT_NEAR(tracker.GetCentre()->y, 650, 1);
  // The centre is known only to within a point, so the pointer positions below are built from the
  // real one.
  const FPPoint centre = *tracker.GetCentre();
  const auto pointer = [&](double degrees) {
    const double a = degToRad(degrees);
    return At(static_cast<float>(centre.x + 100 * std::cos(a)), static_cast<float>(centre.y + 100 * std::sin(a)));
  };
  tracker.RotateTo(pointer(90), false);
  EXPECT_NEAR(degreesOf(tracker.AngleInUse()), 90, 1);
  // Rotation is measured from the press, whose direction is not exactly 0. Adding it makes the
  // turn 52 degrees and not merely about 52.
  const double start = radToDeg(std::atan2(650 - centre.y, 250 - centre.x));
  tracker.RotateTo(pointer(start + 52), true);
  EXPECT_NEAR(degreesOf(tracker.AngleInUse()), 45, 1e-3);
  // The order of these moves matters: 60 and 88 lie 15 and 43 degrees past 45, outside the window,
  // so they show the value that the 52 degree move left behind.
  tracker.RotateTo(pointer(start + 60), true);
  EXPECT_NEAR(degreesOf(tracker.AngleInUse()), 45, 1e-3) << "60 keeps the last snapped value";
  tracker.RotateTo(pointer(start + 88), true);
  EXPECT_NEAR(degreesOf(tracker.AngleInUse()), 45, 1e-3) << "88 keeps it too";
  tracker.RotateTo(pointer(start + 88), false);
  EXPECT_NEAR(degreesOf(tracker.AngleInUse()), 88, 1) << "without Shift the pointer's angle";
  // A square of side 100 turned 88 degrees spans 100 * (cos 88 + sin 88), about 103.4, so its
  // bounds are wider than before; at 90 degrees they would be equal.
  const ViewRect turned = tracker.RotatedBounds();
  EXPECT_GT(turned.right - turned.left, tracker.Rect().right - tracker.Rect().left);
  tracker.EndRotate();
  EXPECT_EQ(tracker.AngleInUse(), 0);
  // Taking the centre also empties it, so a second call finds none.
  EXPECT_TRUE(tracker.TakeCentre().has_value()) << "a rotation keeps its centre for the next tracker";
  EXPECT_FALSE(tracker.TakeCentre().has_value());
  // A press with no move after it: SetCentre then uses the pressed point.
  tracker.StartRotate(At(400, 400));
  tracker.SetCentre();
  EXPECT_NEAR(tracker.GetCentre()->x, 400, 1e-3) << "a click moves the centre";
  tracker.EndRotate();
}

}  // namespace
