// The selection tool on the corpus's two-column paper: a click on a
// column's text picks its text block whole, shown in the tracker; a drag
// moves the block with its text as one "Move" step, which one undo takes
// back.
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

}  // namespace
