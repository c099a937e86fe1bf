// The selection tool on the corpus's two-column paper: a click on a
// column's text picks its text block whole, shown in the tracker; a drag
// moves the block with its text as one "Move" step, which one undo takes
// back. On the page as read, whose text is not laid out as blocks, a
// click, a band or Select All picks the blocks' characters and lays
// nothing out; Delete takes those characters out of the saved page, and a
// drag lays the page out and moves the blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "doc/write/save.h"
#include "edit/layout/galleys.h"
#include "edit/query/select_query.h"
#include "export/begin/begin_edit.h"
#include "support/shell.h"
#include "support/text_oracle.h"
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
  // The words of page 1 saved now, by pdftotext.
  std::vector<std::string> SavedWords(const char* name) {
    std::vector<std::string> words;
    if (int rc = fpDocSave((dir / name).c_str(), doc->GetFPDoc(), 0, 0, 0)) {
      ADD_FAILURE() << "save: " << rc;
      return words;
    }
    const auto pages = folvo::test::pdftotextWords(dir / name, 1, 1);
    if (pages && !pages->empty())
      for (const auto& word : (*pages)[0]) words.push_back(word.text);
    return words;
  }
};

// From the right margin, a band over the top of the right column.
constexpr FPPoint kRightMargin = {560, kProinY + 20};
constexpr FPPoint kInRightColumnTop = {450, kProinY - 20};

bool holds(const std::vector<std::string>& words, const std::string& word) {
  return std::ranges::find(words, word) != words.end();
}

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

// On the page as read, a band over part of the right column and Select
// All each pick the characters of the blocks they meet, the page's content
// left as it was and nothing recorded; Delete then takes exactly those
// characters out: the right column's words, or every word of the page.
TEST_F(SelectTextBlocksTest, OnAPageNotLaidOutABandAndSelectAllPickTheBlocksTheyMeet) {
  if (!folvo::test::programAvailable("pdftotext")) GTEST_SKIP() << "no pdftotext";
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeSelection));
  const std::vector<std::string> before = SavedWords("before.pdf");
  ASSERT_TRUE(holds(before, "Proin") && holds(before, "Abstract") && holds(before, "Two-Column"));
  struct Case {
    const char* name;
    bool band;
    std::vector<std::string> gone, kept;
  };
  const Case cases[] = {
      {"a band", true, {"Proin", "pellentesque", "feugiat", "Quisque", "Fusce"}, {"Abstract", "Lorem", "Two-Column"}},
      {"Select All", false, {"Proin", "Abstract", "Lorem", "Two-Column", "January", "Vivamus"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.band) {
      Drag(kRightMargin, kInRightColumnTop);
    } else {
      ASSERT_EQ(tools.GetSelectTool()->SelectAll(), 0);
    }
    EXPECT_EQ(host.page->galleys, nullptr) << "picking leaves the page's content as it was";
    EXPECT_EQ(UndoDepth(), 0);
    EXPECT_GT(fpSelectCount(host.select), 100) << "the blocks' characters";
    FPRect picked;
    ASSERT_TRUE(tools.GetSelectTool()->SelectionBox(&picked));
    EXPECT_GT(picked.top - picked.bottom, 300) << "the tracker spans whole blocks, not the band";
    EXPECT_EQ(picked.left > kProinX - 10, c.band) << "the left column picked only by Select All";
    ASSERT_EQ(tools.GetSelectTool()->Delete(), 0);
    const std::vector<std::string> after = SavedWords(c.band ? "band.pdf" : "all.pdf");
    for (const std::string& word : c.gone) EXPECT_FALSE(holds(after, word)) << word << " deleted";
    for (const std::string& word : c.kept) EXPECT_TRUE(holds(after, word)) << word << " kept";
    if (!c.band) {
      EXPECT_TRUE(after.empty()) << after.size() << " words left, the first " << after.front();
    }
    UndoSteps(1);
    EXPECT_EQ(SavedWords("undone.pdf"), before) << "the deletion undone";
  }
}

// A drag of what a band picked lays the page out: the band's blocks are
// then the selection, as the band picks them on a page laid out, and move.
TEST_F(SelectTextBlocksTest, OnAPageNotLaidOutADragOfABandsPickMovesItsBlocks) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeSelection));
  Drag(kRightMargin, kInRightColumnTop);
  FPRect picked;
  ASSERT_TRUE(tools.GetSelectTool()->SelectionBox(&picked));
  const FPPoint inProin = {kProinX + 6, kProinY};
  Drag(inProin, {inProin.x - 20, inProin.y - 30});
  EXPECT_STREQ(fpSelectUndoGetLabel(host.select), "Move");
  ASSERT_NE(host.page->galleys, nullptr) << "the drag laid the page's text out";
  TLine* line = fpPageFindTextLineAtPoint(host.page, inProin.x - 20, inProin.y - 30);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->galley, nullptr);
  EXPECT_EQ(fpSelectCount(host.select), 1);
  EXPECT_TRUE(fpSelectContainsNode(host.select, &line->galley->node.obj)) << "the block in place of its characters";
  EXPECT_NEAR(line->galley->node.obj.bbox.top, picked.top - 30, 3) << "the block moved with its lines";
  EXPECT_NEAR(line->galley->node.obj.bbox.left, picked.left - 20, 3);
}

}  // namespace
