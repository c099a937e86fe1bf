/*
 * Checks how nodes of a page list are tied to the clip that encloses them, and how edits to the
 * list keep those ties right. Most tests spell a list as a string of letters, run one call on it,
 * and read the result back as parent indices or as letters again. The clip parents come from a
 * walk along the list, so a test that edits a list and then asks about groups runs the walk again,
 * except where the edit itself has to update the parents. The closing tests run real page content
 * and compare the walk with what parsing produced.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content_test_support.h"
#include "core/base/error_status.h"
#include "doc/page/page_list.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_list.h"
#include "node_builder.h"
#include "support/growth.h"

namespace folvo::test {
namespace {

// A list described by letters: 's' GSave, 'r' GRestore, 'c' a clipping
// path (W n), 'p' a filled path, 't' text. Nodes are named by position.
class ClipList {
 public:
  // Pointers are kept in creation order, and later edits to the page do not reorder them. After a
  // node has moved, nodes[i] still means the i-th letter of the original string, while
  // page.nodes() gives the present order. A letter outside s, r, c and p becomes text.
  explicit ClipList(const std::string& shape) {
    for (char c : shape) {
      switch (c) {
        case 's': nodes.push_back(page.add(kVisGSave)); break;
        case 'r': nodes.push_back(page.add(kVisGRestore)); break;
        case 'c': nodes.push_back(page.path(square(0, 0, 50), kPaintClip)); break;
        case 'p': nodes.push_back(page.path(square(1, 1, 5), kPaintFill)); break;
        default: nodes.push_back(page.text({{0, 0, 1, 0}})); break;
      }
    }
  }

  // Each node's clip parent as the index of that node, -1 for none.
  std::vector<int> parents() const {
    // The result follows the present list order, but the numbers in it are creation indices. The
    // two agree until a test moves, adds or deletes nodes. A parent that is not among the created
    // nodes reads as -1, just like null.
    std::vector<int> out;
    for (VisObj* n : page.nodes()) {
      int index = -1;
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i] == n->clipParent) index = static_cast<int>(i);
      }
      out.push_back(index);
    }
    return out;
  }

  // The shape letters of the list as it now stands.
  std::string shape() const {
    // Whatever is not a save, restore or text is read as a path, so this suits lists built from
    // those four kinds.
    std::string out;
    for (VisObj* n : page.nodes()) {
      if (n->kind == kVisGSave) out += 's';
      else if (n->kind == kVisGRestore) out += 'r';
      else if (n->kind == kVisText) out += 't';
      else out += fpPaintCodeClips(fpVisPath(n)->paintCode) ? 'c' : 'p';
    }
    return out;
  }

  NodePage page;
  std::vector<VisObj*> nodes;
};

// In "scprpr" the clip is node 1, so the fill at 2 and the GRestore at 3 get parent 1. The
// GRestore that ends a level still counts as a member of the clip's group, and the fill at 4 is
// the first node outside it.
TEST(VisClipTest, ParentsFollowTheSaveLevels) {
  struct Row {
    const char* shape;
    std::vector<int> parents;
  } rows[] = {
      {"scprpr", {-1, -1, 1, 1, -1, -1}},
      // nested: the inner group ends at its own GRestore
      {"scpscprprp", {-1, -1, 1, 1, 1, 4, 4, 1, 1, -1}},
      // two clips at one level: the second nests in the first
      {"sccprp", {-1, -1, 1, 2, 2, -1}},
      // a clip whose level never closes holds the rest of the list (the
      // walk starts after a first node that is a clip: it keeps its parent)
      {"cpscp", {0, 0, 0, 0, 3}},
      {"pcsprp", {-1, -1, 1, 1, 1, 1}},
      {"stscttrtrt", {-1, -1, -1, -1, 3, 3, 3, -1, -1, -1}},
  };
  for (const Row& row : rows) {
    ClipList list(row.shape);
    // Filling in node 0 beforehand shows what the walk writes: an expected -1 means the old parent
    // was really cleared, and the leading 0 in the "cpscp" row is this value left alone.
    for (VisObj* n : list.nodes) n->clipParent = list.nodes[0];
    VisObj* last = fpVisSetClipParents(list.nodes[0], nullptr);
    EXPECT_EQ(list.parents(), row.parents) << row.shape;
    EXPECT_EQ(last, list.nodes.back()) << row.shape;
  }
}

// The end node is included and the walk goes no further, even inside an open clip group. Node 3
// would belong to clip 1, yet it keeps the marker 0, as do the nodes after it.
TEST(VisClipTest, WalkStopsAfterItsEnd) {
  ClipList list("scpprpp");
  VisObj* untouched = list.nodes[0];
  for (VisObj* n : list.nodes) n->clipParent = untouched;
  EXPECT_EQ(fpVisSetClipParents(list.nodes[0], list.nodes[2]), list.nodes[2]);
  EXPECT_EQ(list.parents(), (std::vector<int>{-1, -1, 1, 0, 0, 0, 0}));
}

// With a clip as the end node, its whole group is still walked. Here the end is node 2, but the
// returned node is the GRestore at 4, and nodes 3 and 4 get parent 2.
TEST(VisClipTest, EndingAtAClipHandlesItsGroup) {
  ClipList list("pscprpp");
  EXPECT_EQ(fpVisSetClipParents(list.nodes[0], list.nodes[2]), list.nodes[4]);
  EXPECT_EQ(list.parents(), (std::vector<int>{-1, -1, -1, 2, 2, -1, -1}));
}

// The starting clip keeps the parent it had, and its members are set from there. The inner pair at
// 3 and 5 balances itself, so the group runs on to the GRestore at 7.
TEST(VisClipTest, StartingAtAClipWalksItsMembers) {
  ClipList list("scpsprpr");
  list.nodes[1]->clipParent = list.nodes[0];  // as an outer walk left it
  EXPECT_EQ(fpVisSetClipParents(list.nodes[1], nullptr), list.nodes.back());
  EXPECT_EQ(list.parents(), (std::vector<int>{-1, 0, 1, 1, 1, 1, 1, 1}));
}

// Clips set one after another at one level nest as deeply as there are
// clips; the walk must not recurse that deep.
TEST(VisClipTest, DeepNestingIsWalked) {
  // There is no GSave between the clips, so each one is a member of the one before it and the
  // depth equals the count.
  NodePage page;
  std::vector<VisObj*> clips;
  for (int i = 0; i < 20000; ++i) clips.push_back(page.path(square(0, 0, 10), kPaintClip));
  VisObj* last = page.path(square(0, 0, 1), kPaintFill);
  EXPECT_EQ(fpVisSetClipParents(clips[0], nullptr), last);
  EXPECT_EQ(clips[1]->clipParent, clips[0]);
  EXPECT_EQ(clips[19999]->clipParent, clips[19998]);
  EXPECT_EQ(last->clipParent, clips[19999]);
}

// The one walk gives each clipping node the box the walk over its own group
// gives.
TEST(VisClipTest, RunBoxesAreThoseOfEachGroup) {
  for (const char* shape : {"scprpr", "scpscprprp", "sccprp", "cpscp", "pcsprp", "sctscptrprp", "scrp", "ssccpprr"}) {
    ClipList list(shape);
    for (std::size_t i = 0; i < list.nodes.size(); ++i) {
      VisObj* n = list.nodes[i];
      // Node i gets a box from i to i + 10 on both axes, so the union over nodes a to b runs from
      // a to b + 10. A group that starts or ends one node off therefore gives a different box.
      n->bbox = {float(i + 10), float(i), float(i), float(i + 10)};
    }
    std::vector<ClipRunBox> boxes = fpVisClipRunBoxes(list.nodes[0]);
    std::size_t at = 0;
    for (VisObj* n : list.nodes) {
      if (!fpVisIsClipping(n)) continue;
      // Stops before reading past the end when there are fewer boxes than clipping nodes; the
      // comparison after the loop catches a surplus.
      ASSERT_LT(at, boxes.size()) << shape;
      EXPECT_EQ(boxes[at].clip, n) << shape;
      FPRect expected;
      fpVisRunBBox(&expected, n->next, fpVisClipGroupEnd(n));
      const FPRect& got = boxes[at].run;
      EXPECT_TRUE(got.top == expected.top && got.left == expected.left && got.bottom == expected.bottom &&
                  got.right == expected.right)
          << shape << " clip " << at;
      ++at;
    }
    EXPECT_EQ(at, boxes.size()) << shape;
  }
}

// Clips nested n deep, each in its own save level: setting their parents and
// boxing their groups each walk the list once.
TEST(VisClipTest, NestedGroupsCostTheirLength) {
  // The saves and clips alternate, so the text sits in the innermost group and the restores then
  // close the levels from the inside out.
  expectLinearGrowth(500, [](int count) {
    NodePage page;
    std::vector<VisObj*> clips;
    for (int i = 0; i < count; ++i) {
      page.add(kVisGSave);
      clips.push_back(page.path(square(0, 0, 10), kPaintClip));
    }
    VisObj* text = page.text({{0, 0, 1, 0}});
    for (int i = 0; i < count; ++i) page.add(kVisGRestore);
    VisObj* first = page.get()->listHead.next;
    fpVisSetClipParents(first, nullptr);
    EXPECT_EQ(text->clipParent, clips.back());
    EXPECT_EQ(fpVisClipRunBoxes(first).size(), clips.size());
  });
}

TEST(VisClipTest, NullStartReturnsNull) { EXPECT_EQ(fpVisSetClipParents(nullptr, nullptr), nullptr); }

// "scprp" becomes "sprpp": the clip leaves its place after the GSave and lands just behind the
// GRestore that closed its level, where it is an ordinary stroked path.
TEST(VisClipTest, OutliningAClipMovesItOutOfItsLevel) {
  ClipList list("scprp");
  VisObj* clip = list.nodes[1];
  // A non-zero width set first makes the later check for 0 mean that the call reset it.
  fpVisPath(clip)->lineWidth = 3;
  fpPathUnclip(clip, list.page.get());
  EXPECT_EQ(list.shape(), "sprpp");
  EXPECT_EQ(list.page.nodes()[3], clip);
  const VisPath* path = fpVisPath(clip);
  EXPECT_EQ(path->paintCode, kPaintStroke);
  EXPECT_EQ(path->lineWidth, 0);
  EXPECT_EQ(path->stroke.space, kSpaceDeviceRGB);
  EXPECT_EQ(path->stroke.count, 3);
  EXPECT_EQ(path->stroke.comps[0] + path->stroke.comps[1] + path->stroke.comps[2], 0);
  // With the clip gone the members belong to no group.
  fpVisSetClipParents(list.page.nodes()[0], nullptr);
  EXPECT_EQ(list.nodes[2]->clipParent, nullptr);
}

// No GRestore follows the clip, so there is nothing to move it behind. It stays second in the list
// and the tail is unchanged.
TEST(VisClipTest, OutliningWithoutAClosingLevelOnlyRestyles) {
  ClipList list("pcp");
  fpPathUnclip(list.nodes[1], list.page.get());
  EXPECT_EQ(list.shape(), "ppp");
  EXPECT_EQ(list.page.nodes()[1], list.nodes[1]);
  EXPECT_EQ(list.page.get()->tail, list.nodes[2]);
}

// Node 5 belongs to the inner clip 4, which is itself inside clip 1. The walk is not repeated
// after the deletion, so the deletion itself has to pass node 5 on to clip 1.
TEST(VisClipTest, DeletingAClipHandsItsMembersToItsParent) {
  ClipList list("scpscprpr");
  fpVisSetClipParents(list.nodes[0], nullptr);
  fpPageDeleteVisObject(list.page.get(), list.nodes[4]);
  EXPECT_EQ(list.nodes[5]->clipParent, list.nodes[1]);
}

TEST(VisClipTest, ClippingNodesWrapsThemInANewGroup) {
  ClipList list("ptpc");
  // The last entry becomes the clip and the ones before it become its members in array order, not
  // page order: node 2 comes before node 0 in the result.
  VisObj* chosen[3] = {list.nodes[2], list.nodes[0], list.nodes[3]};
  ASSERT_EQ(fpPageMakeClipGroup(list.page.get(), chosen, 3), 0);
  EXPECT_EQ(list.shape(), "tscppr");
  std::vector<VisObj*> now = list.page.nodes();
  EXPECT_EQ(now[2], list.nodes[3]);
  EXPECT_EQ(fpVisPath(list.nodes[3])->paintCode, kPaintEOClip);
  EXPECT_EQ(now[3], list.nodes[2]);
  EXPECT_EQ(now[4], list.nodes[0]);
  EXPECT_EQ(list.page.get()->tail, now[5]);
  EXPECT_EQ(list.page.nodesBackwards(), now);
  fpVisSetClipParents(now[0], nullptr);
  EXPECT_EQ(list.nodes[2]->clipParent, list.nodes[3]);
  EXPECT_EQ(list.nodes[0]->clipParent, list.nodes[3]);
  EXPECT_EQ(now[5]->clipParent, list.nodes[3]);
}

// An empty choice is refused, and so is one whose last entry is text, although a path is also
// among the chosen. The unchanged shape shows that no GSave or GRestore was added before the
// refusal.
TEST(VisClipTest, ClippingNeedsAPath) {
  ClipList list("pt");
  EXPECT_EQ(fpPageMakeClipGroup(list.page.get(), list.nodes.data(), 0), kErrInvalidArgument);
  VisObj* chosen[2] = {list.nodes[0], list.nodes[1]};
  EXPECT_EQ(fpPageMakeClipGroup(list.page.get(), chosen, 2), kErrInvalidArgument);
  EXPECT_EQ(list.shape(), "pt");
}

// Gradient paints clip and also count as masks, but are not clip-only. A plain fill becomes a mask
// once restripe is set, and text clips in render mode 7 but not in mode 3.
TEST(VisClipTest, ClipQuestions) {
  NodePage page;
  struct Row {
    int code;
    int clipPath, clipOnly, mask;
  } rows[] = {
      {kPaintFill, 0, 0, 0}, {kPaintClip, 1, 1, 0}, {kPaintEOClip, 1, 1, 0},
      {kPaintGradientFillStroke, 1, 0, 1}, {kPaintGradientEOFill, 1, 0, 1}, {kPaintShading, 0, 0, 0},
  };
  for (const Row& row : rows) {
    VisObj* path = page.path(square(0, 0, 1), row.code);
    EXPECT_EQ(fpVisIsClipPath(path), row.clipPath) << row.code;
    EXPECT_EQ(fpVisIsClipping(path), row.clipPath) << row.code;
    EXPECT_EQ(fpVisIsClipOnly(path), row.clipOnly) << row.code;
    EXPECT_EQ(fpVisIsClippingMask(path), row.mask) << row.code;
  }
  VisObj* restriped = page.path(square(0, 0, 1), kPaintFill);
  fpVisPath(restriped)->restripe = 1;
  EXPECT_EQ(fpVisIsClippingMask(restriped), 1);
  EXPECT_EQ(fpVisIsClipping(page.text({{0, 0, 1, 0}}, kIdentity, 7)), 1);
  EXPECT_EQ(fpVisIsClipping(page.text({{0, 0, 1, 0}}, kIdentity, 3)), 0);
  EXPECT_EQ(fpVisIsClipping(nullptr), 0);
}

// The parser's own clip parents are what the walk rebuilds.
class ParsedClipTest : public ContentTest {};

TEST_F(ParsedClipTest, WalkAgreesWithTheParser) {
  loadResources("<< >>");
  ASSERT_EQ(run("q 0 0 50 50 re W n 1 1 5 5 re f q 2 2 9 9 re W n 3 3 1 1 re f Q 6 6 1 1 re f Q 9 9 1 1 re f"), 0);
  std::vector<VisObj*> list = nodes();
  std::map<VisObj*, VisObj*> parsed;
  for (VisObj* n : list) {
    // Parents are remembered for paths alone but cleared on every node, so the comparison can
    // succeed only through what the walk writes.
    if (n->kind == kVisPath) parsed[n] = n->clipParent;
    n->clipParent = nullptr;
  }
  fpVisSetClipParents(list[0], nullptr);
  for (const auto& [node, parent] : parsed) EXPECT_EQ(node->clipParent, parent);
}

TEST_F(ParsedClipTest, TextAfterTheRestoreLeavesTheGroup) {
  loadResources("<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
  ASSERT_EQ(run("q 0 0 50 50 re W n BT /F1 12 Tf 10 10 Td (in) Tj ET Q BT /F1 12 Tf 10 30 Td (out) Tj ET"), 0)
      << trvGetErrorMsg();
  std::vector<VisObj*> texts;
  VisObj* clip = nullptr;
  for (VisObj* n : nodes()) {
    if (n->kind == kVisText) texts.push_back(n);
    if (n->kind == kVisPath && fpVisIsClipPath(n)) clip = n;
    n->clipParent = nullptr;
  }
  ASSERT_EQ(texts.size(), 2u);
  ASSERT_NE(clip, nullptr);
  fpVisSetClipParents(nodes()[0], nullptr);
  EXPECT_EQ(texts[0]->clipParent, clip);
  EXPECT_EQ(texts[1]->clipParent, nullptr);
}

}  // namespace
}  // namespace folvo::test
