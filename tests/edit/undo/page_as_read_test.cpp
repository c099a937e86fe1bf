// A page brought back by undo to the state it was read in is no longer
// edited (the save keeps its content as it stands); redone, undone past a
// save that wrote it anew, or changed by something no undo step records,
// it is edited.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/error_status.h"
#include "doc/page/page_state.h"
#include "doc/write/save.h"
#include "edit/arrange/select_arrange.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/redo.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"

namespace folvo::test {
namespace {

class PageAsReadTest : public EditPageTest {
 protected:
  void SetUp() override {
    EditPageTest::SetUp();
    loadContent(kThreeSquares);
    ASSERT_EQ(prepare(), 0) << trvGetErrorMsg();
  }
  // The middle square moved 25 points right, as one step.
  void moveSquare() {
    fpSelectClear(select());
    ASSERT_EQ(fpSelectToggleObject(select(), nth(kVisPath, 1), page), 0) << trvGetErrorMsg();
    const FPRect from = *fpSelectGetBBox(select(), 0);
    const FPRect to = {from.top, from.left + 25, from.bottom, from.right + 25};
    ASSERT_EQ(fpSelectUndoBegin(select(), "Move"), 0);
    ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 1), 0) << trvGetErrorMsg();
    ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  }
  void step(FPUndoInfo* (*take)(FPSelect*)) {
    fpSelectClear(select());
    InfoPtr info(take(select()));
    ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  }
};

TEST_F(PageAsReadTest, UndoneBackToItsReadStateThePageIsNotEdited) {
  moveSquare();
  EXPECT_EQ(fpPageIsEdited(page), 1);
  step(fpSelectUndoStep);
  EXPECT_EQ(fpPageIsEdited(page), 0);
  EXPECT_NE(fpPageIsModified(page), 0) << "the list was changed and changed back";
  step(fpSelectRedoStep);
  EXPECT_EQ(fpPageIsEdited(page), 1) << "redone";
  moveSquare();
  step(fpSelectUndoStep);
  EXPECT_EQ(fpPageIsEdited(page), 1) << "one move still stands";
  step(fpSelectUndoStep);
  EXPECT_EQ(fpPageIsEdited(page), 0);
}

TEST_F(PageAsReadTest, AChangeNoStepRecordsKeepsThePageEdited) {
  // Outside any group, and inside one that recorded nothing.
  for (bool grouped : {false, true}) {
    SCOPED_TRACE(grouped ? "grouped" : "outside");
    loadContent(kThreeSquares);
    ASSERT_EQ(prepare(), 0) << trvGetErrorMsg();
    if (grouped) ASSERT_EQ(fpSelectUndoBegin(select(), "Nothing recorded"), 0);
    fpPageSetModified(page);
    if (grouped) fpSelectUndoEnd(select());
    moveSquare();
    step(fpSelectUndoStep);
    EXPECT_EQ(fpPageIsEdited(page), 1);
  }
}

TEST_F(PageAsReadTest, UndonePastASaveThatWroteItThePageIsEdited) {
  moveSquare();
  // An autosave writes the page anew and leaves its marks; a save clears them.
  for (int intermediate : {1, 0}) {
    SCOPED_TRACE(intermediate ? "autosave" : "save");
    ASSERT_EQ(fpDocSave((dir_ / "saved.pdf").c_str(), doc, 0, 0, intermediate), 0) << trvGetErrorMsg();
    step(fpSelectUndoStep);
    EXPECT_EQ(fpPageIsEdited(page), 1);
    step(fpSelectRedoStep);
  }
}

}  // namespace
}  // namespace folvo::test
