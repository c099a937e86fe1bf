// Each kind of undo record taken back: what the edit changed is as it was,
// and the info names the page and the area to redraw.
#include <gtest/gtest.h>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/content/vis_changes.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "doc/content/vis_transform.h"
#include "doc/model/change_state.h"
#include "doc/page/page_boxes.h"
#include "doc/copy/page_place.h"
#include "doc/page/page_list.h"
#include "doc/page/page_resize.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"

namespace folvo::test {
namespace {

// Each test pushes an undo record, makes the matching change on the page model itself or through a
// call that does both, and takes it back with undo(). It then compares node order, boxes, flags
// and selection with the state before, and reads the returned info for the page and the area to
// redraw. Changes that lose an old state are recorded before they are made, while additions are
// recorded once the new node is in the list. Nodes are compared by pointer, so undo must bring
// back the same objects and not copies.
class UndoRecordsTest : public EditPageTest {
 protected:
  void SetUp() override {
    EditPageTest::SetUp();
    loadContent(kThreeSquares);
  }
  // The index is looked up in the page's list as it is now, so after a reorder or a removal the
  // same number can name another node. Tests that change the list keep the pointer instead.
  VisObj* square(int index) { return nth(kVisPath, index); }
  void toggle(VisObj* node) { ASSERT_EQ(fpSelectToggleObject(select(), node, page), 0); }
  // Undoes the newest step, the selection cleared first as the view does.
  InfoPtr undo() {
    fpSelectClear(select());
    InfoPtr info(fpSelectUndoStep(select()));
    // EXPECT and not ASSERT, since the function returns a value and ASSERT needs a void one.
    EXPECT_NE(info, nullptr) << trvGetErrorMsg();
    return info;
  }
  std::vector<VisObj*> order() { return nodes(); }
  // The node selected and moved by (dx, dy) in a group "Move", as the move
  // command records it.
  void move(VisObj* node, float dx, float dy) {
    toggle(node);
    // A pure translation: with (100, 50) a left edge at 40 goes to 140. The record gets the same
    // matrix as the page, so undo can reverse exactly what was applied.
    const FPMatrix shift = {1, 0, 0, 1, dx, dy};
    ASSERT_EQ(fpSelectUndoBegin(select(), "Move"), 0);
    // The record covers whatever is selected, which is why the node is toggled first, and it is
    // pushed before the transform touches the node.
    ASSERT_EQ(fpSelectUndoSaveSelection(select(), &shift, kUndoMove, 0, "move", 1), 0);
    ASSERT_EQ(fpVisTransform(page, node, &shift, 1), 0);
    ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  }
};

TEST_F(UndoRecordsTest, AMoveGoesBack) {
  VisObj* moved = square(1);
  move(moved, 100, 50);
  ASSERT_FLOAT_EQ(moved->bbox.left, 140);
  InfoPtr info = undo();
  EXPECT_FLOAT_EQ(moved->bbox.left, 40);
  EXPECT_FLOAT_EQ(moved->bbox.bottom, 10);
  EXPECT_EQ(info->page, 0);
  EXPECT_FLOAT_EQ(info->changedRect.left, 140) << "where it went and where it was, apart";
  EXPECT_FLOAT_EQ(info->secondRect.left, 40);
  EXPECT_TRUE(fpSelectContainsNode(select(), moved)) << "the undone object is selected";
  // The begin mark, the move record and the end mark went in one step, taking the count from 3 to
  // 0.
  EXPECT_EQ(fpSelectUndoCount(select()), 0);
}

TEST_F(UndoRecordsTest, GroupingAndUngroupingGoBack) {
  toggle(square(0));
  toggle(square(1));
  ASSERT_EQ(fpSelectGroup(select(), 0, 1), 0);
  ASSERT_EQ(fpSelectCount(select()), 1);
  InfoPtr info = undo();
  EXPECT_EQ(fpSelectCount(select()), 2) << "the members are selected";
  EXPECT_FALSE(fpSelectHasGroup(select()));
  fpSelectClear(select());
  EXPECT_EQ(select()->items, nullptr) << "the group is gone";

  toggle(square(0));
  toggle(square(2));
  ASSERT_EQ(fpSelectGroup(select(), 0, 0), 0);
  ASSERT_EQ(fpSelectUndoBegin(select(), "Ungroup"), 0);
  // This call must push the record itself: an empty group is dropped at its end mark, and undo()
  // would then find no ungrouping to take back.
  ASSERT_EQ(fpUngroupSelection(select(), 0), 0);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  ASSERT_EQ(fpSelectCount(select()), 2);
  info = undo();
  EXPECT_EQ(fpSelectCount(select()), 1);
  EXPECT_TRUE(fpSelectHasGroup(select()));
  EXPECT_EQ(fpSelectCountObjects(select()), 2);
  fpSelectClear(select());
  // The point lies in the third square only, so the two objects counted next show that the click
  // reached the first square through the restored group.
  EXPECT_EQ(click(80, 20), 0);
  EXPECT_EQ(fpSelectCountObjects(select()), 2) << "the group is known again";
}

TEST_F(UndoRecordsTest, HidingAndShowingGoBack) {
  toggle(square(0));
  ASSERT_EQ(fpSelectUndoSaveSelection(select(), nullptr, kUndoHide, 0, "hide", 1), 0);
  fpVisSetHidden(square(0), 1);
  InfoPtr info = undo();
  EXPECT_FALSE(fpVisIsHidden(square(0)));
  EXPECT_TRUE(fpSelectContainsNode(select(), square(0)));
  EXPECT_FLOAT_EQ(info->changedRect.right, 30);

  fpVisSetHidden(square(2), 1);
  // Recorded while the third square is still hidden, because undo has to hide that one again and
  // leave the squares that were visible alone.
  ASSERT_EQ(fpSelectUndoSaveSelection(select(), nullptr, kUndoShowAll, 0, "show all", 1), 0);
  fpVisSetHidden(square(2), 0);
  info = undo();
  EXPECT_TRUE(fpVisIsHidden(square(2)));
  EXPECT_FALSE(fpVisIsHidden(square(1)));
}

TEST_F(UndoRecordsTest, OrderAndDeletionGoBack) {
  const std::vector<VisObj*> before = order();
  toggle(square(0));
  ASSERT_EQ(fpSelectUndoSaveZOrder(select(), 0, kUndoBringToFront), 0);
  fpPageBringVisToFront(page, square(0));
  ASSERT_NE(order(), before);
  InfoPtr info = undo();
  EXPECT_EQ(order(), before);

  // Kept as a pointer because square(1) names a different node once this one is unlinked. The node
  // has to outlive its unlinking, as undo puts this very pointer back into the list.
  VisObj* gone = square(1);
  toggle(gone);
  ASSERT_EQ(fpSelectUndoBegin(select(), "Delete"), 0);
  ASSERT_EQ(fpSelectUndoSaveSelection(select(), nullptr, kUndoDelete, 0, "Delete", 1), 0);
  fpPageUnlinkVis(page, gone);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  fpSelectClear(select());
  ASSERT_EQ(order().size(), before.size() - 1);
  info = undo();
  EXPECT_EQ(order(), before);
  EXPECT_TRUE(fpSelectContainsNode(select(), gone));
}

TEST_F(UndoRecordsTest, AnAddedObjectAndAnInsertedImageLeave) {
  const std::vector<VisObj*> before = order();
  VisObj* added = fpVisAlloc(page->chain, kVisPath);
  // The order is top, left, bottom, right, so the right edge expected in the info below is 110.
  added->bbox = {90, 100, 80, 110};
  fpPageAppendVisObject(page, added);
  ASSERT_EQ(fpSelectUndoSaveAddObject(0, select(), added, "add line"), 0);
  InfoPtr info = undo();
  EXPECT_EQ(order(), before);
  EXPECT_FLOAT_EQ(info->changedRect.right, 110);

  // A record without a node is accepted when pushed and fails only when undone. The step is called
  // directly here because undo() expects an info.
  ASSERT_EQ(fpSelectUndoSaveAddObject(0, select(), nullptr, "add line"), 0);
  fpSelectClear(select());
  EXPECT_EQ(fpSelectUndoStep(select()), nullptr);
  EXPECT_EQ(trvGetError(), kErrDoesNotExist);

  VisObj* replaced = square(2);
  VisObj* image = fpVisAlloc(page->chain, kVisInlineImage);
  image->bbox = {60, 100, 10, 150};
  // The image goes in while the square is still there to mark the place, and only then is the
  // square unlinked. The image thus ends up in the square's slot, which undo hands back.
  fpPageInsertVisAfter(page, replaced, image);
  fpPageUnlinkVis(page, replaced);
  ASSERT_EQ(fpSelectUndoSaveInsertImage(select(), image, replaced, 0), 0);
  info = undo();
  EXPECT_EQ(order(), before) << "the replaced square is back in the image's place";
  EXPECT_FLOAT_EQ(info->changedRect.top, 60);
}

TEST_F(UndoRecordsTest, PageRotationsHandTheirPagesToTheInfo) {
  const int32_t pages[] = {0};
  ASSERT_EQ(fpSelectUndoSaveRotatePage(select(), pages, 1), 0);
  ASSERT_EQ(fpPageSetRotation(page, 90), 0);
  InfoPtr info = undo();
  EXPECT_EQ(fpPageGetRotation(page), 0);
  ASSERT_NE(info->pageList, nullptr);
  EXPECT_EQ(info->pageCount, 1);
  EXPECT_EQ(info->pageList[0], 0);
  EXPECT_TRUE(info->pagesChanged);
  EXPECT_TRUE(info->wholePage);
}

TEST_F(UndoRecordsTest, ANodeDeletedThroughThePageModelComesBack) {
  const std::vector<VisObj*> before = order();
  // The test pushes no record and selects nothing; the page model records the deletion in the same
  // stack that select() reads.
  ASSERT_EQ(fpPageDeleteObject(page, square(1)), 0);
  EXPECT_EQ(fpSelectUndoGetLabel(select()), std::string("Delete"));
  ASSERT_EQ(order().size(), before.size() - 1);
  InfoPtr info = undo();
  EXPECT_EQ(order(), before);
  EXPECT_FLOAT_EQ(info->changedRect.left, 40);
}

// A move closes its group; the clip-member records of the pop that follows
// it go in the same step, and so does a change record left between them,
// which is undone, not dropped.
TEST_F(UndoRecordsTest, RecordsAfterAGroupGoWithIt) {
  VisObj* moved = square(0);
  move(moved, 0, 40);
  doc->changeId = 9;
  ASSERT_EQ(fpVisMarkChanged(doc, square(2)), 0);
  // Marking stamps the node with the document's change number, 9, and pushes a change record that
  // remembers the earlier 0.
  ASSERT_EQ(square(2)->changeId, 9);
  VisObj* popped = square(1);
  ASSERT_EQ(fpSelectUndoSaveNode(select(), popped, nullptr, 0, nullptr, kUndoClipMemberMove), 0);
  fpPageBringVisToFront(page, popped);
  // Three records belong to the closed move group, one to the change and one to the clip member. A
  // single undo must take all 5.
  ASSERT_EQ(fpSelectUndoCount(select()), 5);

  InfoPtr info = undo();
  EXPECT_EQ(fpSelectUndoCount(select()), 0);
  EXPECT_FLOAT_EQ(moved->bbox.bottom, 10);
  EXPECT_EQ(square(2)->changeId, 0) << "the change record was undone";
  EXPECT_EQ(order()[1], popped) << "the popped member is back in its place";
}

TEST_F(UndoRecordsTest, AResizedPageGoesBack) {
  const FPRect media = page->mediaBox;
  const FPRect box = square(2)->bbox;
  // The factors are horizontal, then vertical: doubling takes the page's right edge from 200 to
  // 400 and the square's left edge from 70 to 140.
  ASSERT_EQ(fpPageResize(page, select(), 2, 0.5f), 0) << trvGetErrorMsg();
  ASSERT_FLOAT_EQ(page->mediaBox.right, 400);
  ASSERT_FLOAT_EQ(square(2)->bbox.left, 140);
  EXPECT_EQ(fpSelectUndoGetLabel(select()), std::string("Resize Page/s"));
  EXPECT_EQ(fpSelectCount(select()), 0) << "the resize leaves nothing selected";
  InfoPtr info = undo();
  EXPECT_TRUE(fpRectEqual(&page->mediaBox, &media));
  EXPECT_TRUE(fpRectEqual(&page->cropBox, &media));
  EXPECT_TRUE(fpRectEqual(&square(2)->bbox, &box));
  EXPECT_EQ(fpSelectCount(select()), 0);
  EXPECT_TRUE(info->pagesChanged);
  FPRect read = {};
  // The box is held both in the page model and in the page dictionary, so undo has to restore the
  // two; the checks above see only the model.
  ASSERT_EQ(fpPageReadBox(page, "MediaBox", &read), 0);
  EXPECT_FLOAT_EQ(read.right, 200) << "the page dictionary's box too";
}

TEST_F(UndoRecordsTest, APlacedPageLeavesWithItsForm) {
  const std::vector<VisObj*> before = order();
  // The source page paints two objects, a red filled square and a blue line, which is why two are
  // expected in the selection after placing.
  writeFile(dir_ / "source.pdf",
            parsePageBuilder("10 0 R").stream(10, "<< >>", "q 1 0 0 rg 0 0 50 50 re f Q 0 0 1 RG 5 5 m 90 90 l S\n").build());
  ASSERT_EQ(fpDocPlacePage(doc, (dir_ / "source.pdf").c_str(), 0, 0, nullptr, 0), 0) << trvGetErrorMsg();
  // More than two nodes arrive for the two painted objects, because the form that holds them is in
  // the list as well.
  ASSERT_GT(order().size(), before.size() + 2);
  EXPECT_EQ(fpSelectCountObjects(select()), 2) << "the placed objects are selected";
  EXPECT_EQ(fpSelectUndoGetLabel(select()), std::string("place PDF"));
  InfoPtr info = undo();
  EXPECT_EQ(order(), before) << "the placed nodes and the form that held them are gone";
  EXPECT_EQ(fpSelectCount(select()), 0);
}

}  // namespace
}  // namespace folvo::test
