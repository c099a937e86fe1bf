/*
 * Checks the operations that link, move and unlink nodes in a page's doubly linked list of visual
 * nodes. A case builds a small page, edits the list, then compares the forward order, often the
 * backward order, and the page's tail with what the edit must leave. The list head is a node
 * embedded in the page: it is the anchor for inserting at the front, and the tail points to it
 * once the list is empty. Other cases cover clip parents, the modified count, sequence numbers,
 * boxes and null arguments.
 */
#include "doc/content/vis_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "doc/page/page_list.h"
#include "vis_test_support.h"

namespace {

using folvo::test::ListPage;
using Nodes = std::vector<VisObj*>;

TEST(VisList, InsertingAfterTheTailMovesTheTail) {
  ListPage page;
  VisObj* a = page.make(kVisGSave);
  EXPECT_EQ(fpPageInsertVisAfter(page.get(), &page.get()->listHead, a), a);
  EXPECT_EQ(page.get()->tail, a);
  VisObj* b = page.make(kVisGRestore);
  fpPageInsertVisAfter(page.get(), a, b);
  EXPECT_EQ(page.get()->tail, b);
  // c goes between a and b, so the tail has to stay on b. An insert that moved the tail to
  // whatever it had just linked would fail here.
  VisObj* c = page.make(kVisText);
  fpPageInsertVisAfter(page.get(), a, c);
  EXPECT_EQ(page.nodes(), (Nodes{a, c, b}));
  EXPECT_EQ(page.nodesBackwards(), page.nodes());
  EXPECT_EQ(page.get()->tail, b);
}

// A null node cuts the anchor's forward link, while the tail still names b although b can no
// longer be reached from a. A null anchor is the mirror case: loose has its prev cleared and is
// returned without joining the list.
TEST(VisList, InsertingNothingClearsTheAnchorsLinkOnly) {
  ListPage page;
  VisObj* a = page.add(kVisGSave);
  VisObj* b = page.add(kVisGRestore);
  EXPECT_EQ(fpPageInsertVisAfter(page.get(), a, nullptr), nullptr);
  EXPECT_EQ(a->next, nullptr);
  EXPECT_EQ(page.get()->tail, b);
  VisObj* loose = page.make(kVisText);
  loose->prev = a;
  EXPECT_EQ(fpPageInsertVisAfter(page.get(), nullptr, loose), loose);
  EXPECT_EQ(loose->prev, nullptr);
}

TEST(VisList, InsertBeforeUsesThePredecessorWithoutAnAnchor) {
  ListPage page;
  VisObj* a = page.add(kVisGSave);
  VisObj* b = page.add(kVisGRestore);
  VisObj* c = page.make(kVisText);
  fpPageInsertVisBefore(page.get(), nullptr, c, b);
  EXPECT_EQ(page.nodes(), (Nodes{a, c, b}));
  VisObj* d = page.make(kVisText);
  // Once an anchor is given it decides the place: d lands after b, and the last argument, a, has
  // no say.
  fpPageInsertVisBefore(page.get(), b, d, a);
  EXPECT_EQ(page.nodes(), (Nodes{a, c, b, d}));
  EXPECT_EQ(page.get()->tail, d);
}

TEST(VisList, RunsAreInsertedAndMovedWithTheirLinks) {
  ListPage page;
  VisObj* a = page.add(kVisGSave);
  VisObj* b = page.add(kVisText);
  VisObj* c = page.add(kVisText);
  VisObj* d = page.add(kVisGRestore);
  // With the list head as target the run c, d moves to the front, and the tail must fall back to
  // b, the node that came before the run.
  fpPageMoveVisRun(page.get(), &page.get()->listHead, c, d);
  EXPECT_EQ(page.nodes(), (Nodes{c, d, a, b}));
  EXPECT_EQ(page.nodesBackwards(), page.nodes());
  EXPECT_EQ(page.get()->tail, b);
  fpPageMoveVisRun(page.get(), b, c, d);
  EXPECT_EQ(page.nodes(), (Nodes{a, b, c, d}));
  EXPECT_EQ(page.get()->tail, d);

  VisObj* x = page.make(kVisText);
  VisObj* y = page.make(kVisText);
  // The test links the pair forwards; the backward walk below then shows that y's prev link is
  // right as well.
  x->next = y;
  fpPageInsertVisRun(page.get(), d, x, y);
  EXPECT_EQ(page.nodes(), (Nodes{a, b, c, d, x, y}));
  EXPECT_EQ(page.nodesBackwards(), page.nodes());
  EXPECT_EQ(page.get()->tail, y);
}

TEST(VisList, UnlinkingTheTailMovesItBack) {
  ListPage page;
  VisObj* a = page.add(kVisGSave);
  VisObj* b = page.add(kVisGRestore);
  fpPageUnlinkVis(page.get(), b);
  EXPECT_EQ(page.get()->tail, a);
  // An emptied list has its own head as tail rather than null, so appending after the tail needs
  // no special case.
  fpPageUnlinkVis(page.get(), a);
  EXPECT_EQ(page.get()->tail, &page.get()->listHead);
  EXPECT_EQ(page.get()->listHead.next, nullptr);
}

TEST(VisList, UnlinkedTextLosesItsLinksWhileOtherNodesKeepThem) {
  ListPage page;
  VisObj* a = page.add(kVisGSave);
  VisObj* text = page.add(kVisText);
  VisObj* path = page.addPath(kPaintFill);
  VisObj* z = page.add(kVisGRestore);
  fpPageUnlinkVis(page.get(), text);
  EXPECT_EQ(text->next, nullptr);
  EXPECT_EQ(text->prev, nullptr);
  // A path still names its old neighbours after the unlink, so a non-null next or prev does not
  // prove that a node is on the page.
  fpPageUnlinkVis(page.get(), path);
  EXPECT_EQ(path->next, z);
  EXPECT_EQ(path->prev, a);
  EXPECT_EQ(page.nodes(), (Nodes{a, z}));
  EXPECT_EQ(page.nodesBackwards(), page.nodes());
}

// q W n [q W n a Q] b Q c: removing the outer clip hands its own members to
// its parent; members of the nested group keep theirs; c is outside.
TEST(VisList, RemovingAClipPathReparentsItsGroupOnly) {
  ListPage page;
  VisObj* outerParent = page.make(kVisPath);
  page.add(kVisGSave);
  VisObj* clip = page.addPath(kPaintClip);
  clip->clipParent = outerParent;
  page.add(kVisGSave);
  VisObj* inner = page.addPath(kPaintEOClip);
  inner->clipParent = clip;
  VisObj* a = page.addPath(kPaintFill);
  a->clipParent = inner;
  page.add(kVisGRestore);
  VisObj* b = page.add(kVisText);
  b->clipParent = clip;
  page.add(kVisGRestore);
  VisObj* c = page.add(kVisText);
  // c names clip although it lies past the closing Q. This tells a walk that stops at the end of
  // the group from one that rewrites every node naming clip.
  c->clipParent = clip;

  fpPageUnlinkVis(page.get(), clip);
  EXPECT_EQ(b->clipParent, outerParent);
  EXPECT_EQ(a->clipParent, inner);
  EXPECT_EQ(c->clipParent, clip);
  EXPECT_FALSE(fpPageHasVis(page.get(), clip));
}

// Without a Q the group has no end. Unlinking then changes no member, which still names the clip
// that left the list. Deleting must clear the reference, since the clip is going away, and it
// marks the page modified.
TEST(VisList, AClipGroupThatNeverClosesIsLeftAloneByUnlinkButNotByDelete) {
  for (bool deleting : {false, true}) {
    SCOPED_TRACE(deleting);
    ListPage page;
    page.add(kVisGSave);
    VisObj* clip = page.addPath(kPaintClip);
    VisObj* member = page.add(kVisText);
    member->clipParent = clip;
    if (deleting) {
      fpPageDeleteVisObject(page.get(), clip);
      EXPECT_EQ(member->clipParent, nullptr);
      EXPECT_EQ(page.get()->modified, 1);
    } else {
      fpPageUnlinkVis(page.get(), clip);
      EXPECT_EQ(member->clipParent, clip);
    }
  }
}

TEST(VisList, UnlinkingARangeKeepsItsEnds) {
  ListPage page;
  VisObj* a = page.add(kVisGSave);
  page.add(kVisText);
  page.add(kVisText);
  VisObj* d = page.add(kVisGRestore);
  fpPageUnlinkVisRange(page.get(), a, d);
  EXPECT_EQ(page.nodes(), (Nodes{a, d}));
  // A null end stretches the range to the end of the list, so d goes too and the tail returns to
  // a.
  fpPageUnlinkVisRange(page.get(), a, nullptr);
  EXPECT_EQ(page.nodes(), (Nodes{a}));
  EXPECT_EQ(page.get()->tail, a);
}

TEST(VisList, FrontAndBackCountAChangeOnlyWhenTheyMove) {
  ListPage page;
  VisObj* a = page.add(kVisText);
  VisObj* b = page.addPath(kPaintFill);
  VisObj* c = page.add(kVisText);
  // a is already first and c already last, so these calls leave modified at 0. The two real moves
  // below add one each: a b c becomes c a b, then c b a.
  fpPageSendVisToBack(page.get(), a);
  fpPageBringVisToFront(page.get(), c);
  EXPECT_EQ(page.get()->modified, 0);
  fpPageSendVisToBack(page.get(), c);
  EXPECT_EQ(page.nodes(), (Nodes{c, a, b}));
  fpPageBringVisToFront(page.get(), a);
  EXPECT_EQ(page.nodes(), (Nodes{c, b, a}));
  EXPECT_EQ(page.nodesBackwards(), page.nodes());
  EXPECT_EQ(page.get()->tail, a);
  EXPECT_EQ(page.get()->modified, 2);
}

TEST(VisList, RenumberingCountsFromTheHead) {
  ListPage page;
  VisObj* a = page.add(kVisText);
  VisObj* b = page.add(kVisText);
  page.get()->listHead.seqNo = 7;
  fpPageRenumberVis(page.get());
  EXPECT_EQ(page.get()->listHead.seqNo, 0);
  EXPECT_EQ(a->seqNo, 1);
  EXPECT_EQ(b->seqNo, 2);
}

// Matching goes by depth: from outer, the inner q raises the level and innerEnd lowers it again,
// so outerEnd is the match. A q with no Q after it gives null.
TEST(VisList, FindGRestoreCountsSaveLevels) {
  ListPage page;
  VisObj* outer = page.add(kVisGSave);
  VisObj* inner = page.add(kVisGSave);
  VisObj* innerEnd = page.add(kVisGRestore);
  page.add(kVisText);
  VisObj* outerEnd = page.add(kVisGRestore);
  VisObj* open = page.add(kVisGSave);
  EXPECT_EQ(fpVisFindGRestore(outer), outerEnd);
  EXPECT_EQ(fpVisFindGRestore(inner), innerEnd);
  EXPECT_EQ(fpVisFindGRestore(open), nullptr);
}

TEST(VisList, FirstAndLastVisualNodesAndTheirBoxes) {
  ListPage page;
  VisObj* save = page.add(kVisGSave);
  VisObj* marked = page.add(kVisBMC);
  VisObj* first = page.addPath(kPaintStroke, 10, 10, 20, 20);
  VisObj* last = page.addPath(kPaintFill, 30, 5, 40, 15);
  page.add(kVisGRestore);
  struct Holder {
    FPPage* page;
    int other;
  } holder{page.get(), 0};
  // These queries receive the address of a record that holds the page pointer, not the page
  // itself.
  EXPECT_TRUE(fpPageIsFirstVisual(&holder, first));
  EXPECT_FALSE(fpPageIsFirstVisual(&holder, marked));
  EXPECT_TRUE(fpPageIsLastVisual(&holder, last));
  FPRect box;
  // A null end takes in the rest of the list. The box is the union of both paths: left min(10, 30)
  // = 10, bottom min(10, 5) = 5, right max(20, 40) = 40, top max(20, 15) = 20.
  fpVisRunBBox(&box, save, nullptr);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.bottom, 5);
  EXPECT_EQ(box.right, 40);
  EXPECT_EQ(box.top, 20);
  // The end node is not part of the run. What precedes first has no visual node in it, so the box
  // comes out all zero.
  fpVisRunBBox(&box, save, first);
  EXPECT_TRUE(box.left == 0 && box.right == 0 && box.top == 0 && box.bottom == 0);
}

TEST(VisList, ReplacingANodeWithARun) {
  ListPage page;
  VisObj* a = page.add(kVisGSave);
  VisObj* b = page.add(kVisText);
  VisObj* x = page.make(kVisText);
  VisObj* y = page.make(kVisText);
  // The run contains the node it replaces, so b must be linked again between x and y instead of
  // being lost. A run of b alone leaves the list as it was.
  VisObj* run[] = {x, b, y};
  fpPageReplaceVisObject(page.get(), b, run, 3);
  EXPECT_EQ(page.nodes(), (Nodes{a, x, b, y}));
  EXPECT_EQ(page.nodesBackwards(), page.nodes());
  EXPECT_EQ(page.get()->tail, y);
  VisObj* alone[] = {b};
  fpPageReplaceVisObject(page.get(), b, alone, 1);
  EXPECT_EQ(page.nodes(), (Nodes{a, x, b, y}));
  EXPECT_TRUE(fpVisInArray(y, run, 3));
  EXPECT_FALSE(fpVisInArray(a, run, 3));
}

TEST(VisList, NullArgumentsDoNothing) {
  ListPage page;
  VisObj* a = page.add(kVisText);
  EXPECT_EQ(fpVisGetNext(nullptr), nullptr);
  EXPECT_EQ(fpVisGetPrev(nullptr), nullptr);
  EXPECT_FALSE(fpPageHasVis(nullptr, a));
  fpPageUnlinkVis(page.get(), nullptr);
  fpPageSendVisToBack(nullptr, a);
  fpPageRenumberVis(nullptr);
  fpPageInsertVisRun(page.get(), nullptr, a, a);
  EXPECT_EQ(page.nodes(), (Nodes{a}));
}

}  // namespace
