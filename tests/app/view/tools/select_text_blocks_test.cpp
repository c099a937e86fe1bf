// The selection tool on the corpus's two-column paper: a click on a
// column's text picks its text block whole, shown in the tracker; a drag
// moves the block with its text as one "Move" step, which one undo takes
// back. On the page as read, whose text is not laid out as blocks, a
// click picks the block's characters and lays nothing out; the drag lays
// the page out and moves the block.
#include <gtest/gtest.h>

#include "edit/layout/galleys.h"
#include "edit/query/select_query.h"
#include "export/begin/begin_edit.h"
#include "view/tools/select_tool.h"
#include "view/tools/text_view_host.h"

namespace {

using folvo::test::kProinX;
using folvo::test::kProinY;

class SelectTextBlocksTest : public folvo::test::TextToolTest {
 protected:
  void Drag(FPPoint from, FPPoint to) {
    tools.HandleLButtonDown(0, At(from.x, from.y));
    for (int i = 1; i <= 4; ++i)
      tools.HandleMouseMove(0, At(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4), true);
    tools.HandleLButtonUp(0, At(to.x, to.y));
  }
};

TEST_F(SelectTextBlocksTest, AClickPicksTheBlockAndADragMovesItWithItsText) {
  ASSERT_EQ(trvPageBeginTextEdit(host.CurrentLayoutPage()), 0) << "the page's text laid out as blocks";
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeSelection));
  const FPPoint inProin = {kProinX + 6, kProinY};
  ClickAt(inProin.x, inProin.y);
  TLine* line = fpPageFindTextLineAtPoint(host.page, inProin.x, inProin.y);
  ASSERT_NE(line, nullptr) << "the page's text is laid out as blocks";
  TextGalley* block = line->galley;
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(fpSelectCount(host.select), 1);
  EXPECT_TRUE(fpSelectContainsNode(host.select, &block->node.obj)) << "the block, not a character";
  const ObjectTracker* tracker = tools.GetSelectTool()->GetTracker();
  ASSERT_NE(tracker, nullptr) << "the tracker shows the block";

  const FPRect before = block->node.obj.bbox;
  const FPRect charBefore = line->nodes[0]->bbox;
  const int undos = UndoDepth();
  Drag(inProin, {inProin.x + 20, inProin.y - 30});
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Move");
  EXPECT_GT(UndoDepth(), undos);
  EXPECT_NEAR(block->node.obj.bbox.left, before.left + 20, 0.5);
  EXPECT_NEAR(block->node.obj.bbox.top, before.top - 30, 0.5);
  EXPECT_NEAR(line->nodes[0]->bbox.left, charBefore.left + 20, 0.5) << "the text goes with its block";
  EXPECT_NEAR(line->nodes[0]->bbox.bottom, charBefore.bottom - 30, 0.5);
  EXPECT_TRUE(host.modified);

  UndoSteps(1);
  EXPECT_NEAR(block->node.obj.bbox.left, before.left, 0.5);
  EXPECT_NEAR(line->nodes[0]->bbox.left, charBefore.left, 0.5) << "one undo takes the move back";
}

TEST_F(SelectTextBlocksTest, OnAPageNotLaidOutAClickLaysNothingOutAndADragMovesTheBlock) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeSelection));
  const FPPoint inProin = {kProinX + 6, kProinY};
  ClickAt(inProin.x, inProin.y);
  EXPECT_EQ(host.page->galleys, nullptr) << "a click leaves the page's content as it was";
  EXPECT_GT(fpSelectCount(host.select), 10) << "the characters of the column's block, not one line";
  FPRect picked;
  ASSERT_TRUE(tools.GetSelectTool()->SelectionBox(&picked));
  EXPECT_GT(picked.top - picked.bottom, 100) << "the tracker spans the block";
  EXPECT_GT(picked.left, kProinX - 10) << "the left column is no part of it";

  Drag(inProin, {inProin.x + 20, inProin.y - 30});
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Move");
  ASSERT_NE(host.page->galleys, nullptr) << "the drag laid the page's text out";
  TLine* line = fpPageFindTextLineAtPoint(host.page, inProin.x + 20, inProin.y - 30);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->galley, nullptr);
  EXPECT_EQ(fpSelectCount(host.select), 1);
  EXPECT_TRUE(fpSelectContainsNode(host.select, &line->galley->node.obj)) << "the block in place of its characters";
  EXPECT_NEAR(line->galley->node.obj.bbox.top, picked.top - 30, 3) << "the block moved with its lines";
  EXPECT_TRUE(host.modified);
}

}  // namespace
