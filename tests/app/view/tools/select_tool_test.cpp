// The selection tool driven through the view's mouse modes on a real page:
// picking, Shift-picking and bands; moves, scales and rotations by the
// mouse and nudges by the arrows, each one undo step (none when nothing
// changed); Undo from another mode; the handles' cursors; and pasting
// another instance's copy.
#include "view/tools/select_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/base/file_utils.h"
#include "core/geometry/point.h"
#include "edit/arrange/select_arrange.h"
#include "edit/undo/undo.h"
#include "shell/clipboard_owner.h"
#include "shell/progress_callbacks.h"
#include "view/page_paint.h"
#include "view/page_space.h"
#include "view/tools/selection_view.h"

namespace {

// Mouse events carry Shift as this flag, while the nudge test sends it as a key press and release
// of its own.
constexpr int kShift = kToolShiftFlag;

// Two squares, (100, 600)-(200, 700) and (300, 600)-(350, 650), on an
// upright page and on a page turned a quarter.
constexpr const char* kTwoSquares = "0.5 g 100 600 100 100 re f 0 0 1 rg 300 600 50 50 re f\n";

// Each test starts on the upright page in the selection mode with nothing recorded for Undo; a
// test that needs the turned page opens it itself.
class SelectToolTest : public folvo::test::SelectionViewTest {
 protected:
  void OpenPage(int index) {
    // A fatal assertion only leaves the function it stands in, so each level wraps the call below
    // it, and a page that fails to open stops the set-up too. Both pages share one content stream,
    // so index picks the rotation and not the drawing.
    ASSERT_NO_FATAL_FAILURE(Open({"/MediaBox [0 0 612 792] /Contents 9 0 R",
                                  "/MediaBox [0 0 612 792] /Rotate 90 /Contents 9 0 R"},
                                 kTwoSquares, index));
    ASSERT_TRUE(tools.SetMouseMode(cmd::kModeSelection));
  }
  void SetUp() override {
    SelectionViewTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenPage(0));
  }
  // FPRect lists its sides as top, left, bottom, right, so the first square is {700, 100, 600,
  // 200}. The checks are not fatal, so one wrong side does not hide the others.
  static void ExpectBox(const FPRect& got, FPRect want, const char* what) {
    EXPECT_NEAR(got.left, want.left, 0.01) << what;
    EXPECT_NEAR(got.bottom, want.bottom, 0.01) << what;
    EXPECT_NEAR(got.right, want.right, 0.01) << what;
    EXPECT_NEAR(got.top, want.top, 0.01) << what;
  }
};

TEST_F(SelectToolTest, ClickAndBandSelect) {
  Click(150, 650);
  EXPECT_EQ(fpSelectCount(host.select), 1);
  ASSERT_NE(Tool().GetTracker(), nullptr) << "the tracker shows the selection";
  Click(500, 300);
  EXPECT_EQ(fpSelectCount(host.select), 0) << "a click on empty page clears the selection";
  EXPECT_EQ(Tool().GetTracker(), nullptr);
  Drag(50, 750, 400, 550);
  EXPECT_EQ(fpSelectCount(host.select), 2) << "the band meets both squares";
  // This band covers x 450 to 550 and y 200 to 300, below and to the right of both squares.
  Drag(450, 300, 550, 200);
  EXPECT_EQ(fpSelectCount(host.select), 0) << "a band over empty space selects nothing";
  // After clicks and bands alike the mouse capture must be given back, and selecting by itself
  // leaves nothing to undo.
  EXPECT_FALSE(host.captured);
  EXPECT_EQ(Undos(), 0);
}

TEST_F(SelectToolTest, ShiftAddsAndRemovesAndAShiftDragMovesNothing) {
  Click(150, 650);
  Click(320, 620, kShift);
  EXPECT_EQ(fpSelectCount(host.select), 2);
  // A Shift click on a square already selected takes it out again, so the count goes 1, 2, 1.
  Click(150, 650, kShift);
  EXPECT_EQ(fpSelectCount(host.select), 1);
  ExpectBox(Box(), {650, 300, 600, 350}, "the second square is left");
  Drag(320, 620, 420, 620, kShift);
  EXPECT_EQ(Undos(), 0) << "a Shift drag on a selected object moves nothing";
  // The selection is emptied first, so the next click picks the square afresh whatever the Shift
  // drag did to the selection.
  fpSelectClear(host.select);
  Click(320, 620);
  ExpectBox(Box(), {650, 300, 600, 350}, "the square stayed");
  // The plain band ends at x 250 and meets the first square alone; the Shift band starts there and
  // meets only the second, so a count of 2 shows that the first was kept.
  Drag(50, 750, 250, 550);
  Drag(250, 700, 400, 560, kShift);
  EXPECT_EQ(fpSelectCount(host.select), 2) << "a Shift band adds to the selection";
}

TEST_F(SelectToolTest, ADragMovesTheSelectionAsOneMove) {
  Click(150, 650);
  Drag(150, 650, 200, 620);
  ExpectBox(Box(), {670, 150, 570, 250}, "moved by (50, -30)");
  // Undos counts the entries inside a group, not the groups, so one move adds 3 although a single
  // Undo takes it back.
  EXPECT_EQ(Undos(), 3) << "one group: its marks and the move";
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Move");
  EXPECT_TRUE(host.modified);
  const int after = Undos();
  // The pointer goes 80 right and 40 up, then returns. What counts is the distance between press
  // and release, here zero, and not the path between them.
  tools.HandleLButtonDown(0, At(180, 600));
  tools.HandleMouseMove(0, At(260, 640), true);
  tools.HandleMouseMove(0, At(180, 600), true);
  tools.HandleLButtonUp(0, At(180, 600));
  EXPECT_EQ(Undos(), after) << "a drag ending where it started records nothing";
  Click(200, 620);
  EXPECT_EQ(Undos(), after);
  ASSERT_EQ(Tool().Undo(), 0);
  // Box measures the selection, so the square is picked again where it should be standing after
  // the undo.
  Click(150, 650);
  ExpectBox(Box(), {700, 100, 600, 200}, "undone in one step");
}

TEST_F(SelectToolTest, ArrowsNudgeUntilReleasedAsOneMove) {
  Click(150, 650);
  const int before = Undos();
  EXPECT_FALSE(tools.HandleKeyDown(ToolKey::Shift)) << "Shift goes on to the others";
  // With Shift down each press of Right adds 10 points, so three presses make the 30 checked after
  // the release. The first arrow pressed owns the nudge until it goes up.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(tools.HandleKeyDown(ToolKey::Right));
  EXPECT_TRUE(tools.HandleKeyDown(ToolKey::Up)) << "another arrow is taken and ignored";
  EXPECT_EQ(Undos(), before) << "nothing changes while the key is held";
  ExpectBox(Box(), {700, 100, 600, 200}, "the objects stay until the key goes up");
  // Releasing the ignored arrow is not taken and does not end the nudge; only the release of Right
  // applies the move.
  EXPECT_FALSE(tools.HandleKeyUp(ToolKey::Up));
  EXPECT_TRUE(tools.HandleKeyUp(ToolKey::Right));
  // Shift has to go up before the next arrow, or Down would not move by the single point expected
  // below.
  tools.HandleKeyUp(ToolKey::Shift);
  ExpectBox(Box(), {700, 130, 600, 230}, "30 points right");
  EXPECT_EQ(Undos(), before + 3);
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Move");
  tools.HandleKeyDown(ToolKey::Down);
  tools.HandleKeyUp(ToolKey::Down);
  ExpectBox(Box(), {699, 130, 599, 230}, "one point without Shift");
}

TEST_F(SelectToolTest, CornersScaleFreelyOrInProportion) {
  Click(150, 650);
  Drag(200, 600, 260, 560);  // the bottom-right corner
  // The opposite corner (100, 700) stays fixed, so only the bottom and right sides change, to 560
  // and 260.
  ExpectBox(Box(), {700, 100, 560, 260}, "the corner follows the pointer");
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Scale");
  ASSERT_EQ(Tool().Undo(), 0);
  Click(150, 650);
  Drag(200, 600, 300, 590, kShift);  // 100 right, 10 down: the corner takes the pointer's y
  // The height becomes 700 - 590 = 110, a scale of 1.1, and the width follows it: the right side
  // lands at 100 + 110 = 210, not at the pointer's 300.
  ExpectBox(Box(), {700, 100, 590, 210}, "in proportion");
  ASSERT_EQ(Tool().Undo(), 0);
  Click(150, 650);
  const int before = Undos();
  Drag(150, 600, 150, 700);  // the bottom edge onto the top one
  // Top and bottom would both be 700, a height of zero that no later scale could open again, so
  // the drag changes and records nothing.
  ExpectBox(Box(), {700, 100, 600, 200}, "a box squashed flat leaves the square");
  EXPECT_EQ(Undos(), before);
}

TEST_F(SelectToolTest, HandlesShowTheirSizingCursors) {
  Click(150, 650);
  // Opposite corners share a diagonal cursor, and the middles of the sides show a straight one.
  // The last row is the square's centre, away from the handles, where the plain selection cursor
  // comes back.
  const struct Row {
    float x, y;
    ToolCursor cursor;
  } rows[] = {{100, 700, kCursorSizeNWSE}, {200, 600, kCursorSizeNWSE}, {200, 700, kCursorSizeNESW},
              {100, 650, kCursorSizeWE},   {150, 700, kCursorSizeNS},   {150, 650, kCursorSelect}};
  for (const Row& row : rows) {
    tools.HandleMouseMove(0, At(row.x, row.y), true);
    EXPECT_EQ(host.cursor_, row.cursor) << row.x << "," << row.y;
  }
}

TEST_F(SelectToolTest, TheRotateModeTurnsAboutTheCentreAndReturnsToSelect) {
  Click(150, 650);
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeRotate));
  // The point is on empty page, where the Select mode would clear the selection; here the
  // selection and its tracker stay and only the centre moves.
  Click(300, 300);
  EXPECT_EQ(Undos(), 0) << "a click moves the centre only";
  ASSERT_TRUE(Tool().GetTracker()->GetCentre().has_value());
  EXPECT_NEAR(Tool().GetTracker()->GetCentre()->x, 300, 1e-3);
  ASSERT_TRUE(Tool().GetTracker()->IsCentreShown());
  // About (150, 650) now: a quarter turn anti-clockwise.
  Click(150, 650);
  // The readout stays through the repaints of the drag (each puts the idle
  // text back) and goes at its end.
  tools.HandleLButtonDown(0, At(250, 650));
  // Seen from the centre (150, 650) the drag starts at 0 degrees, passes 45 at (200, 700) and ends
  // at 90 at (150, 750).
  tools.HandleMouseMove(0, At(200, 700), true);
  tools.HandleMouseMove(0, At(150, 750), true);
  EXPECT_EQ(getStatusText(), "rotation = 90 degrees anti-clockwise");
  UpdateStatusText(cmd::kModeRotate, false, false);
  EXPECT_EQ(getStatusText(), "rotation = 90 degrees anti-clockwise");
  tools.HandleLButtonUp(0, At(150, 750));
  EXPECT_EQ(getStatusText(), "Ready");
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Rotate");
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeSelection) << "after a rotation the Select mode";
  // A square turned a quarter about its own centre covers the same box, so the undo label above is
  // what shows that a rotation took place.
  ExpectBox(Box(), {700, 100, 600, 200}, "a square turned a quarter about its centre");
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeRotate));
  ASSERT_TRUE(Tool().GetTracker()->GetCentre().has_value()) << "the centre stays with the selection";
  tools.HandleLButtonDown(kShift, At(250, 650));
  // The pointer sits on a circle of radius 100 about the centre, at -52 degrees; Shift snaps that
  // to -45, which the readout gives as 45 clockwise.
  tools.HandleMouseMove(kShift, At(150 + 100 * std::cos(degToRad(-52)), 650 + 100 * std::sin(degToRad(-52))), true);
  EXPECT_EQ(getStatusText(), "rotation = 45 degrees clockwise");
  tools.HandleLButtonUp(kShift, At(150 + 100 * std::cos(degToRad(-52)), 650 + 100 * std::sin(degToRad(-52))));
  const FPRect turned = Box();
  // The box around a square of side 100 turned by 45 degrees is its diagonal wide, about 141.4;
  // unsnapped, 52 degrees would give about 140.4.
  EXPECT_NEAR(turned.right - turned.left, 100 * std::sqrt(2.0), 0.1) << "snapped to 45 degrees";
}

TEST_F(SelectToolTest, TheReadoutDecidesItsDirectionOnce) {
  // A direction of -1 means undecided. The first angle other than zero sets it, and later calls
  // with the same variable keep to it.
  int direction = -1;
  EXPECT_EQ(rotationReadout(0, &direction), "rotation = 0 degrees");
  EXPECT_EQ(rotationReadout(static_cast<float>(degToRad(-30)), &direction), "rotation = 30 degrees clockwise");
  // The direction is already clockwise, so 20 degrees the other way reads as 360 - 20 = 340. A
  // full turn then wraps to 0 and still names the direction.
  EXPECT_EQ(rotationReadout(static_cast<float>(degToRad(20)), &direction), "rotation = 340 degrees clockwise");
  EXPECT_EQ(rotationReadout(static_cast<float>(degToRad(360)), &direction), "rotation = 0 degrees clockwise");
  direction = -1;
  EXPECT_EQ(rotationReadout(static_cast<float>(degToRad(180)), &direction), "rotation = 180 degrees anti-clockwise");
}

TEST_F(SelectToolTest, UndoFromAnotherModeReturnsToSelect) {
  Click(150, 650);
  Drag(150, 650, 160, 650);
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeHand));
  ASSERT_EQ(Tool().Undo(), 0);
  EXPECT_EQ(tools.GetMouseMode(), cmd::kModeSelection);
  // The point (150, 650) lies in the square both before and after the 10-point move, so it is the
  // box that proves the undo.
  Click(150, 650);
  ExpectBox(Box(), {700, 100, 600, 200}, "the move undone");
  EXPECT_EQ(Tool().Undo(), 0) << "nothing left: no message";
  EXPECT_TRUE(prompt.messages.empty());
}

// On a page turned a quarter the tracker stands upright: a drag right moves
// the objects right as the page is shown.
TEST_F(SelectToolTest, MovesFollowThePointerOnATurnedPage) {
  // The fixture already has page 0 open. The tools go first, then the page, then its document, so
  // that none outlives what it works on; the pointer is cleared before another page is opened.
  tools.DeleteTools();
  fpPageRelease(host.page);
  host.page = nullptr;
  doc.reset();
  ASSERT_NO_FATAL_FAILURE(OpenPage(1));
  // Mouse positions here are in the upright space of the page as shown, while Box gives page
  // coordinates, so boxes are converted before they are compared. On this page a move to the right
  // as shown runs along the page's own y axis.
  const FPRect square = pageRectToUpright(host.page, {700, 100, 600, 200});
  const float x = (square.left + square.right) / 2, y = (square.top + square.bottom) / 2;
  Click(x, y);
  ASSERT_EQ(fpSelectCount(host.select), 1);
  Drag(x, y, x + 40, y);
  const FPRect moved = pageRectToUpright(host.page, Box());
  EXPECT_NEAR(moved.left, square.left + 40, 0.01);
  EXPECT_NEAR(moved.top, square.top, 0.01);
  tools.HandleKeyDown(ToolKey::Up);
  tools.HandleKeyUp(ToolKey::Up);
  EXPECT_NEAR(pageRectToUpright(host.page, Box()).top, square.top + 1, 0.01) << "Up moves up as shown";
}

// Copied objects of another running instance: a file of the program's in
// the temporary folder, without this instance's mark.
TEST_F(SelectToolTest, PastesAnotherInstancesCopyAndNothingElse) {
  folvo::test::FakeClipboard clipboard;
  Click(150, 650);
  char copied[kSelectCopyPathSize] = {};
  ASSERT_EQ(fpSelectCopy(host.select, 0, copied), 0);
  char foreign[256];
  ASSERT_EQ(trvTempName(foreign, sizeof foreign), 0);
  // Overwriting is allowed because a file may already stand under the temporary name, and
  // copy_file would otherwise throw.
  std::filesystem::copy_file(copied, foreign, std::filesystem::copy_options::overwrite_existing);
  // The clipboard data holds the path with its closing zero byte as part of the string.
  clipboard.data[kCopiedObjectsFormat] = std::string(foreign) + '\0';
  clipboard.data[kPrivateClipboardFormat] = "none";
  // Counting selects everything and then clears the selection, so what a paste has selected must
  // be checked before this is called again.
  const auto objects = [&] {
    fpSelectAll(host.select, 0);
    const int count = fpSelectCountObjects(host.select);
    fpSelectClear(host.select);
    return count;
  };
  const int before = objects();
  ASSERT_TRUE(Tool().CanPaste());
  ASSERT_EQ(Tool().Paste(), 0);
  EXPECT_EQ(fpSelectCountObjects(host.select), 1) << "the pasted square is selected";
  const FPRect pasted = Box();
  EXPECT_NEAR(pasted.right - pasted.left, 100, 0.01) << "at its own size";
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "paste");
  EXPECT_EQ(objects(), before + 1);
  ASSERT_EQ(Tool().Undo(), 0);
  EXPECT_EQ(objects(), before) << "one undo step takes it away";
  const int undos = Undos();
  const std::filesystem::path elsewhere = dir / "tarvel-elsewhere.pdf";
  // The file is the same one that was just pasted, so only its folder can make the difference. The
  // refused paste still returns 0, and the counts show that nothing was added.
  std::filesystem::copy_file(foreign, elsewhere);
  clipboard.data[kCopiedObjectsFormat] = elsewhere.string() + '\0';
  EXPECT_EQ(Tool().Paste(), 0);
  EXPECT_EQ(Undos(), undos) << "a path outside the temporary folder is ignored";
  EXPECT_EQ(objects(), before);
  // This copy lies in the shared temporary folder and not in the test's own, so the test removes
  // it itself.
  std::filesystem::remove(foreign);
}

}  // namespace
