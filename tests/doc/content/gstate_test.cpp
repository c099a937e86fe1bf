/*
 * Covers the graphics state from the bare record up to its use by content: defaults and accessors,
 * rectangle arrays, the save stack, and the stack of ExtGState dictionaries. Content run on a page
 * changes its current state, q and Q save and restore it, and each painted node keeps a snapshot
 * of the ExtGState stack. That stack is kept short by comparing the merged entries of its levels,
 * so several tests apply dictionaries that repeat or cancel earlier ones. State carries over
 * between runs within a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "content_test_support.h"
#include "core/base/alloc.h"
#include "core/objects/array.h"
#include "core/objects/object_access.h"
#include "doc/colour/colour_space.h"
#include "doc/content/extgstate.h"
#include "doc/content/gstate_ops.h"
#include "doc/page/page_list.h"
#include "doc/page/page_resources.h"
#include "doc/page/rect_array.h"

namespace folvo::test {
namespace {

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A matrix of six zeros stands for none given and becomes the identity.
TEST(GStateRecordTest, InitTakesTheMatrixUnlessItIsAllZero) {
  GState* gs = fpvGStateCreate();
  ASSERT_NE(gs, nullptr);
  FPMatrix zero = {0, 0, 0, 0, 0, 0};
  fpvGStateInit(gs, &zero);
  EXPECT_EQ(gs->ctm.a, 1);
  EXPECT_EQ(gs->ctm.d, 1);
  EXPECT_EQ(gs->ctm.e, 0);
  // One nonzero entry is enough for the matrix to be taken as it is, even though it flattens
  // everything to a point.
  FPMatrix shift = {0, 0, 0, 0, 5, 0};
  fpvGStateInit(gs, &shift);
  EXPECT_EQ(gs->ctm.a, 0);
  EXPECT_EQ(gs->ctm.e, 5);
  fpvGStateReset(gs);
  EXPECT_EQ(gs->ctm.a, 1);
  EXPECT_EQ(gs->extGTop, -1);
  EXPECT_EQ(gs->fill.space, kSpaceDeviceGray);
  EXPECT_EQ(gs->fill.count, 1);
  EXPECT_EQ(gs->stroke.space, kSpaceDeviceGray);
  EXPECT_EQ(gs->lineWidth, 1);
  EXPECT_EQ(gs->horizScale, 100);
  EXPECT_EQ(gs->textMatrix.a, 1);
  // Reset makes the page and text matrices identities but leaves this one zero.
  EXPECT_EQ(gs->renderMatrix.a, 0);
  fpvGStateFree(gs);
  // Null is accepted and does nothing.
  fpvGStateReset(nullptr);
}

TEST(GStateRecordTest, ColoursAndWidthGoInAndOut) {
  // Nothing is initialised here, so the reset has to come before any other use.
  GState gs;
  fpvGStateReset(&gs);
  FPColour red = {};
  red.space = kSpaceDeviceRGB;
  red.count = 3;
  red.comps[0] = 1;
  EXPECT_EQ(fpvGStateSetFillColour(&gs, &red), &gs);
  FPColour out = {};
  fpvGStateGetFillColour(&gs, &out);
  EXPECT_EQ(out.space, kSpaceDeviceRGB);
  EXPECT_EQ(out.comps[0], 1);
  fpvGStateSetStrokeColour(&gs, &red);
  fpvGStateGetStrokeColour(&gs, &out);
  EXPECT_EQ(out.count, 3);
  EXPECT_EQ(fpvGStateSetLineWidth(&gs, 2.5f), &gs);
  EXPECT_EQ(fpvGStateGetLineWidth(&gs), 2.5f);
  EXPECT_EQ(fpvGStateGetLineWidth(nullptr), 0);
  EXPECT_EQ(fpvGStateSetFillColour(nullptr, &red), nullptr);

  // The default gray goes in only when the stroke colour is empty; the red set below must survive
  // the same call.
  gs.stroke = {};
  fpvGStateDefaultStroke(&gs);
  EXPECT_EQ(gs.stroke.space, kSpaceDeviceGray);
  EXPECT_EQ(gs.stroke.count, 1);
  gs.stroke = red;
  fpvGStateDefaultStroke(&gs);
  EXPECT_EQ(gs.stroke.space, kSpaceDeviceRGB);
}

class RectArrayTest : public InterpTest {};

// The array runs left, bottom, right, top, while FPRect begins with the top, so each side is
// checked by name with a different value.
TEST_F(RectArrayTest, ReadsAndWritesLeftBottomRightTop) {
  ASSERT_EQ(run("[10 20 30.5 40]"), 0);
  FPObj array = *fpOpStackPop(doc);
  FPRect rect;
  ASSERT_EQ(fpRectFromArrayObj(&rect, &array), 0);
  EXPECT_EQ(rect.top, 40);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.bottom, 20);
  EXPECT_EQ(rect.right, 30.5f);
  rect.right = 31;
  ASSERT_EQ(fpRectToArray(&rect, array.v.array), 0);
  EXPECT_EQ(text(&array), "[ 10.000000 20.000000 31.000000 40.000000]");
}

TEST_F(RectArrayTest, WrongShapesFail) {
  ASSERT_EQ(run("[1 2 3] [1 (x) 3 4] 7"), 0);
  // Operands pop in reverse: the last one written, 7, comes first.
  FPObj number = *fpOpStackPop(doc);
  FPObj mixed = *fpOpStackPop(doc);
  FPObj shortArray = *fpOpStackPop(doc);
  FPRect rect;
  EXPECT_EQ(fpRectFromArrayObj(&rect, &number), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Array required for fpRectFromArrayObj");
  EXPECT_EQ(fpRectFromArray(&rect, shortArray.v.array), kErrSyntax);
  EXPECT_STREQ(trvGetErrorMsg(), "Cannot convert array to rectangle");
  EXPECT_EQ(fpRectToArray(&rect, shortArray.v.array), kErrSyntax);
  // Every side is read even when one fails.
  EXPECT_EQ(fpRectFromArray(&rect, mixed.v.array), kErrTypeCheck);
  EXPECT_EQ(rect.left, 1);
  // The string in second place reads as 0, and the top after it is still read.
  EXPECT_EQ(rect.bottom, 0);
  EXPECT_EQ(rect.top, 4);
}

class GStateStackTest : public ContentTest {
 protected:
  void SetUp() override {
    // C repeats A and B2 repeats B in separate dictionaries, and X holds the entries of A and B
    // together. The folding tests rely on these equalities.
    ContentTest::SetUp();
    loadResources("<< /ExtGState << /A << /CA 0.5 >> /B << /LW 3 >> /C << /CA 0.5 >> /D << /LW 5 >> "
                  "/B2 << /LW 3 >> /X << /CA 0.5 /LW 3 >> >> >>");
  }
  // The name must be one of those loaded above, because the lookup result is used unchecked.
  FPDict* extG(const char* name) { return fpPageLookupResource(page, "ExtGState", name, nullptr)->v.dict; }
};

TEST_F(GStateStackTest, OneHundredTwentyEightSavesAndNoMore) {
  EXPECT_EQ(run(repeat("q ", kGStateStackSize)), 0);
  EXPECT_EQ(page->gstateDepth, kGStateStackSize);
  EXPECT_EQ(nodes().size(), static_cast<size_t>(kGStateStackSize));
  // The save beyond the limit fails and adds no node, so the list still matches the depth.
  EXPECT_EQ(run("q"), kErrStackOverflow);
  EXPECT_STREQ(trvGetErrorMsg(), "GState stack");
  EXPECT_EQ(nodes().size(), static_cast<size_t>(kGStateStackSize));
  EXPECT_EQ(run(repeat("Q ", kGStateStackSize)), 0);
  EXPECT_EQ(page->gstateDepth, 0);
  // Every restore adds a node of its own, giving 128 saves and 128 restores.
  EXPECT_EQ(nodes().size(), static_cast<size_t>(2 * kGStateStackSize));
}

// The saved states take room as deep as the content nests, not the whole
// stack for every page; growing the room keeps every state saved before.
TEST_F(GStateStackTest, SavedStatesTakeRoomAsTheContentNests) {
  EXPECT_EQ(run("q q Q Q"), 0);
  EXPECT_GE(page->gstateCapacity, 2);
  EXPECT_LE(page->gstateCapacity, 8);
  std::string deep;
  // Sets width 1 and saves, then width 2 and saves, up to 40, so that each saved state can be told
  // by its width.
  for (int level = 1; level <= 40; ++level) deep += std::to_string(level) + " w q ";
  EXPECT_EQ(run(deep), 0);
  EXPECT_EQ(page->gstateDepth, 40);
  EXPECT_LT(page->gstateCapacity, kGStateStackSize);
  // Twenty restores from depth 40 bring back saves 40 down to 21; the next twenty end at save 1
  // with width 1.
  EXPECT_EQ(run(repeat("Q ", 20)), 0);
  EXPECT_EQ(page->gstate.lineWidth, 21) << "the state the 21st save kept";
  EXPECT_EQ(run(repeat("Q ", 20)), 0);
  EXPECT_EQ(page->gstate.lineWidth, 1);
}

TEST_F(GStateStackTest, SaveWithoutMemoryFails) {
  // Created before the limit is set, so that the save is what runs out of memory.
  TextFile file(doc, "q");
  trvSetAllocationLimit(0);
  int rc = fpInterpRunStream(page, file.stream());
  trvSetAllocationLimit(-1);
  EXPECT_EQ(rc, kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "GState stack");
  // A failed save leaves neither a raised depth nor a node that no restore would match.
  EXPECT_EQ(page->gstateDepth, 0);
  EXPECT_TRUE(nodes().empty());
}

TEST_F(GStateStackTest, StrayRestoreIsIgnored) {
  EXPECT_EQ(run("Q Q"), 0);
  EXPECT_TRUE(nodes().empty());
  // The first Q undoes the gray; the second finds nothing saved and adds no node.
  EXPECT_EQ(run("q 0.5 g Q Q"), 0);
  EXPECT_EQ(kinds(), (std::vector<int>{kVisGSave, kVisGRestore}));
  EXPECT_EQ(page->gstate.fill.comps[0], 0);
}

TEST_F(GStateStackTest, RestoreBringsBackTheWholeState) {
  // Stroke colour, width, matrix and ExtGState all change inside the save, so a restore that
  // missed one of them would show.
  EXPECT_EQ(run("1 0 0 RG 3 w q 0 1 0 RG 7 w 2 0 0 2 5 5 cm /A gs Q"), 0);
  EXPECT_EQ(page->gstate.stroke.comps[0], 1);
  EXPECT_EQ(page->gstate.lineWidth, 3);
  EXPECT_EQ(page->gstate.ctm.a, 1);
  EXPECT_EQ(page->gstate.extGTop, -1);
}

TEST_F(GStateStackTest, OperatorsNeedAPage) {
  // The interpreter is called directly, because the content must run with no current page while
  // the read mode still says page content.
  doc->currentPage = nullptr;
  TextFile file(doc, "q");
  doc->readMode = kReadPageContent;
  trvClearError();
  EXPECT_EQ(fpInterpRunFile(doc, file.stream()), kErrNotReady);
  EXPECT_STREQ(trvGetErrorMsg(), "No page for content operator 'q'");
}

// The first two paths are painted with only A in force and point at the same snapshot. Applying B
// gives the third its own, holding A and B, so its depth is 1. In both cases extGState is the last
// entry of the snapshot.
TEST_F(GStateStackTest, NodesUnderOneStackShareOneSnapshot) {
  ASSERT_EQ(run("/A gs 0 0 1 1 re f 0 0 2 2 re f /B gs 0 0 3 3 re f"), 0);
  std::vector<VisPath*> list = paths();
  ASSERT_EQ(list.size(), 3u);
  const VisObj& first = list[0]->obj;
  const VisObj& second = list[1]->obj;
  const VisObj& third = list[2]->obj;
  EXPECT_EQ(first.extGDepth, 0);
  EXPECT_EQ(first.extGStack, second.extGStack);
  ASSERT_EQ(third.extGDepth, 1);
  EXPECT_NE(third.extGStack, first.extGStack);
  EXPECT_EQ(third.extGStack[0], first.extGStack[0]);
  EXPECT_EQ(third.extGState, third.extGStack[1]);
  EXPECT_EQ(first.extGState, first.extGStack[0]);
}

// The depth is the index of the last entry, so 0 means one dictionary and -1 none.
TEST_F(GStateStackTest, NoExtGStateMeansDepthMinusOne) {
  ASSERT_EQ(run("0 0 1 1 re f"), 0);
  EXPECT_EQ(nodes()[0]->extGDepth, -1);
  EXPECT_EQ(nodes()[0]->extGStack, nullptr);
}

TEST_F(GStateStackTest, SameExtGStateTwiceChangesNothing) {
  ASSERT_EQ(run("/A gs"), 0);
  FPDict* merged = page->gstate.extGMerged;
  ASSERT_EQ(run("/A gs /C gs"), 0);  // C holds nothing new
  EXPECT_EQ(page->gstate.extGMerged, merged);
  EXPECT_EQ(page->gstate.extGTop, 0);
}

// A sets CA and B sets LW, so neither replaces the other and both levels are needed.
TEST_F(GStateStackTest, ExtGStateStackGrowsAndFolds) {
  ASSERT_EQ(run("/A gs /B gs"), 0);
  EXPECT_EQ(page->gstate.extGTop, 1);
  // Applying A again leaves the merged state as it was: nothing changes.
  ASSERT_EQ(run("/A gs"), 0);
  EXPECT_EQ(page->gstate.extGTop, 1);
}

TEST_F(GStateStackTest, StackReturnsToTheLevelThatGivesTheMergedState) {
  ASSERT_EQ(run("/A gs /B gs /D gs"), 0);
  EXPECT_EQ(page->gstate.extGTop, 2);
  // B2 equals B: the merged state is again that of A and B.
  ASSERT_EQ(run("/B2 gs"), 0);
  EXPECT_EQ(page->gstate.extGTop, 1);
  EXPECT_EQ(page->gstate.extGStack[0], extG("A"));
  EXPECT_EQ(page->gstate.extGStack[1], extG("B"));
  // The stack keeps B, but the last applied dictionary is recorded as B2.
  EXPECT_EQ(page->gstate.extGState, extG("B2"));
}

// X followed by D needs two levels, because D changes LW to 5. Once LW is 3 again, the merged
// state is what X gives alone, and one level is enough.
TEST_F(GStateStackTest, StackFoldsToOneDictionaryHoldingTheMergedState) {
  ASSERT_EQ(run("/X gs /D gs"), 0);
  EXPECT_EQ(page->gstate.extGTop, 1);
  ASSERT_EQ(run("/B gs"), 0);  // merged: CA 0.5, LW 3, which X holds alone
  EXPECT_EQ(page->gstate.extGTop, 0);
  EXPECT_EQ(page->gstate.extGStack[0], extG("X"));
  ASSERT_EQ(run("/D gs /X gs"), 0);
  EXPECT_EQ(page->gstate.extGTop, 0);
  EXPECT_EQ(page->gstate.extGStack[0], extG("X"));
}

// If the merged entries of A outlived the Q, the second A would seem to change nothing and the
// stack would stay empty at -1.
TEST_F(GStateStackTest, RestoredStateForgetsTheMergedEntriesOfItsInside) {
  ASSERT_EQ(run("q /A gs Q /A gs"), 0);
  EXPECT_EQ(page->gstate.extGTop, 0);
  ASSERT_EQ(run("0 0 1 1 re f"), 0);
  EXPECT_EQ(paths().back()->obj.extGDepth, 0);
}

// Line parameters and the font an ExtGState carries take effect as their
// operators would, each time the dictionary is applied.
class ExtGStateParamsTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // P holds usable values. Each entry of Bad is unusable in its own way: a negative width, a cap
    // beyond 2, a name as join, a dash array of the wrong length and a font without a Subtype.
    PdfBuilder builder = contentPageBuilder(
        "<< /Font << /H 10 0 R >> /ExtGState << /P << /LW 4 /LC 1 /LJ 2 /D [[2 1] 3] /Font [10 0 R 12] >> "
        "/Bad << /LW -1 /LC 7 /LJ /Round /D [5] /Font [11 0 R 12] >> >> >>");
    builder.object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .object(11, "<< /Type /Font /BaseFont /NoSubtype >>");
    load(builder);
  }
  GState& gs() { return page->gstate; }
};

TEST_F(ExtGStateParamsTest, LineParametersAndFontTakeEffect) {
  ASSERT_EQ(run("/P gs"), 0) << trvGetErrorMsg();
  EXPECT_EQ(gs().lineWidth, 4);
  EXPECT_EQ(gs().lineCap, 1);
  EXPECT_EQ(gs().lineJoin, 2);
  EXPECT_EQ(gs().dashPhase, 3);
  ASSERT_NE(gs().dashArray, nullptr);
  EXPECT_EQ(fpArrayCount(gs().dashArray), 2);
  ASSERT_NE(gs().font, nullptr);
  EXPECT_EQ(gs().fontSize, 12);
  // An operator changes the width; the same dictionary again restores it.
  ASSERT_EQ(run("1 w /P gs"), 0);
  EXPECT_EQ(gs().lineWidth, 4);
}

// The operators set known values first, so a bad entry that got through would show. The dictionary
// as a whole still applies without an error.
TEST_F(ExtGStateParamsTest, UnusableEntriesAreLeftOut) {
  ASSERT_EQ(run("2 w 0 J 1 j /Bad gs"), 0) << trvGetErrorMsg();
  EXPECT_EQ(gs().lineWidth, 2);
  EXPECT_EQ(gs().lineCap, 0);
  EXPECT_EQ(gs().lineJoin, 1);
  EXPECT_EQ(gs().font, nullptr);
}

TEST_F(GStateStackTest, ExtGStateOperandErrors) {
  struct Row {
    const char* content;
    int code;
    const char* message;
  } rows[] = {
      {"5 gs", kErrSyntax, "Extended GState should be a name"},
      {"/Missing gs", kErrSyntax, "Invalid Extended GState ([NULL])"},
      {"gs", kErrStackUnderflow, "Operand stack"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    EXPECT_EQ(run(row.content), row.code);
    EXPECT_STREQ(trvGetErrorMsg(), row.message);
  }
}

// Unparsing leaves A in force but gives up the memory of the old snapshot. The second run applies
// no dictionary, so its node must get a fresh snapshot rather than the remembered pointer.
TEST_F(GStateStackTest, SnapshotOfAnotherPagesChainIsNotShared) {
  ASSERT_EQ(run("/A gs 0 0 1 1 re f"), 0);
  fpPageUnparse(page);  // the chain is rewound: the remembered snapshot is gone
  ASSERT_EQ(run("0 0 1 1 re f"), 0);
  VisObj* node = nodes().back();
  EXPECT_EQ(node->extGDepth, 0);
  EXPECT_TRUE(fpPageOwnsAddress(page, node->extGStack));
}

}  // namespace
}  // namespace folvo::test
