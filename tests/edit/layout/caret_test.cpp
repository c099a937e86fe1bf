// Finding text by place: the document's caret kept by its character across
// edits, the line nearest a point, the character under an x position, and
// a story without characters given a paragraph to hold a caret.
#include <gtest/gtest.h>

#include "core/base/error_status.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

class CaretTest : public LayoutTest {};

TEST_F(CaretTest, TheCaretFollowsItsCharacterAcrossEdits) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (ABCDEF) Tj ET\n");
  ASSERT_NE(line, nullptr);
  // Position 3 lies before D. Deleting A moves D from index 3 to index 2, and the caret read back
  // must move with it instead of keeping the number 3.
  ASSERT_EQ(fpTLSetDocCaret(line, 3), 0);
  int32_t index = -1;
  EXPECT_EQ(fpTLGetDocCaret(line, &index), line);
  EXPECT_EQ(index, 3);
  fpTLDeleteChar(line, 0);
  EXPECT_EQ(fpTLGetDocCaret(line, &index), line);
  EXPECT_EQ(index, 2) << "the caret stays before its character";
  // After the deletion the count is 5, and index 5 has no character of its own, so this covers the
  // position that cannot be kept as "before some character".
  ASSERT_EQ(fpTLSetDocCaret(line, line->count), 0);
  EXPECT_EQ(fpTLGetDocCaret(line, &index), line);
  EXPECT_EQ(index, line->count) << "a caret after the last character stays after it";
  TLine* empty = fpTLLineCreate(page);
  EXPECT_NE(fpTLSetDocCaret(empty, 0), 0) << "an empty line has no character to keep";
}

TEST_F(CaretTest, TheCaretIsFoundOnAnotherLineOfTheStory) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj 0 -14 Td (xy) Tj ET\n");
  ASSERT_NE(first, nullptr);
  TLine* other = first->next->next;
  // Both links are cut, so neither a forward walk from the first line nor a backward walk from the
  // third can reach the other part.
  first->next->next = other->prev = nullptr;  // a story of its own
  ASSERT_EQ(fpTLSetDocCaret(first->next, 1), 0);
  int32_t index = -1;
  // The caret was set on the second line but is asked for from the first, so the lookup has to go
  // through the story's lines.
  EXPECT_EQ(fpTLGetDocCaret(first, &index), first->next);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(fpTLFindCharPos(other, first->nodes[0], &index), nullptr) << "a node of no story";
  // The index still held 1 from the lookup before; a failed search resets it to 0.
  EXPECT_EQ(index, 0);
}

TEST_F(CaretTest, NormalisingMovesOntoALineWithCharacters) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj ET\n");
  ASSERT_NE(first, nullptr);
  // The new line has no nodes and becomes the last of the story, with "cd" before it.
  ASSERT_EQ(fpTLLineInsertAfter(first->next), 0);
  TLine* line = first->next->next;
  int32_t index = 0;
  ASSERT_EQ(fpTLNormaliseCaret(&line, &index), 0);
  EXPECT_EQ(line, first->next) << "back to the line before";
  // Coming from the empty line, the caret lands before "d" (index 1 of 2), not after it. A
  // position too far along its own line is instead cut to the count, as 7 becomes 2 below.
  EXPECT_EQ(index, 1);
  line = first;
  index = 7;
  ASSERT_EQ(fpTLNormaliseCaret(&line, &index), 0);
  EXPECT_EQ(line, first);
  EXPECT_EQ(index, 2) << "a position beyond the line's end steps back to its end";
}

TEST_F(CaretTest, AStoryWithoutCharactersGetsAParagraphInTheFirstStyle) {
  loadContent("BT /F1 12 Tf 10 10 Td (x) Tj ET\n", kLayoutFonts);
  // The style has to exist before the caret is normalised, since the new paragraph is expected to
  // take it up.
  FPDict* style = fpDocCreateStyle(doc, nullptr, fpVisText(textNodes()[0])->font, 12);
  ASSERT_NE(style, nullptr);
  // This line has no neighbours, so there is no line with characters to move the caret onto.
  TLine* line = fpTLLineCreate(page);
  ASSERT_NE(line, nullptr);
  int32_t index = 0;
  ASSERT_EQ(fpTLNormaliseCaret(&line, &index), 0) << trvGetErrorMsg();
  // The one node added ends the paragraph, and the caret stands before it at index 0.
  ASSERT_EQ(line->count, 1);
  EXPECT_TRUE(fpTLLineEndsPara(line));
  EXPECT_EQ(fpTLGetParaDict(line, nullptr), style) << "the paragraph holds \"Style 1\"";
  EXPECT_EQ(index, 0);
}

TEST_F(CaretTest, TheLineAtAPointPrefersTheLineWhoseBoxHoldsIt) {
  // Lines at baselines 80, 66 and 52; the middle one is long.
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cdefghijkl) Tj 0 -14 Td (mn) Tj ET\n");
  ASSERT_NE(first, nullptr);
  TLine* second = first->next;
  TLine* third = second->next;
  // Height 70 is 4 points above the middle baseline and 10 below the first one.
  EXPECT_EQ(fpTLFindLineAtPoint(first, page, 12, 70), second) << "inside the middle line's box";
  EXPECT_EQ(fpTLFindLineAtPoint(first, page, 12, 53), third);
  // Height 81 is 1 point above the first baseline and 15 above the second, so height alone would
  // pick the first line.
  EXPECT_EQ(fpTLFindLineAtPoint(first, page, 60, 81), second)
      << "beside a short line's box, the long line whose box holds x is further away but the nearest box";
  // The search is started from the last line here, so it must also look at the lines before the
  // one it is given.
  EXPECT_EQ(fpTLFindLineAtPoint(third, page, 12, 95), first) << "above every line: the nearest";
  ASSERT_EQ(fpTLLineInsertAfter(third), 0);
  EXPECT_EQ(fpTLFindLineAtPoint(first, page, 12, 30), third) << "an empty line is passed over";
}

TEST_F(CaretTest, APointInsideALinesBoxStaysWithItThoughAnotherBoxIsNearer) {
  // A step of 20 points instead of 14 leaves a gap between the two boxes.
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -20 Td (cd) Tj ET\n");
  ASSERT_NE(first, nullptr);
  TLine* second = first->next;
  ASSERT_LT(second->box.top, first->box.bottom) << "the boxes do not overlap";
  const float y = first->box.bottom + 0.05f;
  // The point is almost half a box height from the first line's middle but closer than that to the
  // second box's top edge, so only lying inside the box keeps it with the first line.
  ASSERT_LT(y - second->box.top, (first->box.top - first->box.bottom) / 2) << "the other box is nearer";
  EXPECT_EQ(fpTLFindLineAtPoint(first, page, 12, y), first);
  EXPECT_EQ(fpTLFindLineAtPoint(first, page, 12, second->box.top - 0.05f), second);
}

TEST_F(CaretTest, TheCharacterAtXNeverLiesPastTheLastOne) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (ABC) Tj ET\n");
  ASSERT_NE(line, nullptr);
  // A caret position may equal the count, here 3, while a character index ends at count - 1, here
  // 2.
  EXPECT_EQ(fpTLLineIndexAtX(line, 150), 3);
  EXPECT_EQ(fpTLLineCharAtX(line, 150, 0), 2);
  EXPECT_EQ(fpTLLineCharAtX(line, 0, 0), 0);
  EXPECT_EQ(fpTLLineIsOnPage(line), 1);
  EXPECT_EQ(fpTLLineGetPage(line), page);
  EXPECT_EQ(fpTLLineGetPageIndex(line), 0);
  // A line without nodes does not count as being on a page, even though it was created with one.
  EXPECT_EQ(fpTLLineIsOnPage(fpTLLineCreate(page)), 0);
}

// Text drawn upside down (as a page turned a half shows its lines) runs
// from right to left: the character under a point is read along it.
TEST_F(CaretTest, TheCharacterAtAPointIsReadAlongALineRunningBack) {
  // The matrix turns the text by a half: it starts at x 150 and each glyph is set further left.
  TLine* line = lineOf("BT /F1 12 Tf -1 0 0 -1 150 50 Tm (ABC) Tj ET\n");
  ASSERT_NE(line, nullptr);
  FPRect a{}, b{};
  ASSERT_TRUE(fpTLGetCharBBox(line, 0, &a) && fpTLGetCharBBox(line, 1, &b));
  ASSERT_LT(b.right, a.right) << "the line runs back";
  const float y = (a.top + a.bottom) / 2;
  EXPECT_EQ(fpTLLineCharAtX(line, a.right - 0.5f, y), 0) << "on A's right half";
  // Along this line A's left half is its far half, so the point counts as past A and gives index
  // 1, just as B's left half gives 2.
  EXPECT_EQ(fpTLLineCharAtX(line, a.left + 0.5f, y), 1) << "on A's left half: before B";
  EXPECT_EQ(fpTLLineCharAtX(line, b.left + 0.5f, y), 2);
  // Here x 0 lies beyond C, where a caret position would be 3; the character index is held at 2.
  EXPECT_EQ(fpTLLineCharAtX(line, 0, y), 2) << "past the end: the last character";
}

}  // namespace
}  // namespace folvo::test
