// The undo stack: groups and their marks, suspension, counting and
// discarding back to a mark, labels and the change counter.
#include <gtest/gtest.h>

#include "core/base/error_status.h"
#include "doc/content/vis_list.h"
#include "edit/query/select_query.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"

namespace folvo::test {
namespace {

// The stack is exercised with cheap records, and its size, mark level, labels and change counter
// are read after each operation. added() pushes a record whose undo unlinks a real square, so
// listed() tells whether records were undone or merely dropped, while count() tells how many
// entries remain. Begin and end marks are entries like the records between them, and one undo step
// takes a whole outermost group. Each test starts from an empty stack and a page of three squares.
class UndoStackTest : public EditPageTest {
 protected:
  void SetUp() override {
    EditPageTest::SetUp();
    loadContent(kThreeSquares);
  }
  // A record that takes the square numbered `index` off the page when undone.
  void added(int index) { ASSERT_EQ(fpSelectUndoSaveAddObject(0, select(), nth(kVisPath, index), "add"), 0); }
  int listed() { return static_cast<int>(nodes().size()); }
  int32_t count() { return fpSelectUndoCount(select()); }
};

TEST_F(UndoStackTest, AnEmptyGroupLeavesTheStackAsItWas) {
  added(0);
  const uint32_t changes = select()->changeCount;
  ASSERT_EQ(fpSelectUndoBegin(select(), "Move"), 0);
  // The end mark finds nothing above the begin mark and removes it instead of closing the group,
  // so the count goes 1, 2, 1. The change counter only rises, once for the push and once for the
  // pop.
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(select()->markLevel, 0);
  EXPECT_EQ(fpSelectUndoGetLabel(select()), std::string("add"));
  EXPECT_EQ(select()->changeCount, changes + 2) << "the begin mark went on and came off";
}

TEST_F(UndoStackTest, NestedGroupsGoInOneStep) {
  added(0);
  ASSERT_EQ(fpSelectUndoBeginLevel(select(), "Outer", 8), 0);
  added(1);
  ASSERT_EQ(fpSelectUndoBegin(select(), "Inner"), 0);
  added(2);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  EXPECT_EQ(fpSelectUndoGetLabel(select()), std::string("Outer"));
  // The stack holds seven entries: the first record, two begin marks, two records and two end
  // marks. The step takes the upper six, and the page goes from three squares to one.
  InfoPtr info(fpSelectUndoStep(select()));
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(info->value, 8) << "the outermost begin mark's value";
  EXPECT_EQ(info->page, 0);
  EXPECT_EQ(listed(), 1) << "both squares of the group left the page";
  EXPECT_EQ(count(), 1) << "the record before the group stays";
  EXPECT_EQ(fpSelectUndoGetLabel(select()), std::string("add"));
}

TEST_F(UndoStackTest, SuspensionStopsMarksAndTextRecordsOnly) {
  fpSelectUndoSuspend(select(), 1);
  EXPECT_TRUE(fpSelectUndoIsSuspended(select()));
  // Success is returned although nothing is pushed, so callers need not know about the suspension
  // and their begin and end calls can stay in place.
  ASSERT_EQ(fpSelectUndoBegin(select(), "Move"), 0);
  EXPECT_EQ(select()->markLevel, 0);
  EXPECT_EQ(count(), 0);
  ASSERT_EQ(fpTLUndoSave(select(), nth(kVisPath), nullptr, 0, 0x8021, 0), 0);
  EXPECT_EQ(count(), 0);
  added(0);
  EXPECT_EQ(count(), 1) << "graphic records are pushed whatever the count";
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  EXPECT_EQ(count(), 1);
  fpSelectUndoSuspend(select(), 0);
  EXPECT_FALSE(fpSelectUndoIsSuspended(select()));
}

TEST_F(UndoStackTest, CountingAndDiscardingToTheOpenMark) {
  const int32_t pages[] = {0};
  added(0);
  ASSERT_EQ(fpSelectUndoBegin(select(), "Outer"), 0);
  ASSERT_EQ(fpSelectUndoSaveRotatePage(select(), pages, 1), 0);
  ASSERT_EQ(fpSelectUndoSaveResizePage(select(), pages, 1), 0);
  // Counts the records above the nearest open begin mark, the mark itself left out.
  EXPECT_EQ(fpSelectUndoCountToMark(select()), 2);
  ASSERT_EQ(fpSelectUndoBegin(select(), "Inner"), 0);
  added(1);
  EXPECT_EQ(fpSelectUndoCountToMark(select()), 1);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  // The closed inner group no longer hides what lies below it: rotation, resize, begin mark, added
  // record and end mark make 5.
  EXPECT_EQ(fpSelectUndoCountToMark(select()), 5) << "a closed group counts with its marks";
  // Drops those five and the open begin mark as well, taking the count from 7 to 1 and closing the
  // level.
  fpSelectUndoDiscardToMark(select());
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(select()->markLevel, 0);
  EXPECT_EQ(fpSelectUndoCountToMark(select()), 0);
  EXPECT_EQ(listed(), 3) << "discarding undoes nothing";
  fpSelectUndoDiscardToMark(select());
  EXPECT_EQ(count(), 0) << "with no open mark, the top record";
}

TEST_F(UndoStackTest, EndMarksAndLabels) {
  trvClearError();
  // On an empty stack an end mark is refused and not pushed, whereas the call further down, over a
  // plain record, does push one.
  EXPECT_EQ(fpSelectUndoEnd(select()), kErrStackUnderflow);
  EXPECT_EQ(count(), 0);
  EXPECT_STREQ(fpSelectUndoGetLabel(select()), "");
  added(0);
  EXPECT_STREQ(fpSelectUndoGetLabel(select()), "add");
  EXPECT_EQ(trvGetError(), kErrTypeCheck) << "the top is not a mark";
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  EXPECT_EQ(count(), 2);
  // An end mark without its begin gives null, but an empty stack gives an empty string, so callers
  // have to expect both.
  EXPECT_EQ(fpSelectUndoGetLabel(select()), nullptr) << "an end mark without a begin mark has no label";
  ASSERT_EQ(fpSelectUndoBegin(select(), "Begin Edit"), 0);
  added(1);
  EXPECT_FALSE(fpSelectUndoTopIsBeginEdit(select()));
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  EXPECT_TRUE(fpSelectUndoTopIsBeginEdit(select()));
  const char* label = nullptr;
  // Starts at -1 so that the 0 expected below shows the call wrote it. The label and level are
  // read through the end mark on top, which stands for its whole group.
  int32_t level = -1;
  ASSERT_EQ(fpUndoRecordGetMark(fpSelectUndoPeek(select()), &label, &level), 0);
  EXPECT_STREQ(label, "Begin Edit");
  EXPECT_EQ(level, 0);
}

TEST_F(UndoStackTest, AnEmptyStackUndoesNothing) {
  // A stale error is planted to show that undoing on an empty stack clears it. A bare pop on the
  // same stack does report an underflow.
  trvSetError(kErrInternal, "left over");
  EXPECT_EQ(fpSelectUndo(select()), nullptr);
  EXPECT_EQ(trvGetError(), 0);
  EXPECT_FALSE(fpSelectCanUndo(select()));
  EXPECT_EQ(fpSelectUndoPop(select()), nullptr);
  EXPECT_EQ(trvGetError(), kErrStackUnderflow);
}

TEST_F(UndoStackTest, EveryPushAndPopMovesTheChangeCounter) {
  const uint32_t start = fpSelectGetChangeCount(doc);
  ASSERT_EQ(fpSelectUndoBegin(select(), "Add"), 0);
  added(0);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  const uint32_t edited = fpSelectGetChangeCount(doc);
  // One for the begin mark, one for the record and one for the end mark.
  EXPECT_EQ(edited, start + 3);
  InfoPtr info(fpSelectUndoStep(select()));
  ASSERT_NE(info, nullptr);
  EXPECT_GT(fpSelectGetChangeCount(doc), edited) << "an undone document still counts as changed";
  EXPECT_EQ(count(), 0);
}

TEST_F(UndoStackTest, AnOpenGroupTakenBackClosesItsLevel) {
  ASSERT_EQ(fpSelectUndoBegin(select(), "Open"), 0);
  ASSERT_EQ(select()->markLevel, 1);
  InfoPtr info(fpSelectUndoStep(select()));
  ASSERT_NE(info, nullptr);
  // The group held no record, so the info names no page.
  EXPECT_EQ(info->page, -1);
  EXPECT_EQ(select()->markLevel, 0);
  ASSERT_EQ(fpSelectUndoBegin(select(), "Next"), 0);
  added(0);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  // Were the level still 1 after the open group was taken back, this group would count as nested;
  // one step must take it whole, leaving two squares.
  info.reset(fpSelectUndoStep(select()));
  EXPECT_EQ(listed(), 2) << "the next group is a group of its own level";
}

// Clip-member moves are undone as a run; inside a group the run ends at the
// group's begin mark, and the group before stays.
TEST_F(UndoStackTest, ARunOfMemberMovesEndsAtItsGroup) {
  ASSERT_EQ(fpSelectUndoBegin(select(), "Add"), 0);
  added(0);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  ASSERT_EQ(fpSelectUndoBegin(select(), "Pop"), 0);
  for (int i = 1; i <= 2; ++i)
    ASSERT_EQ(fpSelectUndoSaveNode(select(), nth(kVisPath, i), nullptr, 0, nullptr, kUndoClipMemberMove), 0);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  EXPECT_EQ(fpSelectUndoGetLabel(select()), std::string("Pop"));
  InfoPtr info(fpSelectUndoStep(select()));
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  // Of seven entries the four of "Pop" went, and the begin mark, record and end mark of "Add"
  // remain.
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(fpSelectUndoGetLabel(select()), std::string("Add"));
  EXPECT_EQ(listed(), 3);
}

// Inside a group, a run of member moves stops at a change record under it,
// which the group takes back with the rest, and the group before stays.
TEST_F(UndoStackTest, ARunInsideAGroupLeavesTheRestToTheGroup) {
  ASSERT_EQ(fpSelectUndoBegin(select(), "Old"), 0);
  added(0);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  VisObj* changed = nth(kVisPath, 2);
  ASSERT_EQ(fpSelectUndoBegin(select(), "New"), 0);
  // Saved before changeId becomes 5, so undo has the earlier 0 to bring back.
  ASSERT_EQ(fpTLUndoSave(select(), changed, nullptr, 0, 0x8021, 0), 0);
  changed->changeId = 5;
  ASSERT_EQ(fpSelectUndoSaveNode(select(), nth(kVisPath, 1), nullptr, 0, nullptr, kUndoClipMemberMove), 0);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  InfoPtr info(fpSelectUndoStep(select()));
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(changed->changeId, 0);
  EXPECT_EQ(fpSelectUndoGetLabel(select()), std::string("Old"));
  // The square recorded by "Old" is still on the page, so the run did not reach past the begin
  // mark of "New".
  EXPECT_EQ(listed(), 3);
}

}  // namespace
}  // namespace folvo::test
