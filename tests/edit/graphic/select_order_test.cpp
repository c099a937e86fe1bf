// Stacking order, visibility, locks and clip groups of the selection, each
// edit taken back by one undo step.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/path_op.h"
#include "doc/content/path_node.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "edit/arrange/select_arrange.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"

namespace folvo::test {
namespace {

// Three squares inside a clip group, one below and one above it.
constexpr const char* kClipGroupPage =
    "0 g 150 10 10 10 re f q 0 0 100 100 re W n 10 10 20 20 re f 40 10 20 20 re f 70 10 20 20 re f Q "
    "170 10 10 10 re f\n";

// Drives the selection as an application would: objects are toggled in, an edit runs inside an
// undo group, and one undo step must give back the node list taken before. Comparing node pointers
// rather than contents shows that undo puts the same objects back in their old places.
class SelectOrderTest : public EditPageTest {
 protected:
  // A fatal assertion here leaves only this helper, so the calling test goes on after a failed
  // toggle.
  void toggle(VisObj* node) { ASSERT_EQ(fpSelectToggleObject(select(), node, page), 0) << trvGetErrorMsg(); }
  void undo() {
    // Emptied first, so that whatever is selected after the step was put there by the undo itself.
    fpSelectClear(select());
    InfoPtr info(fpSelectUndoStep(select()));
    EXPECT_NE(info, nullptr) << trvGetErrorMsg();
  }
  // The application's group around an edit that opens none.
  int grouped(int (*edit)(FPSelect*, int32_t)) {
    fpSelectUndoBegin(select(), "edit");
    const int rc = edit(select(), 0);
    // The group is closed before the result is returned, so a failed edit leaves no group open.
    fpSelectUndoEnd(select());
    return rc;
  }
  // The position of `node` in the list.
  int place(const VisObj* node) const {
    const std::vector<VisObj*> all = nodes();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == node) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(SelectOrderTest, FrontAndBackKeepTheMovedObjectsInOrder) {
  loadContent("0 g 10 10 10 10 re f 30 10 10 10 re f 50 10 10 10 re f 70 10 10 10 re f\n");
  const std::vector<VisObj*> before = nodes();
  VisObj* a = nth(kVisPath, 0);
  VisObj* b = nth(kVisPath, 1);
  VisObj* c = nth(kVisPath, 2);
  VisObj* d = nth(kVisPath, 3);
  // The objects are picked against their page order, c before a and d before b, yet they land in
  // page order. For "front", a b c d with c and a picked becomes b d a c.
  struct Row {
    const char* what;
    int (*edit)(FPSelect*, int32_t);
    std::vector<VisObj*> picked;
    std::vector<VisObj*> after;
  } rows[] = {
      {"front", fpSelectBringToFront, {c, a}, {b, d, a, c}},
      {"back", fpSelectSendToBack, {d, b}, {b, d, a, c}},
  };
  for (const Row& row : rows) {
    for (VisObj* node : row.picked) toggle(node);
    ASSERT_EQ(grouped(row.edit), 0) << row.what;
    EXPECT_EQ(nodes(), row.after) << row.what;
    undo();
    EXPECT_EQ(nodes(), before) << row.what;
    // An undo can leave its objects selected, and toggling a selected object would take it out
    // instead of adding it for the next row.
    fpSelectClear(select());
  }
}

TEST_F(SelectOrderTest, HidingLockingAndUnlocking) {
  loadContent(kThreeSquares);
  VisObj* a = nth(kVisPath, 0);
  VisObj* b = nth(kVisPath, 1);
  toggle(a);
  ASSERT_EQ(grouped(fpSelectHide), 0);
  EXPECT_TRUE(fpVisIsHidden(a));
  EXPECT_TRUE(fpSelectContainsNode(select(), a)) << "kept selected";
  undo();
  EXPECT_FALSE(fpVisIsHidden(a));

  fpSelectClear(select());
  toggle(a);
  toggle(b);
  ASSERT_EQ(grouped(fpSelectLock), 0);
  EXPECT_TRUE(fpVisIsLocked(a) && fpVisIsLocked(b));
  // Locking empties the selection, whereas hiding above keeps the object selected.
  EXPECT_EQ(fpSelectCount(select()), 0);
  undo();
  EXPECT_FALSE(fpVisIsLocked(a) || fpVisIsLocked(b));

  fpSelectClear(select());
  toggle(a);
  toggle(b);
  ASSERT_EQ(grouped(fpSelectLock), 0);
  // Counted after the lock, so that the growth below can come only from the unlocking.
  const int32_t records = fpSelectUndoCount(select());
  fpSelectUndoBegin(select(), "unlock all");
  ASSERT_EQ(fpSelectUnlockAll(select(), page), 0);
  fpSelectUndoEnd(select());
  EXPECT_GT(fpSelectUndoCount(select()), records) << "unlocking all is recorded";
  EXPECT_FALSE(fpVisIsLocked(a) || fpVisIsLocked(b));
  // Both objects were dropped from the selection by the lock; unlocking selects them again.
  EXPECT_EQ(fpSelectCount(select()), 2);
  EXPECT_TRUE(fpSelectContainsNode(select(), a) && fpSelectContainsNode(select(), b));
  // The lock and the unlock are two groups, taken back in reverse order: the first undo locks
  // again, the second removes the lock.
  undo();
  EXPECT_TRUE(fpVisIsLocked(a) && fpVisIsLocked(b)) << "Undo locks them again";
  undo();
  EXPECT_FALSE(fpVisIsLocked(a) || fpVisIsLocked(b)) << "and then takes the lock back";
}

TEST_F(SelectOrderTest, ObjectsJoinAClipGroupAtItsBottomAndTop) {
  loadContent(kClipGroupPage);
  const std::vector<VisObj*> before = nodes();
  // Paths are numbered in drawing order: 0 lies below the group, 1 is the clipping path, 2 to 4
  // are its squares and 5 lies above.
  VisObj* below = nth(kVisPath, 0);
  VisObj* clip = nth(kVisPath, 1);
  VisObj* above = nth(kVisPath, 5);
  // Toggled from top to bottom with the clip in between; the places in the group follow the
  // stacking order and not the order of picking.
  toggle(above);
  toggle(clip);
  toggle(below);
  ASSERT_EQ(grouped(fpSelectAddToClip), 0) << trvGetErrorMsg();
  EXPECT_EQ(place(below), place(clip) + 1) << "the bottom member";
  EXPECT_EQ(above->next->kind, kVisGRestore) << "the top member";
  EXPECT_EQ(below->clipParent, clip);
  EXPECT_EQ(above->clipParent, clip);
  undo();
  EXPECT_EQ(nodes(), before);
  EXPECT_EQ(below->clipParent, nullptr);
}

TEST_F(SelectOrderTest, AddingToAClipWithoutAClippingPathIsRefused) {
  loadContent(kClipGroupPage);
  const std::vector<VisObj*> before = nodes();
  // Paths 0 and 5 are the plain squares outside the group, so neither can serve as the clip.
  toggle(nth(kVisPath, 0));
  toggle(nth(kVisPath, 5));
  EXPECT_EQ(fpSelectAddToClip(select(), 0), kErrInvalidArgument);
  EXPECT_EQ(nodes(), before);
  // No group was opened around the call, so a count of 0 shows that the refusal left no record.
  EXPECT_EQ(fpSelectUndoCount(select()), 0);
}

TEST_F(SelectOrderTest, AMemberLeavesItsClipGroupDirectlyBelowIt) {
  loadContent(kClipGroupPage);
  const std::vector<VisObj*> before = nodes();
  VisObj* clip = nth(kVisPath, 1);
  VisObj* member = nth(kVisPath, 3);
  // The q that opens the group. A member placed before it is outside the saved state and so free
  // of the clip.
  VisObj* save = clip->prev;
  toggle(clip);
  toggle(member);
  ASSERT_EQ(fpSelectRemoveFromClip(select(), 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(member->next, save) << "directly below the group";
  EXPECT_EQ(member->clipParent, nullptr) << "no longer clipped";
  undo();
  EXPECT_EQ(nodes(), before);
  EXPECT_EQ(member->clipParent, clip);
}

TEST_F(SelectOrderTest, AMemberMovedOutOfItsClipPopsAboveTheGroup) {
  loadContent(kClipGroupPage);
  const std::vector<VisObj*> before = nodes();
  VisObj* member = nth(kVisPath, 3);
  VisObj* restore = nth(kVisGRestore, 0);
  toggle(member);
  const FPRect from = member->bbox;
  // The rectangle runs top, left, bottom, right. The square moves from 10..30 to 160..180 in
  // height, wholly above the clip, which ends at 100.
  const FPRect to = {from.top + 150, from.left, from.bottom + 150, from.right};
  ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 1), 0);
  // It has to follow the move directly: the pop judges the new position, and both are taken back
  // by the single undo below.
  ASSERT_EQ(fpSelectPopFromClip(select(), 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(restore->next, member) << "directly above the group";
  EXPECT_EQ(member->clipParent, nullptr) << "no longer clipped";
  undo();
  EXPECT_EQ(nodes(), before) << "the move and the pop are one step";
  EXPECT_EQ(member->clipParent, nth(kVisPath, 1));
  EXPECT_FLOAT_EQ(member->bbox.bottom, 10);
  EXPECT_EQ(fpSelectUndoCount(select()), 0);

  toggle(member);
  ASSERT_EQ(fpSelectPopFromClip(select(), 0), 0);
  EXPECT_EQ(nodes(), before) << "a member inside its clip stays";
}

// A nested clip group inside an outer one: two squares in the inner.
constexpr const char* kNestedClipPage =
    "0 g q 0 0 100 100 re W n q 0 0 50 50 re W n 10 10 10 10 re f 30 10 10 10 re f Q Q\n";

TEST_F(SelectOrderTest, AClipGroupMovedOutOfItsParentLeavesItsOtherMembersBehind) {
  loadContent(kNestedClipPage);
  const std::vector<VisObj*> before = nodes();
  // The list holds eight nodes: save, outer clip, save, inner clip, two squares, restore, restore.
  VisObj* outer = nth(kVisPath, 0);
  VisObj* inner = nth(kVisPath, 1);
  VisObj* moved = nth(kVisPath, 2);
  VisObj* stays = nth(kVisPath, 3);
  toggle(inner);
  toggle(moved);
  const FPRect from = inner->bbox;
  // The inner clip goes from 0..50 to 120..170 across, past the outer clip's right edge at 100.
  // Only one of its two squares is selected to go along.
  const FPRect to = {from.top, from.left + 120, from.bottom, from.right + 120};
  ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 1), 0);
  ASSERT_EQ(fpSelectPopFromClip(select(), 0), 0) << trvGetErrorMsg();
  const std::vector<VisObj*> after = nodes();
  ASSERT_EQ(after.size(), before.size());
  // The total stays eight, since the inner save and restore move with their clip: outer group with
  // one square, then inner group with the other. The size check above keeps the indexing below
  // within the list.
  const std::vector<int> kinds = {kVisGSave, kVisPath, kVisPath, kVisGRestore,
                                  kVisGSave, kVisPath, kVisPath, kVisGRestore};
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(after[i]->kind, kinds[i]) << i;
  EXPECT_EQ(after[2], stays) << "the member left behind stays in the outer group";
  EXPECT_EQ(stays->clipParent, outer);
  EXPECT_EQ(after[5], inner) << "the inner group, whole, directly above the outer one";
  EXPECT_EQ(after[6], moved);
  EXPECT_EQ(inner->clipParent, nullptr);
  EXPECT_EQ(moved->clipParent, inner);
  undo();
  EXPECT_EQ(nodes(), before) << "the move and the pop are one step";
  EXPECT_EQ(stays->clipParent, inner) << "the clip parent comes back too";
  EXPECT_EQ(inner->clipParent, outer);
  EXPECT_EQ(fpSelectUndoCount(select()), 0);
}

TEST_F(SelectOrderTest, AMemberOfANestedGroupInsideASelectedGroupPopsIntoIt) {
  loadContent(kNestedClipPage);
  const std::vector<VisObj*> before = nodes();
  VisObj* outer = nth(kVisPath, 0);
  VisObj* member = nth(kVisPath, 2);
  VisObj* innerEnd = nth(kVisGRestore, 0);
  toggle(member);
  const FPRect from = member->bbox;
  // The square goes from 10..20 to 70..80 across, outside the inner clip that ends at 50 but still
  // inside the outer one that ends at 100.
  const FPRect to = {from.top, from.left + 60, from.bottom, from.right + 60};
  ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 1), 0);
  // Selected only after the move, so that the move carries the member alone.
  toggle(outer);
  ASSERT_EQ(fpSelectPopFromClip(select(), 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(innerEnd->next, member) << "out of the inner group, still inside the outer";
  EXPECT_EQ(member->clipParent, outer);
  undo();
  EXPECT_EQ(nodes(), before);
  EXPECT_EQ(member->clipParent, nth(kVisPath, 1));
}

TEST_F(SelectOrderTest, ADeletedClippingPathComesBack) {
  loadContent(kClipGroupPage);
  const std::vector<VisObj*> before = nodes();
  VisObj* clip = nth(kVisPath, 1);
  VisObj* member = nth(kVisPath, 2);
  FPRect area = {};
  // Works on the page and the clip without a selection. Only the path's node goes, which is why
  // the list shrinks by one while save and restore remain.
  ASSERT_EQ(fpSelectDeleteClipMask(page, clip, &area), 0) << trvGetErrorMsg();
  EXPECT_EQ(nodes().size(), before.size() - 1);
  EXPECT_EQ(member->clipParent, nullptr) << "no longer clipped";
  EXPECT_FLOAT_EQ(area.right, 100);
  EXPECT_STREQ(fpSelectUndoGetLabel(select()), "delete clip mask");
  undo();
  EXPECT_EQ(nodes(), before);
  EXPECT_EQ(member->clipParent, clip);
}

TEST_F(SelectOrderTest, PathsBecomeAClipGroupAndBack) {
  loadContent("0 g 10 10 20 20 re f 40 10 20 20 re f 0 0 100 50 re S\n");
  const std::vector<VisObj*> before = nodes();
  VisObj* square = nth(kVisPath, 0);
  // The topmost of the three selected paths becomes the clip. It is drawn last but must come
  // before the squares it clips, so the edit also moves it.
  VisObj* outline = nth(kVisPath, 2);
  toggle(square);
  toggle(nth(kVisPath, 1));
  toggle(outline);
  ASSERT_EQ(grouped(fpSelectConvertToClipMask), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpVisGetPaintCode(outline), kPaintEOClip);
  EXPECT_EQ(nodes().size(), before.size() + 2) << "a GSave and a GRestore";
  EXPECT_EQ(square->clipParent, outline);
  EXPECT_EQ(outline->next, square) << "the clipped objects follow the clip";
  undo();
  EXPECT_EQ(nodes(), before);
  EXPECT_EQ(fpVisGetPaintCode(outline), kPaintStroke);
  EXPECT_EQ(square->clipParent, nullptr);

  // Emptied before another page is loaded, so that no node of the earlier one stays selected.
  fpSelectClear(select());
  loadContent(kClipGroupPage);
  const std::vector<VisObj*> clipped = nodes();
  VisObj* clip = nth(kVisPath, 1);
  toggle(clip);
  ASSERT_EQ(grouped(fpSelectConvertFromClipMask), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpVisGetPaintCode(clip), kPaintStroke);
  // The path leaves the group it clipped and becomes a visible stroke just after the restore.
  EXPECT_EQ(clip->prev->kind, kVisGRestore) << "directly above its group";
  undo();
  EXPECT_EQ(nodes(), clipped);
  EXPECT_TRUE(fpVisIsClipOnly(clip));
}

TEST_F(SelectOrderTest, AClipUnderAnImageIsRefused) {
  loadContent("0 g 10 10 20 20 re f q 20 0 0 20 10 10 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q\n");
  const std::vector<VisObj*> before = nodes();
  toggle(nth(kVisPath, 0));
  // The topmost object would become the clip, and here that is an image, which has no path to clip
  // with.
  toggle(nth(kVisInlineImage, 0));
  EXPECT_EQ(fpSelectConvertToClipMask(select(), 0), kErrTypeCheck);
  EXPECT_EQ(nodes(), before);
  EXPECT_EQ(fpSelectUndoCount(select()), 0);
}

}  // namespace
}  // namespace folvo::test
