// Choosing objects and the selection tree: clicks, rectangles, groups,
// clip groups and the groups of marked forms, on hand-made pages.
#include <gtest/gtest.h>

#include "doc/content/path_node.h"
#include "doc/content/vis_flags.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit_page_test.h"

namespace folvo::test {
namespace {

// Three squares side by side, filled red, green and blue.
constexpr const char* kColouredSquares =
    "1 0 0 rg 10 10 30 30 re f\n"
    "0 1 0 rg 60 10 30 30 re f\n"
    "0 0 1 rg 120 10 30 30 re f\n";

// A rectangle filled with an axial shading: the renderer makes it a
// clipping mask over its gradient run.
constexpr const char* kShadedRect = "/Pattern cs /P1 scn 20 20 100 60 re f\n";
// The axis runs from x = 20 to x = 120, the left and right edges of the shaded rectangle, and goes
// from red to blue. The name P1 must match the one its content uses.
constexpr const char* kShadingResources =
    "<< /Pattern << /P1 << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
    "/Coords [20 0 120 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> >> >>";

class SelectTest : public EditPageTest {
 protected:
  // The arguments come as left, bottom, right, top, as in a PDF box, but the struct starts with
  // top, so they are put in another order here. Mixing the two up would still compile.
  int selectRect(float left, float bottom, float right, float top) {
    const FPRect rect = {top, left, bottom, right};
    return fpSelectByRect(select(), 0, &rect, 0);
  }
  // The one selected item, or null after a failed check, so callers test the pointer before using
  // it.
  SelectItem* only() {
    EXPECT_EQ(fpSelectCount(select()), 1);
    auto** slots = reinterpret_cast<SelectItem**>(select()->selected->data);
    // The length is in bytes, hence the division. Slots can be empty, so the first one need not
    // hold the item and empty ones are skipped.
    for (std::size_t i = 0; i < select()->selected->length / sizeof(SelectItem*); ++i)
      if (slots[i]) return slots[i];
    return nullptr;
  }
};

TEST_F(SelectTest, ARectangleTogglesWhatItMeets) {
  loadContent(kColouredSquares);
  // The rectangle 5..95 meets the red square at 10..40 and the green one at 60..90, but not the
  // blue one that starts at 120. The same rectangle again takes both back.
  ASSERT_EQ(selectRect(5, 5, 95, 45), 0);
  EXPECT_EQ(fpSelectCount(select()), 2);
  EXPECT_TRUE(fpSelectContainsNode(select(), nth(kVisPath, 0)));
  EXPECT_TRUE(fpSelectContainsNode(select(), nth(kVisPath, 1)));
  EXPECT_FALSE(fpSelectContainsNode(select(), nth(kVisPath, 2)));
  ASSERT_EQ(selectRect(5, 5, 95, 45), 0);
  EXPECT_EQ(fpSelectCount(select()), 0);
  EXPECT_EQ(select()->items, nullptr) << "plain items are freed when deselected";
}

// The characters of blocks a page does not hold as blocks: each text node
// whose centre lies in any of the blocks is toggled once, also where the
// blocks overlap; a locked node and one outside are passed by, and a path
// inside is no character.
TEST_F(SelectTest, TextInBlocksTogglesTheCharactersWhoseCentreTheyHold) {
  loadContent(
      "BT /F1 12 Tf 10 10 Td (AB) Tj ET BT /F1 12 Tf 10 60 Td (CD) Tj ET\n"
      "BT /F1 12 Tf 120 10 Td (EF) Tj ET BT /F1 12 Tf 120 60 Td (GH) Tj ET 30 30 10 10 re f\n",
      "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
  // Text node 2, EF at (120, 10), lies below the third block, which starts at y = 40, and in
  // neither of the others. The count of 2 covers it, as well as the small path inside the first
  // block.
  VisObj* ab = nth(kVisText, 0);
  VisObj* cd = nth(kVisText, 1);
  VisObj* gh = nth(kVisText, 3);
  ASSERT_NE(gh, nullptr) << "four text nodes";
  fpVisSetLocked(gh, 1);
  // The second block has its edges swapped, left 60 with right 0 and bottom 100 with top 40, and
  // must still count as 0..60 by 40..100. CD at (10, 60) therefore lies in two blocks; toggled for
  // each of them, it would end up not selected.
  const FPRect blocks[] = {{.top = 100, .left = 0, .bottom = 0, .right = 60},
                           {.top = 40, .left = 60, .bottom = 100, .right = 0},
                           {.top = 100, .left = 100, .bottom = 40, .right = 200}};
  ASSERT_EQ(fpSelectTextInBlocks(select(), 0, blocks, 3), 0);
  EXPECT_EQ(fpSelectCount(select()), 2);
  EXPECT_TRUE(fpSelectContainsNode(select(), ab));
  EXPECT_TRUE(fpSelectContainsNode(select(), cd)) << "in two blocks, toggled once";
  EXPECT_FALSE(fpSelectContainsNode(select(), gh)) << "locked";
  ASSERT_EQ(fpSelectTextInBlocks(select(), 0, blocks, 3), 0);
  EXPECT_EQ(fpSelectCount(select()), 0) << "toggled back";
}

TEST_F(SelectTest, ClicksSelectDeselectAndMissTheTopMostObject) {
  loadContent(std::string(kColouredSquares) + "0 0 0 rg 20 20 10 10 re f\n");
  struct Row {
    float x, y;
    int result, count;
    int pathIndex;  // the path then selected, or -1
  } rows[] = {
      {25, 25, 0, 1, 3},    // the small square lies above the red one
      {25, 25, 1, 0, -1},   // a second click on it takes it back
      {100, 80, 2, 0, -1},  // empty paper
      {70, 20, 0, 1, 1},
      {100, 80, 2, 1, 1},   // a miss leaves the selection of the page
  };
  // The rows share one selection and depend on their order: the last one finds the green square
  // still selected from the row before. Result 0 means selected, 1 taken back and 2 nothing met.
  for (const Row& row : rows) {
    EXPECT_EQ(click(row.x, row.y), row.result) << row.x << "," << row.y;
    EXPECT_EQ(fpSelectCount(select()), row.count) << row.x << "," << row.y;
    if (row.pathIndex >= 0) {
      EXPECT_TRUE(fpSelectContainsNode(select(), nth(kVisPath, row.pathIndex)));
    }
  }
}

TEST_F(SelectTest, ALockedNodeIsNeverSelected) {
  loadContent(kColouredSquares);
  VisObj* locked = nth(kVisPath, 0);
  fpVisSetLocked(locked, 1);
  EXPECT_EQ(click(20, 20), 2) << "a click passes the locked square by";
  ASSERT_EQ(selectRect(0, 0, 200, 100), 0);
  EXPECT_EQ(fpSelectCount(select()), 2);
  EXPECT_FALSE(fpSelectContainsNode(select(), locked));
  // Toggling a locked node reports success and does nothing, so a return of 0 does not prove that
  // the node is now selected.
  ASSERT_EQ(fpSelectToggleObject(select(), locked, page), 0);
  EXPECT_FALSE(fpSelectContainsNode(select(), locked));
}

TEST_F(SelectTest, AGroupComesBackWholeFromAClickOnAMember) {
  loadContent(kColouredSquares);
  ASSERT_EQ(selectRect(5, 5, 95, 45), 0);
  ASSERT_EQ(fpSelectGroup(select(), 0, 1), 0);
  SelectItem* group = only();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(fpSelectCountObjects(select()), 2);
  EXPECT_TRUE(fpSelectHasGroup(select()));
  EXPECT_FLOAT_EQ(group->bounds.left, 10);
  EXPECT_FLOAT_EQ(group->bounds.right, 90);

  // Clearing empties the selection but keeps the group in the item list, unlike plain items, which
  // are freed. The pointer taken before stays valid, and the next click must give back this very
  // item, not a new one like it.
  fpSelectClear(select());
  EXPECT_EQ(fpSelectCount(select()), 0);
  EXPECT_EQ(click(70, 20), 0);
  EXPECT_EQ(only(), group) << "the group stays known through a clear";
  EXPECT_EQ(click(20, 20), 1) << "a click on a member of the selected group takes it back";
  EXPECT_EQ(fpSelectCount(select()), 0);
  EXPECT_EQ(select()->items, group);

  // The rectangle meets both members. Toggled once for each, the group would be taken and at once
  // given back, so it may count only once.
  ASSERT_EQ(selectRect(0, 0, 100, 50), 0);
  EXPECT_EQ(only(), group) << "a rectangle over two members takes the group once";
  ASSERT_EQ(selectRect(0, 0, 100, 50), 0);
  EXPECT_EQ(fpSelectCount(select()), 0) << "and the same rectangle gives it back";
}

TEST_F(SelectTest, UngroupingSelectsTheMembers) {
  loadContent(kColouredSquares);
  ASSERT_EQ(selectRect(0, 0, 200, 100), 0);
  ASSERT_EQ(fpSelectGroup(select(), 0, 1), 0);
  ASSERT_EQ(fpSelectCount(select()), 1);
  ASSERT_EQ(fpUngroupSelection(select(), 0), 0);
  EXPECT_EQ(fpSelectCount(select()), 3);
  EXPECT_FALSE(fpSelectHasGroup(select()));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(fpSelectContainsNode(select(), nth(kVisPath, i)));
  // While the members are selected each has an item of its own. Clearing frees those, so an empty
  // item list proves that the group itself is gone too.
  fpSelectClear(select());
  EXPECT_EQ(select()->items, nullptr) << "no group is left";
}

TEST_F(SelectTest, AClickInAGradientSelectsItsClipGroup) {
  loadContent(kShadedRect, kShadingResources);
  // Preparing the page draws the gradient as a clipping mask with its steps and builds the clip
  // group, so the checks below depend on it.
  ASSERT_EQ(prepare(), 0) << trvGetErrorMsg();
  VisObj* mask = nth(kVisPath, 0);
  ASSERT_EQ(fpVisGetPaintCode(mask), kPaintGradientFill) << "the renderer made the gradient's run";
  EXPECT_EQ(page->refCount, 2) << "the clip group holds its page";

  EXPECT_EQ(click(50, 50), 0);
  SelectItem* clip = only();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->kind, kSelectItemClipGroup);
  EXPECT_EQ(clip->firstChild->node, mask);
  // The number of steps is up to the renderer, so only a lower bound is checked.
  EXPECT_GT(fpSelectCountObjects(select()), 2) << "the mask and its steps";
  EXPECT_FLOAT_EQ(clip->bounds.left, 20);
  EXPECT_FLOAT_EQ(clip->bounds.top, 80);
  EXPECT_FALSE(fpSelectHasClipPath(select())) << "a gradient's clipping path is a mask";

  // The rectangle meets the mask and its many steps, but all of them stand for the one group,
  // which is toggled a single time.
  ASSERT_EQ(selectRect(0, 0, 200, 100), 0);
  EXPECT_EQ(fpSelectCount(select()), 0) << "a rectangle over its steps gives the one group back";
}

TEST_F(SelectTest, RebuildingTheClipTreeLeavesNoSelectedItemFreed) {
  loadContent(std::string(kColouredSquares) + kShadedRect, kShadingResources);
  ASSERT_EQ(prepare(), 0) << trvGetErrorMsg();
  // This point lies above the squares, which end at y = 40, so only the gradient is met. The next
  // one, (130, 15), lies in the blue square and both right of the gradient and below it.
  EXPECT_EQ(click(50, 50), 0);
  EXPECT_EQ(click(130, 15), 0);
  ASSERT_EQ(fpSelectCount(select()), 2);

  // Rebuilding frees the old clip group, so it must first leave the selection. With 1 as the last
  // argument the blue square stays selected. Path 3, after the three squares, is the gradient's
  // mask.
  ASSERT_EQ(fpSelectBuildClipTree(page, select(), page->listHead.next, 0, 1), 0);
  EXPECT_EQ(fpSelectCount(select()), 1) << "only the clip group left the selection";
  EXPECT_FALSE(fpSelectContainsNode(select(), nth(kVisPath, 3)));
  // Reading the box goes through what is still selected, which must hold no item that the rebuild
  // freed.
  ASSERT_NE(fpSelectGetBBox(select(), 0), nullptr);
  EXPECT_EQ(page->refCount, 2) << "the new clip group holds the page, the freed one let go";

  // With 0 as the last argument the plain square leaves the selection as well, and the box is the
  // one of zeros that an empty selection gives.
  ASSERT_EQ(fpSelectBuildClipTree(page, select(), page->listHead.next, 0, 0), 0);
  EXPECT_EQ(fpSelectCount(select()), 0);
  const FPRect* box = fpSelectGetBBox(select(), 0);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->right, 0);

  fpSelectFree(doc->select);
  // The document must not keep a pointer to the freed selection, or a later use through it would
  // reach freed memory.
  doc->select = nullptr;
  EXPECT_EQ(page->refCount, 1) << "a freed clip group gives its page back";
}

TEST_F(SelectTest, AClipGroupKeepsItsPageUntilItGoes) {
  loadContent(kShadedRect, kShadingResources);
  ASSERT_EQ(prepare(), 0) << trvGetErrorMsg();
  ASSERT_EQ(page->refCount, 2);
  // This gives up the test's own reference. The pointer stays usable for the next calls only
  // because the clip group holds the other one.
  fpPageRelease(page);
  EXPECT_EQ(fpDocPeekPage(doc, 0), page) << "still held by the clip group";
  // Passing no nodes builds no new group, so the old one goes and with it the last reference to
  // the page.
  ASSERT_EQ(fpSelectBuildClipTree(page, select(), nullptr, 0, 0), 0);
  EXPECT_EQ(fpDocPeekPage(doc, 0), nullptr) << "freed once nothing holds it";
  // The fixture's pointer now leads to freed memory and is cleared so that nothing uses it again.
  page = nullptr;
}

TEST_F(SelectTest, AMarkedFormIsOneGroupOnceThePageIsPrepared) {
  PdfBuilder builder = parsePageBuilder("10 0 R", "<< /XObject << /F1 11 0 R >> >>");
  // Path 0 is drawn by the page itself, paths 1 and 2 by the form with the /TarvelAttribs entry. A
  // click on one of the form's squares must bring the other and leave the page's own square out.
  builder.stream(10, "<< >>", "0 0 1 rg 150 10 20 20 re f /F1 Do\n")
      .stream(11, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] /TarvelAttribs << >> >>",
              "1 0 0 rg 10 10 30 30 re f 0 1 0 rg 60 10 30 30 re f\n");
  load(builder);
  ASSERT_EQ(prepare(), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpSelectCount(select()), 0);
  EXPECT_EQ(click(70, 20), 0);
  SelectItem* group = only();
  ASSERT_NE(group, nullptr);
  // The kind sets clip groups apart from the rest, so a group made from a form is plain and the
  // kind alone does not show that it has members.
  EXPECT_EQ(group->kind, kSelectItemPlain);
  EXPECT_TRUE(fpSelectContainsNode(select(), nth(kVisPath, 1)));
  EXPECT_TRUE(fpSelectContainsNode(select(), nth(kVisPath, 2)));
  EXPECT_FALSE(fpSelectContainsNode(select(), nth(kVisPath, 0)));
}

TEST_F(SelectTest, WhatFollowsANodeBecomesTheSelectionAndMoves) {
  loadContent(kColouredSquares);
  VisObj* first = nth(kVisPath, 0);
  // Top 100, left 100, bottom 0 and right 200, so the centre is (150, 50). The squares after the
  // first have theirs at (105, 25) and move by 45 and 25: left goes from 60 to 105 and bottom from
  // 10 to 35.
  const FPRect target = {100, 100, 0, 200};
  FPRect moved = {};
  ASSERT_EQ(fpSelectAfterNode(select(), page, first, 1, &target, &moved), 0);
  EXPECT_EQ(fpSelectCount(select()), 2);
  EXPECT_FALSE(fpSelectContainsNode(select(), first));
  // The two squares spanned 60..150 x 10..40: centred on (150, 50).
  EXPECT_FLOAT_EQ(moved.left, 105);
  EXPECT_FLOAT_EQ(moved.right, 195);
  EXPECT_FLOAT_EQ(moved.bottom, 35);
  // The node's own box is checked as well, since the rectangle handed back could be right without
  // the path having moved.
  EXPECT_FLOAT_EQ(nth(kVisPath, 1)->bbox.left, 105);
}

}  // namespace
}  // namespace folvo::test
