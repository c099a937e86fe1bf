// Galleys asked about: the page's list and the galley holding a node, the
// galleys of a story on a page, the text line under a point, locking and
// showing, the character arrays that delete and restore a galley's text,
// linking a galley into a story at a point, stand-alone first lines,
// boxes of turned galleys and overset text restored from a saved page
// (and a page all of whose text is invisible left so).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/geometry/quad.h"
#include "core/geometry/transform.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_edit.h"
#include "edit/query/select_query.h"
#include "edit/styles/styles.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

// Four lines of one story: "ab" (baseline 80) and "cd" (66) in galley a,
// "ef" (40) and "gh" (26) in galley b (pushed later, so heading the page's
// list). The points are inside the lines' boxes.
constexpr FPPoint kInA = {12, 83};
// This point is 3 above baseline 26, so it falls in "gh", the second line of b. A hit there must
// give line(3), not the first line of the galley.
constexpr FPPoint kInB = {12, 29};
constexpr FPPoint kNowhere = {150, 5};

// Loads the page as one story and cuts it into two linked galleys. Each test then starts from a
// and b on the same page, with the line chain still running from a into b.
class GalleyQueriesTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // Each Td adds to the position before it, so 80 - 14 = 66, 66 - 26 = 40 and 40 - 14 = 26.
    first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj 0 -26 Td (ef) Tj 0 -14 Td (gh) Tj ET\n");
    ASSERT_NE(first, nullptr);
    FPDict* style = fpDocCreateStyle(doc, nullptr, fpVisText(textNodes()[0])->font, 12);
    ASSERT_NE(style, nullptr);
    // The paragraph ends go on "cd" and "gh", so the split further down has exactly one place to
    // cut: between line(1) and line(2).
    for (TLine* end : {line(1), line(3)}) {
      ASSERT_EQ(fpTLSetLineEnd(end, kTLParaEnd), 0) << trvGetErrorMsg();
      // The paragraph end is now the last node of the line and has no dictionary yet. Its tag has
      // to be given the style by hand for the paragraph to have properties.
      end->nodes[end->count - 1]->tag = fpObjMakeDict(style);
    }
    // FPRect lists top, left, bottom, right. The galley runs from y 95 down to 10 and so takes in
    // the lowest baseline, 26.
    const FPRect rect = {95, 5, 10, 195};
    ASSERT_EQ(fpGalleyCreate(first, &rect), 0) << trvGetErrorMsg();
    ASSERT_EQ(fpGalleySplitAtParas(first->galley), 0) << trvGetErrorMsg();
    a = first->galley;
    b = line(2)->galley;
    ASSERT_NE(a, b);
    ASSERT_EQ(line(3)->galley, b);
  }

  // Counts along the next links and gives null once the chain ends. Tests rely on that: line(2)
  // being null shows that the story was cut after a.
  TLine* line(int n) const {
    TLine* l = first;
    while (n-- > 0 && l) l = l->next;
    return l;
  }

  // Stops at the first line that belongs to another galley, because next runs on through the whole
  // story. Paragraph ends are nodes too, so a gives five: a, b, c, d and the end.
  std::vector<VisObj*> charsOf(const TextGalley* galley) const {
    std::vector<VisObj*> chars;
    for (TLine* l = galley->firstLine; l && l->galley == galley; l = l->next)
      chars.insert(chars.end(), l->nodes, l->nodes + l->count);
    return chars;
  }

  TLine* first = nullptr;
  TextGalley* a = nullptr;
  TextGalley* b = nullptr;
};

TEST_F(GalleyQueriesTest, ThePagesListRunsNewestFirstAndKnowsEachNodesGalley) {
  EXPECT_EQ(page->galleys, b);
  EXPECT_EQ(fpPageGetLastGalley(page), a);
  // The page's list runs b, a, the reverse of the story. The galley before a is therefore b, and
  // the last one is a, where the text begins.
  EXPECT_EQ(fpPageGetPrevGalley(a, page), b);
  EXPECT_EQ(fpPageGetPrevGalley(b, page), nullptr) << "the head has none";
  EXPECT_EQ(fpPageGetPrevGalley(a, nullptr), nullptr);
  EXPECT_EQ(fpPageGetLastGalley(nullptr), nullptr);
  EXPECT_EQ(fpPageFindGalleyOfNode(page, line(0)->nodes[0]), a);
  EXPECT_EQ(fpPageFindGalleyOfNode(page, line(3)->nodes[1]), b);
  EXPECT_EQ(fpPageFindGalleyOfNode(page, nullptr), nullptr);
  EXPECT_EQ(fpGalleyIsOnPage(b), 1);
  // Deleting takes the characters off the page but leaves the struct readable, so b can still be
  // asked about afterwards.
  ASSERT_EQ(fpGalleyDelete(b), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpGalleyIsOnPage(b), 0) << "its characters left the display list";
  EXPECT_EQ(fpGalleyIsOnPage(a), 1);
}

TEST_F(GalleyQueriesTest, AStorysGalleysAreListedPerPageInStoryOrder) {
  // Starts at -1 so that a count the call failed to write would show.
  int32_t count = -1;
  // Asked from the last line of the story, the list still begins with a, so the answer does not
  // depend on which line is passed in.
  ScopedFree<TextGalley*> galleys(fpTLGetGalleys(line(3), page->index, &count));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(galleys.get()[0], a);
  EXPECT_EQ(galleys.get()[1], b);
  // On a page index where the story has no galley the result is null and the count is set to 0,
  // not left at its earlier 2.
  EXPECT_EQ(fpTLGetGalleys(first, page->index + 1, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(fpTLStoryHasGalley(first, b), 1);
  fpTLStoryUnlinkGalleys(first);
  EXPECT_EQ(fpTLStoryHasGalley(first, b), 0) << "each galley is a story of its own";
  galleys.reset(fpTLGetGalleys(first, page->index, &count));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(galleys.get()[0], a);
}

TEST_F(GalleyQueriesTest, TheLineAtAPointIsFoundInUnlockedGalleysOnly) {
  // The point is 3 above baseline 80 and so falls in "ab".
  EXPECT_EQ(fpPageFindTextLineAtPoint(page, kInA.x, kInA.y), first);
  EXPECT_EQ(fpPageFindTextLineAtPoint(page, kInB.x, kInB.y), line(3));
  EXPECT_EQ(fpPageFindTextLineAtPoint(page, kNowhere.x, kNowhere.y), nullptr);
  EXPECT_EQ(fpTLStoryHitTest(first, page, kInA.x, kInA.y), 1);
  EXPECT_EQ(fpTLStoryHitTest(first, page, kNowhere.x, kNowhere.y), 0);

  // Locking a galley shows on each of its characters, paragraph end included. Both the story's hit
  // test and the page's search then pass over the galley.
  ASSERT_EQ(fpGalleyLock(a), 0);
  for (VisObj* ch : charsOf(a)) EXPECT_EQ(fpVisIsLocked(ch), 1);
  EXPECT_EQ(fpVisIsLocked(line(2)->nodes[0]), 0) << "the other galley is left alone";
  EXPECT_EQ(fpTLStoryHitTest(first, page, kInA.x, kInA.y), 0);
  EXPECT_EQ(fpPageFindTextLineAtPoint(page, kInA.x, kInA.y), nullptr);
  EXPECT_EQ(fpPageFindTextLineAtPoint(page, kInB.x, kInB.y), line(3));

  ASSERT_EQ(fpGalleyUnlock(a), 0);
  for (VisObj* ch : charsOf(a)) EXPECT_EQ(fpVisIsLocked(ch), 0);
  EXPECT_EQ(fpPageFindTextLineAtPoint(page, kInA.x, kInA.y), first);
}

TEST_F(GalleyQueriesTest, HiddenCharactersAreShownAgain) {
  // Every character is hidden one by one, so the galley call has to reach all lines of a and not
  // just the first.
  for (VisObj* ch : charsOf(a)) fpVisSetHidden(ch, 1);
  ASSERT_EQ(fpGalleyShowChars(a), 0);
  for (VisObj* ch : charsOf(a)) EXPECT_EQ(fpVisIsHidden(ch), 0);
}

TEST_F(GalleyQueriesTest, TheDeleteArrayPutsADeletedGalleysTextBackInPlace) {
  const std::vector<VisObj*> before = nodes();
  const std::vector<VisObj*> chars = charsOf(a);
  int32_t count = 0;
  ScopedFree<VisObj*> vis(fpTLGalleyGetVisArray(a, &count));
  ASSERT_EQ(count, fpGalleyCountChars(a));
  EXPECT_EQ(std::vector<VisObj*>(vis.get(), vis.get() + count), chars);

  // The node in front of the galley's first character has to be read before the deletion, while
  // the display list still links the two.
  VisObj* head = chars[0]->prev;
  // Pairs each character with the node it followed. The first one takes the neighbour passed in,
  // and each later one takes the character before it.
  ScopedFree<VisNodePair> pairs(fpTLGalleyGetDeleteDataArray(a, &count, head));
  ASSERT_EQ(count, static_cast<int32_t>(chars.size()));
  ASSERT_EQ(fpGalleyDelete(a), 0) << trvGetErrorMsg();
  for (VisObj* ch : chars) ASSERT_FALSE(fpPageHasVis(page, ch));
  // The order matters: pair i names chars[i - 1] as its neighbour, and that node is back in the
  // list only once the turn before has inserted it.
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_EQ(pairs.get()[i].node, chars[i]);
    EXPECT_EQ(pairs.get()[i].nodeBefore, i == 0 ? head : chars[i - 1]);
    fpPageInsertVisAfter(page, pairs.get()[i].nodeBefore, pairs.get()[i].node);
  }
  // Comparing the whole page's list also shows that the characters of b kept their places around
  // the restored ones.
  EXPECT_EQ(nodes(), before);

  EXPECT_EQ(fpTLGalleyGetVisArray(nullptr, &count), nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(GalleyQueriesTest, AGalleyIsLinkedIntoAStoryAndOutAgainAtAPoint) {
  // Makes a and b separate stories first, so that the click has a galley to link in. Were they
  // still linked, the same call would take b out.
  fpTLStoryUnlinkGalleys(first);
  ASSERT_EQ(line(2), nullptr);
  TLine* bFirst = b->firstLine;
  // Kept as a number, not a yes or no: the test expects the same value after a miss and a larger
  // one after a link.
  const int32_t modified = fpPageIsModified(page);
  EXPECT_EQ(fpTLStoryLinkGalleyAt(first, page, kNowhere.x, kNowhere.y), nullptr);
  EXPECT_EQ(fpPageIsModified(page), modified) << "nothing hit, nothing changed";
  // With no story given the call only looks up the line, here "gh", and links nothing.
  EXPECT_EQ(fpTLStoryLinkGalleyAt(nullptr, page, kInB.x, kInB.y), b->firstLine->next) << "without a story: the line";

  EXPECT_EQ(fpTLStoryLinkGalleyAt(first, page, kInB.x, kInB.y), first);
  EXPECT_GT(fpPageIsModified(page), modified);
  EXPECT_EQ(line(2), bFirst) << "b's lines follow a's";
  EXPECT_EQ(fpTLStoryHasGalley(first, b), 1);

  // The same call works as a switch: it links the galley under the point when the story lacks it
  // and unlinks it when the story has it. Both times it returns the story's first line.
  EXPECT_EQ(fpTLStoryLinkGalleyAt(first, page, kInB.x, kInB.y), first) << "a second click takes it out again";
  EXPECT_EQ(fpTLStoryHasGalley(first, b), 0);
  EXPECT_EQ(bFirst->prev, nullptr);
  EXPECT_EQ(line(2), nullptr);
}

TEST_F(GalleyQueriesTest, OnlyTheFirstLineOfAOneLineStoryStandsAlone) {
  // The frame is 11 high, from 100 down to 89. At size 10 that leaves room for one line, which the
  // stand-alone mark requires.
  const FPRect rect = {100, 100, 89, 190};
  TLine* frame = fpTLNewTextFrame(page, &rect, fpVisText(textNodes()[0])->font, 10, nullptr);
  ASSERT_NE(frame, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(frame->next, nullptr);
  // Both marks are set wrongly beforehand, so the pass over the page must clear them as well as
  // set the right one. Neither line qualifies: one has a next line, the other lines on both sides.
  first->standAlone = b->firstLine->standAlone = 1;
  fpPageMarkStandAloneLines(page);
  EXPECT_EQ(frame->standAlone, 1);
  EXPECT_EQ(first->standAlone, 0);
  EXPECT_EQ(b->firstLine->standAlone, 0);

  fpTLStoryUnlinkGalleys(first);
  fpTLStoryMarkStandAlone(first);
  EXPECT_EQ(first->standAlone, 0) << "it still has a next line";
  TLine* second = first->next;
  // The chain is cut by hand on both sides, which leaves "ab" as a story of one line.
  first->next = nullptr;
  second->prev = nullptr;
  fpTLStoryMarkStandAlone(first);
  EXPECT_EQ(first->standAlone, 1);
}

TEST_F(GalleyQueriesTest, ATurnedGalleysBoxAndWidthAreTakenAlongItsAngle) {
  // A box 100 wide and 20 high, turned about its own lower left corner. Its upright bounding box
  // would be about 96.6 wide (86.6 + 10), so a width of 100 can only be measured along the angle.
  const FPRect level = {20, 0, 0, 100};
  fpQuadFromRect(&a->node.obj.quad, &level);
  fpQuadRotate(&a->node.obj.quad, 30, 0, 0);
  a->angle = 30;
  FPRect box;
  fpGalleyGetUnrotatedBox(&box, a);
  EXPECT_NEAR(box.left, 0, 0.01);
  EXPECT_NEAR(box.right, 100, 0.01);
  EXPECT_NEAR(box.bottom, 0, 0.01);
  EXPECT_NEAR(box.top, 20, 0.01);
  EXPECT_NEAR(fpGalleyGetWidth(a), 100, 0.01);
}

struct OversetCase {
  const char* content;
  int hiddenLine;  // -1: none
};

class SavedOversetTest : public LayoutTest, public ::testing::WithParamInterface<OversetCase> {};

TEST_P(SavedOversetTest, TextSavedInvisibleAtTheGalleysEndIsOversetAgain) {
  TLine* first = linesOf(GetParam().content);
  ASSERT_NE(first, nullptr);
  std::vector<int> modes;
  // The modes are noted before the galley is made, because making it may rewrite them. The low
  // four bits hold the mode.
  for (TLine* l = first; l; l = l->next) modes.push_back(fpVisText(l->nodes[0])->renderMode & 0x0F);
  // The galley reaches down to 40 and the lowest baseline is 52, so every line fits. Whatever
  // becomes overset does so because of its text mode, not its place.
  const FPRect rect = {95, 5, 40, 195};
  ASSERT_EQ(fpGalleyCreate(first, &rect), 0) << trvGetErrorMsg();
  int n = 0;
  for (TLine* l = first; l; l = l->next, ++n) {
    const bool hidden = n >= GetParam().hiddenLine && GetParam().hiddenLine >= 0;
    // A line's invisibility is kept apart from the low mode bits: an overset line reports
    // invisible while its characters already hold mode 0.
    EXPECT_EQ(fpTLLineIsInvisible(l) != 0, hidden) << "line " << n;
    for (int32_t i = 0; i < l->count; ++i)
      EXPECT_EQ(fpVisText(l->nodes[i])->renderMode & 0x0F, hidden ? 0 : modes[static_cast<std::size_t>(n)])
          << (hidden ? "drawn again once shown" : "drawn as read");
  }
  EXPECT_EQ(fpGalleyIsOverset(first->galley), GetParam().hiddenLine >= 0 ? 1 : 0);
}

// A text mode lasts until the next Tr, so in the first content "3 Tr" covers "ef" as well as "cd".
// In the second only the top line is invisible and drawn text follows it, so it keeps mode 3 and
// nothing is overset.
INSTANTIATE_TEST_SUITE_P(
    Runs, SavedOversetTest,
    ::testing::Values(OversetCase{"BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td 3 Tr (cd) Tj 0 -14 Td (ef) Tj ET\n", 1},
                      OversetCase{"BT /F1 12 Tf 10 80 Td 3 Tr (ab) Tj 0 Tr 0 -14 Td (cd) Tj 0 -14 Td (ef) Tj ET\n", -1},
                      // Every line invisible: a scan's recognised text, hidden as the file has it.
                      OversetCase{"BT /F1 12 Tf 10 80 Td 3 Tr (ab) Tj 0 -14 Td (cd) Tj 0 -14 Td (ef) Tj ET\n", -1}));

}  // namespace
}  // namespace folvo::test
