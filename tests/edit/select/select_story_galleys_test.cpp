// Hiding or locking one galley of a story acts on every galley the story
// runs through, and one undo step takes it back. A click or a band picks
// text by its galley, never a character alone.
#include <gtest/gtest.h>

#include "core/base/error_status.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_flags.h"
#include "edit/graphic/select_graphic.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_edit.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/styles/styles.h"
#include "edit/undo/undo.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

class StoryGalleysTest : public LayoutTest {
 protected:
  // Two paragraphs of one story, each in a galley of its own; the first
  // galley's line.
  TLine* twoGalleys() {
    // The text gives three lines. Ending the paragraph after the first leaves ab in the first
    // galley and both cd and ef in the second.
    TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj 0 -14 Td (ef) Tj ET\n");
    // EXPECT with a return stands in for ASSERT, which gtest allows only in functions that return
    // void. The tests therefore check the result for null themselves.
    EXPECT_NE(first, nullptr);
    if (!first) return nullptr;
    EXPECT_EQ(fpTLSetLineEnd(first, kTLParaEnd), 0);
    FPDict* style = fpDocCreateStyle(doc, nullptr, fpVisText(textNodes()[0])->font, 12);
    first->nodes[first->count - 1]->tag = fpObjMakeDict(style);
    // The edges are given as top, left, bottom, right, so this is 5..195 across and 40..95 up.
    const FPRect rect = {95, 5, 40, 195};
    // One galley is made for all the lines and then split at the paragraph end, so the line end
    // has to be set before this. The last check makes sure that the split took place.
    EXPECT_EQ(fpGalleyCreate(first, &rect), 0) << trvGetErrorMsg();
    EXPECT_EQ(fpGalleySplitAtParas(first->galley), 0);
    EXPECT_NE(first->next->galley, first->galley);
    return first;
  }
  // This is the object of the whole galley that the line lies in, not one of the line's
  // characters.
  static VisObj* node(TLine* line) { return &line->galley->node.obj; }
  // How many characters of the story's lines carry the flag.
  static int flagged(TLine* first, int (*flag)(const VisObj*)) {
    int n = 0;
    // The lines stay linked across the galleys, so a walk from the first line counts the whole
    // story; from a later line it would count only the rest.
    for (TLine* line = first; line; line = line->next)
      for (int32_t i = 0; i < line->count; ++i) n += flag(line->nodes[i]) ? 1 : 0;
    return n;
  }
  static int chars(TLine* first) {
    return flagged(first, [](const VisObj*) { return 1; });
  }
  void undo() {
    // InfoPtr takes over what the undo step returns and frees it. A null result means that there
    // was no step to undo.
    InfoPtr info(fpSelectUndoStep(select()));
    EXPECT_NE(info, nullptr) << trvGetErrorMsg();
  }
};

TEST_F(StoryGalleysTest, TheStorysOtherGalleysJoinTheSelectionOnce) {
  TLine* first = twoGalleys();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(fpSelectToggleObject(select(), node(first), page), 0);
  ASSERT_EQ(fpSelectAddStoryGalleys(select()), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpSelectCount(select()), 2);
  EXPECT_TRUE(fpSelectContainsNode(select(), node(first->next)));
  // The second call finds the whole story selected. If it toggled the galleys instead of adding
  // the absent ones, the count would drop.
  ASSERT_EQ(fpSelectAddStoryGalleys(select()), 0);
  EXPECT_EQ(fpSelectCount(select()), 2) << "a galley already selected is not added again";
}

TEST_F(StoryGalleysTest, HidingOneGalleyHidesTheWholeStory) {
  TLine* first = twoGalleys();
  ASSERT_NE(first, nullptr);
  // The selection starts from the second galley, so hiding has to reach back to the first one as
  // well as forward.
  ASSERT_EQ(fpSelectToggleObject(select(), node(first->next), page), 0);
  ASSERT_EQ(fpSelectHide(select(), 0), 0) << trvGetErrorMsg();
  // The hidden characters are compared with all the characters of the story, so one missed in
  // either galley fails the test. The galley nodes carry the flag themselves too, which the next
  // line checks.
  EXPECT_EQ(flagged(first, fpVisIsHidden), chars(first)) << "the characters of both galleys";
  EXPECT_TRUE(fpVisIsHidden(node(first)));
  EXPECT_EQ(fpSelectCount(select()), 2) << "the selection is kept";
  fpSelectClear(select());
  undo();
  EXPECT_EQ(flagged(first, fpVisIsHidden), 0);
}

TEST_F(StoryGalleysTest, LockingOneGalleyLocksTheWholeStory) {
  TLine* first = twoGalleys();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(fpSelectToggleObject(select(), node(first), page), 0);
  ASSERT_EQ(fpSelectLock(select(), 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(flagged(first, fpVisIsLocked), chars(first));
  EXPECT_TRUE(fpVisIsLocked(node(first->next)));
  EXPECT_EQ(fpSelectCount(select()), 0) << "locking clears the selection";
  // A single step has to take back the locks of both galleys; the selection is already empty here,
  // so it needs no clearing first.
  undo();
  EXPECT_EQ(flagged(first, fpVisIsLocked), 0);
}

TEST_F(StoryGalleysTest, UnlockingOneCharacterUnlocksAndSelectsItsStory) {
  TLine* first = twoGalleys();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(fpSelectToggleObject(select(), node(first), page), 0);
  ASSERT_EQ(fpSelectLock(select(), 0), 0) << trvGetErrorMsg();
  // Locking emptied the selection, so what to unlock is named by a node. It is a character of the
  // second galley, although the lock came in through the first, so the whole story must be found
  // from any part of it.
  ASSERT_EQ(fpSelectUnlock(select(), page, first->next->nodes[0]), 0) << trvGetErrorMsg();
  EXPECT_EQ(flagged(first, fpVisIsLocked), 0) << "every galley of the story";
  EXPECT_EQ(fpSelectCount(select()), 2);
  EXPECT_TRUE(fpSelectContainsNode(select(), node(first)));
  EXPECT_TRUE(fpSelectContainsNode(select(), node(first->next)));
  EXPECT_STREQ(fpSelectUndoGetLabel(select()), "unlock selection");
}

TEST_F(StoryGalleysTest, AClickOrABandPicksTextByItsGalley) {
  TLine* first = twoGalleys();
  ASSERT_NE(first, nullptr);
  auto click = [&](float x, float y) {
    const FPPoint point = {x, y};
    int result = -1;
    // The result is 0 when the click selects, 1 when it takes something back and 2 when it meets
    // nothing. Starting from -1 shows up a result that was never written.
    EXPECT_EQ(fpSelectAtPoint(select(), 0, &point, &result), 0) << trvGetErrorMsg();
    return result;
  };
  // The click goes to the middle of the first character's box, so that it surely lands on a
  // character and not just somewhere in the galley.
  const FPRect a = first->nodes[0]->bbox;
  EXPECT_EQ(click((a.left + a.right) / 2, (a.top + a.bottom) / 2), 0);
  EXPECT_EQ(fpSelectCount(select()), 1);
  EXPECT_TRUE(fpSelectContainsNode(select(), node(first))) << "the character's galley, not the character";
  EXPECT_FALSE(fpSelectContainsNode(select(), first->nodes[0]));
  EXPECT_EQ(click((a.left + a.right) / 2, (a.top + a.bottom) / 2), 1) << "a second click takes it back";
  EXPECT_EQ(fpSelectCount(select()), 0);
  EXPECT_EQ(click(150, 20), 2) << "a click beside the text picks nothing";

  // A band over the second galley's last line picks that galley alone.
  const FPRect f = first->next->next->nodes[0]->bbox;
  // The band is just one unit larger on each side than the box of a single character on the
  // story's last line, and yet it takes the whole second galley with both its lines.
  const FPRect band = {f.top + 1, f.left - 1, f.bottom - 1, f.right + 1};
  ASSERT_EQ(fpSelectByRect(select(), 0, &band, 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpSelectCount(select()), 1);
  EXPECT_TRUE(fpSelectContainsNode(select(), node(first->next)));
  fpSelectClear(select());
  ASSERT_EQ(fpSelectAll(select(), 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpSelectCount(select()), 2) << "Select All takes both galleys and no character";
}

}  // namespace
}  // namespace folvo::test
