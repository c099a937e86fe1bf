// The editing layer's part of beginning an edit: a blank at a line's end
// in the look of the text before it, a story handed over bottom to top put
// in reading order, and the check made when the text tool leaves a story.
#include <gtest/gtest.h>

#include "core/base/error_status.h"
#include "doc/model/document_styles.h"
#include "doc/page/page_state.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/para_style.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

// Lines are prepared for editing and the result is read back from the line chain. Appending a
// blank is tried on a line with text and on an empty one, which have different sources for the
// font. Normalising is tried on a story that runs up the page and on one already in order; it
// relinks the same line objects, so pointers taken earlier stay usable but may stand elsewhere in
// the chain. The closing check depends on paragraph ends having been set.
class StoryBeginTest : public LayoutTest {};

TEST_F(StoryBeginTest, ABlankAtTheEndTakesTheLookOfTheLastCharacter) {
  TLine* line = lineOf("BT /F1 12 Tf 1 0 0 1 0 0 rg 10 80 Td (ab) Tj ET\n");
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(fpTLAppendSpace(line), 0) << trvGetErrorMsg();
  ASSERT_EQ(line->count, 3);
  EXPECT_EQ(fpTLGetCharCodeAtPos(line, 2), 32) << "Helvetica shows a space through its space code";
  // The blank is node 2, right behind the b at node 1, and the two are compared property by
  // property.
  const VisText* blank = fpVisText(line->nodes[2]);
  const VisText* before = fpVisText(line->nodes[1]);
  EXPECT_EQ(blank->font, before->font);
  EXPECT_EQ(blank->fontSize, before->fontSize);
  EXPECT_EQ(blank->fill.count, before->fill.count);
  EXPECT_EQ(blank->fill.comps[0], before->fill.comps[0]);
  EXPECT_GT(blank->textMatrix.e, before->textMatrix.e) << "placed after the b";
}

TEST_F(StoryBeginTest, AnEmptyLineTakesTheFontOfAnEarlierLine) {
  TLine* first = lineOf("BT /F1 12 Tf 10 80 Td (ab) Tj ET\n");
  ASSERT_NE(first, nullptr);
  // The appended line has no character of its own to copy from, so the blank's font must come from
  // the line before it.
  ASSERT_EQ(fpTLAppendLine(first), 0);
  ASSERT_EQ(fpTLAppendSpace(first->next), 0) << trvGetErrorMsg();
  ASSERT_EQ(first->next->count, 1);
  EXPECT_EQ(fpVisText(first->next->nodes[0])->font, fpVisText(first->nodes[0])->font);
}

TEST_F(StoryBeginTest, AStoryRunningUpwardsIsReversedWithItsBreaksSoftened) {
  // Three lines, the first lowest on the page.
  TLine* first = linesOf("BT /F1 12 Tf 10 20 Td (cc) Tj 0 20 Td (bb) Tj 0 20 Td (aa) Tj ET\n");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(fpTLSetLineEnd(first, kTLForcedBreak), 0);
  FPDict* style = fpDocCreateStyle(doc, nullptr, fpVisText(textNodes()[0])->font, 12);
  ASSERT_EQ(fpTLSetParaStyle(first, style), 0) << trvGetErrorMsg();
  // Called with the middle line: the whole story is put in order, whichever of its lines is handed
  // over.
  fpTLNormalisePara(first->next);
  // The first line has to be looked up again, because the line that headed the chain is now its
  // last.
  TLine* top = fpTLFirstLine(first);
  ASSERT_NE(top, first);
  // Only the two letters are compared, since a control character follows them in the line.
  EXPECT_EQ(text(top).substr(0, 2), "aa");
  EXPECT_EQ(fpTLGetCharCodeAtPos(top, top->count - 1), kTLSoftSpace) << "the old paragraph end inside the story";
  EXPECT_FALSE(fpTLLineEndsPara(top));
  EXPECT_EQ(text(top->next).substr(0, 2), "bb");
  ASSERT_EQ(top->next->next, first);
  EXPECT_EQ(fpTLLastLine(top), first);
  EXPECT_TRUE(fpTLLineEndsPara(first)) << "the old break at the foot ends the paragraph";
  // Either the style itself or a paragraph dictionary that inherits from it is accepted.
  FPDict* dict = fpTLGetParaDict(first, nullptr);
  EXPECT_TRUE(dict == style || styleGetParent(dict) == style) << "the paragraph keeps its style";
}

TEST_F(StoryBeginTest, AStoryInReadingOrderStaysAsItIs) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (aa) Tj 0 -20 Td (bb) Tj ET\n");
  ASSERT_NE(first, nullptr);
  // The second line lies 20 points below the first, so nothing is moved, and no control character
  // is added to the text.
  fpTLNormalisePara(first);
  EXPECT_EQ(fpTLFirstLine(first->next), first);
  EXPECT_EQ(text(first), "aa");
}

TEST_F(StoryBeginTest, LeavingAStoryNeedsEveryLineInAParagraph) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (aa) Tj 0 -20 Td (bb) Tj ET\n");
  ASSERT_NE(first, nullptr);
  // Neither line carries a paragraph end, so the story is refused with an error code.
  EXPECT_EQ(fpTLStoryEndEdit(first), kErrOutOfRange) << "no paragraph end yet";
  // One end on the last line is enough to bring both lines into a paragraph.
  ASSERT_EQ(fpTLSetLineEnd(first->next, kTLParaEnd), 0);
  EXPECT_EQ(fpTLStoryEndEdit(first), 0) << trvGetErrorMsg();
  EXPECT_NE(fpPageIsModified(page), 0);
  EXPECT_NE(fpTLStoryEndEdit(nullptr), 0);
}

}  // namespace
}  // namespace folvo::test
