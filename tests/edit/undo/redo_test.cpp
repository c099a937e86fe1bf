// Redo: each kind of step that can be redone, through the edits that record
// it. Undo then redo saves the same file as the edit did, and the round trip
// holds again; a new edit or a step without an inverse ends what can be
// redone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/base/error_status.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_resize.h"
#include "doc/write/save.h"
#include "edit/arrange/select_arrange.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/redo.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"
#include "support/file_io.h"
#include "support/page_oracle.h"

namespace folvo::test {
namespace {

// Redo is checked by what the page looks like: an edit is made through the selection calls, undone
// and redone, and the document is saved and drawn in between so that the pictures can be compared.
// saved() makes a picture, step() takes one undo or redo, and expectRedoRestores() joins them into
// a double round trip for one edit. The later tests drive the steps by hand, to look at the order
// of the redo stack and at what empties it. Edits within a test share one document, so each starts
// from what the one before it left.
FPColour orange() {
  FPColour colour = {};
  colour.space = kSpaceDeviceRGB;
  colour.count = 3;
  colour.comps[0] = 1;
  colour.comps[1] = 0.5f;
  return colour;
}

class RedoTest : public EditPageTest {
 protected:
  void SetUp() override {
    EditPageTest::SetUp();
    // GTEST_SKIP returns from SetUp and gtest then leaves out the test body, so no test goes on to
    // compare pictures that could not be drawn.
    if (!pageOraclesAvailable()) GTEST_SKIP() << "poppler's pdftoppm is not installed";
    loadContent(kThreeSquares);
    ASSERT_EQ(prepare(), 0) << trvGetErrorMsg();
  }
  // The document saved now, as poppler draws its page: the picture's
  // bytes (object numbers and dates of the files differ from save to save).
  std::string saved(const std::string& name) {
    const std::filesystem::path path = dir_ / (name + ".pdf");
    const std::filesystem::path picture = dir_ / (name + ".ppm");
    // The last argument asks for an intermediate save, which leaves the page's edit marks
    // standing; a full save between the steps would clear them. EXPECT is used because ASSERT
    // cannot return from a function that yields a value.
    EXPECT_EQ(fpDocSave(path.c_str(), doc, 0, 0, 1), 0) << name << ": " << trvGetErrorMsg();
    EXPECT_TRUE(renderPage(path, 1, 72, picture)) << name;
    return readFile(picture);
  }
  // Steps as the view takes them: the selection cleared first.
  bool step(FPUndoInfo* (*take)(FPSelect*)) {
    fpSelectClear(select());
    InfoPtr info(take(select()));
    return info != nullptr;
  }
  void selectSquare(int index) {
    ASSERT_EQ(fpSelectToggleObject(select(), nth(kVisPath, index), page), 0) << trvGetErrorMsg();
  }
  // After `edit`: undo, redo, undo, redo, each saved file the same as the
  // one before the edit or after it, and the redo named as the undo was.
  void expectRedoRestores(const std::string& name, const std::function<void()>& edit) {
    SCOPED_TRACE(name);
    const std::string before = saved(name + "-before");
    edit();
    const std::string edited = saved(name + "-edited");
    // Without this check an edit that failed or drew nothing would pass, since every later picture
    // would be the same. It also stops the helper when an ASSERT inside `edit` fails, as that
    // returns from the lambda only.
    ASSERT_NE(edited, before) << "the edit changed nothing drawn";
    // Held as a std::string so that the comparisons below are of text, not of pointers. The edit
    // must leave a labelled step on top, because a string cannot be built from a null label.
    const std::string label = fpSelectUndoGetLabel(select());
    ASSERT_TRUE(step(fpSelectUndoStep)) << trvGetErrorMsg();
    EXPECT_EQ(saved(name + "-undone"), before);
    ASSERT_TRUE(fpSelectCanRedo(select()));
    EXPECT_EQ(label, fpSelectRedoGetLabel(select()));
    ASSERT_TRUE(step(fpSelectRedoStep)) << trvGetErrorMsg();
    EXPECT_EQ(saved(name + "-redone"), edited);
    // The only undone step has been redone, so nothing may be left over for a second redo.
    EXPECT_FALSE(fpSelectCanRedo(select()));
    EXPECT_EQ(label, fpSelectUndoGetLabel(select())) << "the redo is undone as the edit was";
    ASSERT_TRUE(step(fpSelectUndoStep)) << trvGetErrorMsg();
    EXPECT_EQ(saved(name + "-undone-again"), before);
    ASSERT_TRUE(step(fpSelectRedoStep)) << trvGetErrorMsg();
    EXPECT_EQ(saved(name + "-redone-again"), edited);
  }
};

TEST_F(RedoTest, MovesAndTurnsComeBack) {
  expectRedoRestores("move", [&] {
    selectSquare(1);
    const FPRect from = *fpSelectGetBBox(select(), 0);
    // Both edges of each pair shift by the same amount, 30 for top and bottom and 25 for left and
    // right, so the square moves without being resized.
    const FPRect to = {from.top + 30, from.left + 25, from.bottom + 30, from.right + 25};
    ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 1), 0) << trvGetErrorMsg();
  });
  expectRedoRestores("rotate", [&] {
    selectSquare(2);
    const FPPoint centre = {80, 20};
    ASSERT_EQ(fpSelectRotate(select(), 0.5, &centre, 0), 0) << trvGetErrorMsg();
  });
}

TEST_F(RedoTest, PaintComesBack) {
  expectRedoRestores("fill", [&] {
    selectSquare(0);
    selectSquare(2);
    const FPColour colour = orange();
    ASSERT_EQ(fpSelectSetFillColour(select(), &colour, 0, 1), 0) << trvGetErrorMsg();
  });
  expectRedoRestores("stroke", [&] {
    // The redo that ended the round trip before may have left objects selected. Clearing first
    // makes the toggle select the second square alone.
    fpSelectClear(select());
    selectSquare(1);
    const FPColour colour = orange();
    ASSERT_EQ(fpSelectSetStrokeColour(select(), &colour, 0, 1), 0) << trvGetErrorMsg();
  });
  expectRedoRestores("width", [&] {
    fpSelectClear(select());
    selectSquare(1);
    ASSERT_EQ(fpSelectSetLineWidth(select(), 6, 0), 0) << trvGetErrorMsg();
  });
}

TEST_F(RedoTest, NewAndDeletedObjectsComeBack) {
  expectRedoRestores("rectangle", [&] {
    const FPRect rect = {90, 120, 40, 180};
    ShapeTool tool = {2, orange(), orange()};
    ASSERT_NE(fpSelectAddRect(page, &rect, &tool, "Add Rectangle"), nullptr) << trvGetErrorMsg();
  });
  expectRedoRestores("delete", [&] {
    selectSquare(0);
    selectSquare(1);
    FPRect out = {};
    int deleted = 0;
    ASSERT_EQ(fpSelectDelete(select(), 0, "Delete Selection", &out, &deleted), 0) << trvGetErrorMsg();
    // Two squares are selected and 1 is expected, so `deleted` is not a count of the objects
    // removed.
    ASSERT_EQ(deleted, 1);
  });
}

TEST_F(RedoTest, PageTurnsAndSizesComeBack) {
  int32_t pages[] = {0};
  expectRedoRestores("turn", [&] {
    ASSERT_EQ(fpSelectUndoBegin(select(), "Rotate Page"), 0);
    // The record is given page indexes but no angle, so it is pushed while the page still has the
    // rotation that undo must bring back.
    ASSERT_EQ(fpSelectUndoSaveRotatePage(select(), pages, 1), 0);
    ASSERT_EQ(fpPageSetRotation(page, 90), 0);
    ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  });
  expectRedoRestores("resize", [&] {
    // No group is opened here because fpPageResize records its own step. The page is still turned
    // by 90 from the edit above, which was redone last.
    ASSERT_EQ(fpPageResize(page, select(), 1.5f, 0.5f), 0) << trvGetErrorMsg();
  });
}

TEST_F(RedoTest, ANewEditEndsWhatCanBeRedone) {
  selectSquare(1);
  const FPRect from = *fpSelectGetBBox(select(), 0);
  const FPRect to = {from.top, from.left + 10, from.bottom, from.right + 10};
  ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 1), 0);
  ASSERT_TRUE(step(fpSelectUndoStep));
  ASSERT_TRUE(fpSelectCanRedo(select()));
  selectSquare(2);
  const FPColour colour = orange();
  // This edit records a new step after an undo, which makes the undone move unreachable for redo.
  ASSERT_EQ(fpSelectSetFillColour(select(), &colour, 0, 1), 0);
  EXPECT_FALSE(fpSelectCanRedo(select()));
  EXPECT_STREQ(fpSelectRedoGetLabel(select()), "");
  // An error is planted so that the 0 read below shows the step cleared it. A caller can then tell
  // an empty redo stack, which gives null and no error, from a redo that failed.
  trvSetError(kErrInvalidArgument, "left by an earlier call");
  EXPECT_FALSE(step(fpSelectRedoStep));
  EXPECT_EQ(trvGetError(), 0) << "nothing to redo is no failure";
}

TEST_F(RedoTest, RedoesGoInTheOrderTheUndoesTookThemBack) {
  const std::string before = saved("order-before");
  selectSquare(0);
  const FPRect from = *fpSelectGetBBox(select(), 0);
  const FPRect to = {from.top + 40, from.left, from.bottom + 40, from.right};
  ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 1), 0);
  const std::string moved = saved("order-moved");
  fpSelectClear(select());
  selectSquare(0);
  const FPColour colour = orange();
  ASSERT_EQ(fpSelectSetFillColour(select(), &colour, 0, 1), 0);
  const std::string painted = saved("order-painted");
  ASSERT_TRUE(step(fpSelectUndoStep));
  ASSERT_TRUE(step(fpSelectUndoStep));
  EXPECT_EQ(saved("order-undone"), before);
  EXPECT_EQ(fpSelectRedoCount(select()) > 0, true);
  // The undos took back the paint and then the move, so the first redo must give the moved but
  // unpainted picture and the second the painted one.
  ASSERT_TRUE(step(fpSelectRedoStep));
  EXPECT_EQ(saved("order-redone-once"), moved);
  ASSERT_TRUE(step(fpSelectRedoStep));
  EXPECT_EQ(saved("order-redone-twice"), painted);
  EXPECT_FALSE(fpSelectCanRedo(select()));
}

// A step whose records have no inverse (a grouping) cannot be redone, nor
// can the steps undone before it: they would be redone on another page.
TEST_F(RedoTest, AStepWithoutAnInverseEndsRedo) {
  selectSquare(0);
  const FPRect from = *fpSelectGetBBox(select(), 0);
  const FPRect to = {from.top, from.left + 5, from.bottom, from.right + 5};
  ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 1), 0);
  fpSelectClear(select());
  selectSquare(1);
  selectSquare(2);
  ASSERT_EQ(fpSelectGroup(select(), 0, 1), 0);
  fpSelectClear(select());
  selectSquare(0);
  ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 1), 0);
  // Taking back the second move fills the redo stack, taking back the grouping empties it, and
  // taking back the first move puts one step on it again.
  ASSERT_TRUE(step(fpSelectUndoStep));
  EXPECT_EQ(fpSelectRedoCount(select()) > 0, true);
  ASSERT_TRUE(step(fpSelectUndoStep));
  EXPECT_FALSE(fpSelectCanRedo(select())) << "the grouping has no inverse";
  ASSERT_TRUE(step(fpSelectUndoStep));
  EXPECT_TRUE(fpSelectCanRedo(select())) << "the move undone after it can be redone";
  // Had the second move's three records survived the grouping, the count would be 6.
  EXPECT_EQ(fpSelectRedoCount(select()), 3) << "one group of begin, record and end";
}

}  // namespace
}  // namespace folvo::test
