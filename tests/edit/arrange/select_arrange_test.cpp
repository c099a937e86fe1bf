// Moving, rotating, aligning, scaling and deleting the selection, and the
// new shapes of the drawing tools, each one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/path_op.h"
#include "doc/content/path_node.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_obj.h"
#include "edit/arrange/select_arrange.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"

namespace folvo::test {
namespace {

// The tool starts zeroed, so its single gray component stays 0, which is black, and its fill stays
// empty. The shapes drawn with it are therefore expected to be stroked only, until a test sets a
// fill of its own.
ShapeTool blackPen() {
  ShapeTool tool = {};
  tool.lineWidth = 2;
  tool.stroke.space = kSpaceDeviceGray;
  tool.stroke.count = 1;
  return tool;
}

// Each test starts from a page with three filled squares, 20 points wide, that span x 10 to 30, 40
// to 60 and 70 to 90 and y 10 to 30. The numbers expected below are worked out from these places,
// and index 0, 1 or 2 picks a square from left to right.
class SelectArrangeTest : public EditPageTest {
 protected:
  void SetUp() override {
    EditPageTest::SetUp();
    loadContent(kThreeSquares);
  }
  // A failed assertion here returns from the helper only; the test that called it runs on.
  void toggle(VisObj* node) { ASSERT_EQ(fpSelectToggleObject(select(), node, page), 0) << trvGetErrorMsg(); }
  // Undoes the newest step; the objects it selects again are let go.
  void undo() {
    // Emptying the selection first makes whatever is selected afterwards the work of the undo
    // alone. The second clear lets the next toggle start from nothing.
    fpSelectClear(select());
    InfoPtr info(fpSelectUndoStep(select()));
    EXPECT_NE(info, nullptr) << trvGetErrorMsg();
    fpSelectClear(select());
  }
  // The node is looked up again on each call, so the box is the one after the latest edit. The
  // index must exist, as the result of the lookup is used without a null check.
  FPRect box(int index) { return nth(kVisPath, index)->bbox; }
};

TEST_F(SelectArrangeTest, AMoveAndItsUndo) {
  toggle(nth(kVisPath, 1));
  const FPRect from = box(1);
  // The members of the rectangle run top, left, bottom, right. The target keeps the size and lies
  // 72 to the right and 5 up, so left goes from 40 to 112 and bottom from 10 to 15.
  const FPRect to = {from.top + 5, from.left + 72, from.bottom + 5, from.right + 72};
  ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 1), 0);
  EXPECT_FLOAT_EQ(box(1).left, 112);
  EXPECT_FLOAT_EQ(box(1).bottom, 15);
  EXPECT_STREQ(fpSelectUndoGetLabel(select()), "Move");
  undo();
  EXPECT_FLOAT_EQ(box(1).left, 40);
  EXPECT_FLOAT_EQ(box(1).bottom, 10);

  toggle(nth(kVisPath, 1));
  // Only the last argument differs from the first move: 0 leaves the move out of the undo list.
  // The count can be 0 because the earlier group has already been undone.
  ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 0), 0);
  EXPECT_EQ(fpSelectUndoCount(select()), 0) << "an unrecorded move leaves no group";
}

TEST_F(SelectArrangeTest, ARotationAndItsUndo) {
  toggle(nth(kVisPath, 0));
  const FPPoint centre = {20, 20};
  // The angle is pi / 4, an eighth of a turn, about the square's own centre. The box of a square
  // standing on its corner is as wide as the diagonal, 20 * sqrt(2) or about 28.28.
  ASSERT_EQ(fpSelectRotate(select(), std::acos(-1.0) / 4, &centre, 0), 0);
  EXPECT_NEAR(box(0).right - box(0).left, 20 * std::sqrt(2.0f), 0.01);
  undo();
  EXPECT_NEAR(box(0).left, 10, 0.001);
  EXPECT_NEAR(box(0).right, 30, 0.001);
}

TEST_F(SelectArrangeTest, AligningFollowsThePageRotation) {
  // The letter names a side as the reader sees the turned page, while dx and dy are in unrotated
  // page coordinates. With one quarter turn the visible top is the page's left edge, so 'T' moves
  // the square from 40 to 10. With two, the visible left is the right edge at 90, and a square 20
  // wide ends up at 70, which is 40 + 30.
  struct Row {
    int rotation;
    char letter;
    float dx, dy;  // of the second square, aligned with the first and third's box
  } rows[] = {
      {0, 'L', -30, 0}, {0, 'T', 0, 0}, {1, 'L', 0, 0}, {1, 'T', -30, 0}, {2, 'L', 30, 0}, {3, 'B', -30, 0},
  };
  for (const Row& row : rows) {
    page->rotation = static_cast<uint8_t>(row.rotation);
    toggle(nth(kVisPath, 1));
    // This is the box around the first and third squares: top 30, left 10, bottom 10, right 90.
    // The second square already fills its height, so a row that aligns vertically in page
    // coordinates moves nothing.
    const FPRect target = {30, 10, 10, 90};
    ASSERT_EQ(fpSelectAlign(select(), &target, 0, row.letter), 0);
    EXPECT_FLOAT_EQ(box(1).left, 40 + row.dx) << row.rotation << row.letter;
    EXPECT_FLOAT_EQ(box(1).bottom, 10 + row.dy) << row.rotation << row.letter;
    undo();
    EXPECT_FLOAT_EQ(box(1).left, 40);
    fpSelectClear(select());
  }
}

TEST_F(SelectArrangeTest, ScalingAboutACornerAnEdgeOrNothing) {
  toggle(nth(kVisPath, 0));
  toggle(nth(kVisPath, 1));
  const FPQuad before = {{{10, 10}, {10, 30}, {60, 30}, {60, 10}}};
  // The corners run bottom left, top left, top right, bottom right. The width grows from 50 to 100
  // about x = 10, a factor of 2, so the second square's left goes to 10 + 30 * 2 = 70 and its
  // right to 10 + 50 * 2 = 110.
  const FPQuad wider = {{{10, 10}, {10, 30}, {110, 30}, {110, 10}}};
  const FPPoint corner = {10, 10};
  ASSERT_EQ(fpSelectUpdateVisualScale(select(), &corner, &before, &wider, 0, 0, 1), 0) << trvGetErrorMsg();
  EXPECT_FLOAT_EQ(box(1).left, 70);
  EXPECT_FLOAT_EQ(box(1).right, 110);
  EXPECT_STREQ(fpSelectUndoGetLabel(select()), "Scale");
  undo();
  EXPECT_FLOAT_EQ(box(1).right, 60);

  toggle(nth(kVisPath, 0));
  // This is the middle of the box, (10 + 60) / 2 and (10 + 30) / 2, which is neither a corner nor
  // on an edge. The scale is refused before an object changes or a group is recorded.
  const FPPoint nowhere = {35, 20};
  EXPECT_EQ(fpSelectUpdateVisualScale(select(), &nowhere, &before, &wider, 0, 0, 1), kErrUnexpectedFormat);
  EXPECT_FLOAT_EQ(box(0).right, 30) << "nothing changed";
  EXPECT_EQ(fpSelectUndoCount(select()), 0);

  // A box without width gives no horizontal factor, as that would be 0 / 0, so the width has to
  // stay as it is. The height goes from 20 to 40, which takes the top from 30 to 10 + 20 * 2 = 50.
  const FPQuad flat = {{{10, 10}, {10, 30}, {10, 30}, {10, 10}}};
  const FPQuad taller = {{{10, 10}, {10, 50}, {10, 50}, {10, 10}}};
  ASSERT_EQ(fpSelectUpdateVisualScale(select(), &corner, &flat, &taller, 0, 0, 1), 0);
  EXPECT_FLOAT_EQ(box(0).right, 30) << "no width: scaled only vertically";
  EXPECT_FLOAT_EQ(box(0).top, 50);
}

// A box squashed to no width or height would leave the objects without an
// inverse, and their undo without a way back.
TEST_F(SelectArrangeTest, AScaleToAFlatBoxChangesNothing) {
  toggle(nth(kVisPath, 1));
  const FPQuad before = {{{10, 10}, {10, 30}, {60, 30}, {60, 10}}};
  const FPQuad noWidth = {{{10, 10}, {10, 30}, {10, 30}, {10, 10}}};
  const FPQuad noHeight = {{{10, 10}, {10, 10}, {60, 10}, {60, 10}}};
  const FPPoint corner = {10, 10};
  for (const FPQuad& flat : {noWidth, noHeight}) {
    // The call returns 0 although it does nothing, so a caller can't learn from the code that the
    // scale was dropped. The selection and the square stay as they were, which lets the second box
    // start from the same state.
    EXPECT_EQ(fpSelectUpdateVisualScale(select(), &corner, &before, &flat, 0, 0, 1), 0) << trvGetErrorMsg();
    EXPECT_FLOAT_EQ(box(1).left, 40);
    EXPECT_FLOAT_EQ(box(1).right, 60);
    EXPECT_FLOAT_EQ(box(1).top, 30);
    EXPECT_EQ(fpSelectUndoCount(select()), 0) << "nothing recorded";
  }
}

TEST_F(SelectArrangeTest, DraggingAcrossTheAnchorMirrors) {
  toggle(nth(kVisPath, 2));
  const FPQuad before = {{{70, 10}, {70, 30}, {90, 30}, {90, 10}}};
  const FPQuad mirrored = {{{50, 10}, {50, 30}, {70, 30}, {70, 10}}};
  // The anchor is the middle of the left edge and the new box lies on its other side. The factor
  // is -1 about x = 70: the edge at 90 goes to 70 - 20 = 50 and the one at 70 stays.
  const FPPoint anchor = {70, 20};
  ASSERT_EQ(fpSelectUpdateVisualScale(select(), &anchor, &before, &mirrored, 0, 0, 1), 0) << trvGetErrorMsg();
  EXPECT_FLOAT_EQ(box(2).left, 50);
  EXPECT_FLOAT_EQ(box(2).right, 70);
}

TEST_F(SelectArrangeTest, DeletingAndItsUndo) {
  const std::vector<VisObj*> before = nodes();
  toggle(nth(kVisPath, 0));
  toggle(nth(kVisPath, 2));
  FPRect area = {};
  int deleted = 0;
  ASSERT_EQ(fpSelectDelete(select(), 0, "Delete", &area, &deleted), 0);
  // Two objects went and the value is 1, so it tells whether something was deleted, not how many.
  // The area is the union of both boxes, from the first square's left to the third's right.
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(nodes().size(), before.size() - 2);
  EXPECT_FLOAT_EQ(area.left, 10);
  EXPECT_FLOAT_EQ(area.right, 90);
  EXPECT_EQ(fpSelectCount(select()), 0);
  undo();
  // The pointers are compared, so the undo has to put the same nodes back in their old order;
  // equal copies would fail here.
  EXPECT_EQ(nodes(), before);
  ASSERT_EQ(fpSelectDelete(select(), 0, "Delete", &area, &deleted), 0);
  EXPECT_EQ(deleted, 0) << "nothing selected";
}

TEST_F(SelectArrangeTest, DeletingAClippingPathRedrawsTheCropBox) {
  loadContent("q 0 0 100 100 re W n 0 g 10 10 20 20 re f Q\n");
  // The first path is the clipping rectangle, not the square it clips. Without it, content it hid
  // may show anywhere, so the area to redraw is the whole crop box and not just the clip's own.
  toggle(nth(kVisPath, 0));
  FPRect area = {};
  int deleted = 0;
  ASSERT_EQ(fpSelectDelete(select(), 0, "Delete", &area, &deleted), 0);
  EXPECT_FLOAT_EQ(area.right, page->cropBox.right);
  EXPECT_FLOAT_EQ(area.top, page->cropBox.top);
}

TEST_F(SelectArrangeTest, TheEllipseFollowsTheOneOverOnePointEightRule) {
  const ShapeTool tool = blackPen();
  const FPRect rect = {80, 20, 20, 140};  // centre (80, 50), half axes 60 and 30
  VisObj* ellipse = fpSelectAddEllipse(page, &rect, &tool);
  ASSERT_NE(ellipse, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpVisGetPaintCode(ellipse), kPaintStroke);
  std::vector<std::vector<float>> segments;
  for (const PathOp* op = fpVisPath(ellipse)->segments; op; op = op->next)
    segments.emplace_back(op->values, op->values + pathOpCount(op));
  // There is one move and four curves, and a closing segment may follow. The fourth curve, at
  // index 4, ends at its values 4 and 5, back at the starting point (80, 80).
  ASSERT_GE(segments.size(), 5u);
  EXPECT_EQ(segments[0], (std::vector<float>{80, 80}));
  // A control point lies 1 / 1.8, about 0.556, of a half axis from the curve's end. The first
  // curve runs from the top (80, 80) to the right (140, 50) with control points near (113.33, 80)
  // and (140, 66.67).
  const float k = 1 / 1.8f;
  const std::vector<float> first = {80 + 60 * k, 80, 140, 50 + 30 * k, 140, 50};
  for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(segments[1][i], first[i], 1e-4) << i;
  EXPECT_NEAR(segments[4][4], 80, 1e-4);
  EXPECT_NEAR(segments[4][5], 80, 1e-4);
  EXPECT_STREQ(fpSelectUndoGetLabel(select()), "add ellipse");
  undo();
  EXPECT_EQ(nth(kVisPath, 3), nullptr) << "the new shape left";
}

TEST_F(SelectArrangeTest, ThePenLeavesExactlyOnePath) {
  const size_t before = nodes().size();
  const ShapeTool tool = blackPen();
  const FPPoint points[4] = {{10, 50}, {60, 90}, {110, 50}, {60, 60}};
  VisObj* preview = nullptr;
  for (int32_t n = 2; n <= 4; ++n) {
    // The previous preview is handed back in and replaced by the new one, so the page holds one
    // extra node however many points have been set.
    preview = fpSelectAddPreviewPolygon(page, points, n, nullptr, preview, &tool);
    ASSERT_NE(preview, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(nodes().size(), before + 1) << "one preview at a time";
  }
  EXPECT_EQ(fpSelectUndoCount(select()), 0) << "previews record nothing";
  FPRect out = {};
  // The last preview goes in here too and gives way to the finished path, and this step is the one
  // recorded. The box returned is that of the points: its right is 110, without half the pen's
  // width.
  VisObj* polygon = fpSelectAddPolygon(page, points, 4, &out, preview, &tool);
  ASSERT_NE(polygon, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(nodes().size(), before + 1);
  EXPECT_FLOAT_EQ(out.right, 110);
  EXPECT_FLOAT_EQ(fpVisGetLineWidth(polygon), 2);
  undo();
  EXPECT_EQ(nodes().size(), before);
}

TEST_F(SelectArrangeTest, PaintCodesFollowTheToolsColours) {
  ShapeTool tool = blackPen();
  const FPPoint ends[2] = {{0, 0}, {50, 50}};
  const FPRect rect = {40, 10, 10, 40};
  EXPECT_EQ(fpVisGetPaintCode(fpSelectAddLine(page, ends, &tool)), kPaintStroke);
  EXPECT_EQ(fpVisGetPaintCode(fpSelectAddRect(page, &rect, &tool, "add rectangle")), kPaintStroke);
  // With a fill set, a line is still only stroked, while a rectangle is filled and stroked.
  tool.fill = tool.stroke;
  EXPECT_EQ(fpVisGetPaintCode(fpSelectAddLine(page, ends, &tool)), kPaintStroke);
  EXPECT_EQ(fpVisGetPaintCode(fpSelectAddRect(page, &rect, &tool, "add rectangle")), kPaintEOFillStroke);
  // A zeroed stroke means no outline, which leaves the fill alone.
  tool.stroke = {};
  EXPECT_EQ(fpVisGetPaintCode(fpSelectAddRect(page, &rect, &tool, "add rectangle")), kPaintEOFill);
  EXPECT_EQ(fpSelectAddRect(page, nullptr, &tool, "add rectangle"), nullptr);
}

}  // namespace
}  // namespace folvo::test
