// What a line tells and keeps about itself: the font in force at a
// position, the rectangle a redraw must cover, its limits, the marks on its
// characters, the story's commit before a page leaves editing, a galley's
// lines cut out of their story, and the squeeze of lines widening their
// paragraph's limits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/base/error_status.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_props.h"
#include "doc/page/page_state.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_shift.h"
#include "edit/layout/para_style.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/word_enum.h"
#include "edit/styles/styles.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

class LineStateTest : public LayoutTest {
 protected:
  // Reads the page's node list anew on each call and takes its first text node, so the content
  // must be loaded and hold some text; on an empty list the index would run past the vector's end.
  FPFont* textFont() { return fpVisText(textNodes()[0])->font; }
};

TEST_F(LineStateTest, TheFontAtAPositionComesFromTheCharacterBeforeItElseFromTheParagraph) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj ET\n");
  ASSERT_NE(first, nullptr);
  TLine* second = first->next;
  ASSERT_EQ(fpTLSetLineEnd(first, kTLParaEnd), 0);
  ASSERT_EQ(fpTLSetLineEnd(second, kTLParaEnd), 0);
  // The style has size 20 while the characters are drawn at 12, and both use the same font. The
  // size read back therefore tells whether the character or the paragraph answered.
  FPDict* style = fpDocCreateStyle(doc, nullptr, textFont(), 20);
  ASSERT_EQ(fpTLSetParaStyle(second, style), 0) << trvGetErrorMsg();
  float size = 0;
  EXPECT_EQ(fpTLGetFontAtPos(second, 1, nullptr, &size), textFont());
  EXPECT_NEAR(size, 12, 0.0001) << "the character before the position";
  EXPECT_EQ(fpTLGetFontAtPos(second, 0, nullptr, &size), textFont());
  EXPECT_NEAR(size, 20, 0.0001) << "a paragraph's start takes its style, not the paragraph before";
  EXPECT_EQ(fpTLGetFontAtPos(second, 99, nullptr, &size), textFont());
  EXPECT_NEAR(size, 20, 0.0001) << "past the end: the paragraph end before it stops the walk";
  EXPECT_EQ(fpTLGetFontAtPos(second, -1, nullptr, &size), nullptr);
}

TEST_F(LineStateTest, TheRedrawRectangleCoversWhereTheLineWasUntilItIsTaken) {
  TLine* line = lineOf("BT /F1 12 Tf 10 80 Td (Hello) Tj ET\n");
  ASSERT_NE(line, nullptr);
  // Both flags start at zero so that the check below can only pass if setting the limits raised
  // them.
  line->modified = line->changed = 0;
  fpTLLineSetLimits(line, 5, 200);
  EXPECT_TRUE(line->modified && line->changed);
  EXPECT_FALSE(fpTLLineHasFixedExtent(line)) << "setting limits does not make them the line's own";
  float left = 0, right = 0;
  fpTLLineGetLimits(line, &left, &right);
  EXPECT_EQ(left, 5);
  EXPECT_EQ(right, 200);
  FPRect extent;
  fpTLLineGetExtent(line, &extent);
  EXPECT_EQ(extent.left, 5);
  EXPECT_EQ(extent.right, 200);
  EXPECT_EQ(extent.top, line->box.top);
  EXPECT_EQ(extent.bottom, line->box.bottom);

  // A copy, because the shift changes line->box itself and the old place would be lost for the
  // comparison.
  const FPRect before = line->box;
  // Moving down by 40 points is more than a 12 point line is tall, so the old and the new place do
  // not overlap. That lets the second rectangle show, by its top alone, that the old place was
  // dropped.
  fpTLLineShift(line, 0, -40);
  FPRect redraw;
  fpTLLineTakeRedrawRect(line, &redraw);
  EXPECT_GE(redraw.top, before.top) << "where the line stood before the move";
  EXPECT_LE(redraw.bottom, line->box.bottom) << "where it stands now";
  fpTLLineTakeRedrawRect(line, &redraw);
  EXPECT_LT(redraw.top, before.bottom) << "once taken, the old place is no longer redrawn";
  EXPECT_LE(redraw.bottom, line->box.bottom);
}

TEST_F(LineStateTest, CharacterMarks) {
  TLine* line = lineOf("BT /F1 12 Tf 10 80 Td (a-b-c) Tj ET\n");
  ASSERT_NE(line, nullptr);
  // In "a-b-c" the hyphens stand at 1 and 3. The call names no position, and only the last hyphen,
  // at 3, may come out marked.
  ASSERT_EQ(fpTLMarkSoftHyphen(line), 0);
  for (int32_t i = 0; i < line->count; ++i) EXPECT_EQ(fpTLIsSoftHyphenAt(line, i), i == 3) << i;

  // The string is allocated for the caller, who releases it with free, hence the deleter.
  std::unique_ptr<char16_t, decltype(&std::free)> text(fpTLGetCharUnicodeString(line, 1), &std::free);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text.get()), u"-");
  EXPECT_EQ(fpTLGetCharUnicodeString(line, line->count), nullptr);
  EXPECT_EQ(fpTLGetCharUnicodeString(line, -1), nullptr);

  ASSERT_EQ(fpTLSetLineEnd(line, kTLParaEnd), 0);
  doc->changeId = 4;
  fpTLMarkCharChanged(line, 0);
  fpTLMarkCharChanged(line, line->count - 1);
  // One past the last node: nothing is there to mark, and the call has to return without touching
  // the line.
  fpTLMarkCharChanged(line, line->count);
  EXPECT_EQ(line->nodes[0]->changeId, 4);
  EXPECT_EQ(line->nodes[line->count - 1]->changeId, 0) << "control characters keep theirs";
}

TEST_F(LineStateTest, ACharacterPropertyIsSetOnItsOwnDictionaryAndUndone) {
  TLine* line = lineOf("BT /F1 12 Tf 10 80 Td (ab) Tj ET\n");
  ASSERT_NE(line, nullptr);
  // Cleared after the line is built, since the flag is read further down to show that the property
  // did not raise it.
  line->changed = 0;
  VisObj* node = line->nodes[1];
  const FPObj up = fpObjMakeInt(1);
  ASSERT_EQ(fpSelectUndoBegin(select(), "Raise"), 0);
  ASSERT_EQ(fpTLSetCharProperty(page, node, "SuperScript", &up), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  EXPECT_EQ(fpVisGetIntProperty(node, "SuperScript"), 1);
  // Both characters come from one string of the source, so the neighbour still reading 0 shows
  // that the property did not land in a dictionary they share.
  EXPECT_EQ(fpVisGetIntProperty(line->nodes[0], "SuperScript"), 0);
  EXPECT_FALSE(line->changed) << "a character's property does not re-flow";
  InfoPtr info(fpSelectUndo(select()));
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpVisGetIntProperty(node, "SuperScript"), 0);
}

TEST_F(LineStateTest, CommittingAChangedStoryHidesControlsAndClearsWordSpacingOfNonBlanks) {
  TLine* line = lineOf("BT /F1 12 Tf 10 80 Td (ab) Tj 30 0 Td (cd) Tj ET\n", true);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(fpTLSetLineEnd(line, kTLParaEnd), 0);
  // Each node gets the same spacing, the gap and the paragraph end included, so any difference
  // after the commit is the commit's own work.
  for (int32_t i = 0; i < line->count; ++i) fpVisText(line->nodes[i])->wordSpacing = 2;
  VisText* end = fpVisText(line->nodes[line->count - 1]);
  end->renderMode = 0;
  // Page and story must both be clean here, otherwise the first commit would already act and the
  // check that it leaves things alone would fail.
  fpPageClearModified(page);
  fpTLStoryClearModified(line);

  EXPECT_EQ(fpTLStoryCommit(line), 0);
  EXPECT_EQ(end->renderMode & 0x0F, 0) << "an unchanged story on an unchanged page is left alone";
  EXPECT_EQ(fpVisText(line->nodes[0])->wordSpacing, 2);

  // Raising the flag on the line alone is enough to make the second commit act, and the commit
  // then marks the page as modified too.
  line->modified = 1;
  EXPECT_EQ(fpTLStoryCommit(line), 0);
  EXPECT_TRUE(fpPageIsModified(page));
  // The low four bits hold the mode that is compared; 3 is the PDF text rendering mode that
  // neither fills nor strokes.
  EXPECT_EQ(end->renderMode & 0x0F, 3) << "the paragraph end is hidden";
  // The gap between the pieces is a soft space: it keeps its spacing.
  EXPECT_EQ(text(line), "ab?cd|");
  EXPECT_EQ(fpTLGetCharCodeAtPos(line, 2), kTLSoftSpace);
  // Positions 0, 1, 3 and 4 are the letters and drop to 0, while the soft space at 2 keeps its 2.
  // The loop stops before the paragraph end at 5.
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(fpVisText(line->nodes[i])->wordSpacing, i == 2 ? 2 : 0) << i;
}

TEST_F(LineStateTest, AGalleysLinesAreCutOutOfTheirStory) {
  loadContent("BT /F1 12 Tf 10 80 Td (ab) Tj ET\n", kLayoutFonts);
  TLine* lines[4];
  for (TLine*& l : lines) l = fpTLLineCreate(page);
  TextGalley one = {}, two = {};
  // The story runs two, one, one, two. Asking for lines[2] has to cut on both sides of the middle
  // pair and keep the link inside it.
  TextGalley* galleys[4] = {&two, &one, &one, &two};
  for (int i = 0; i < 4; ++i) {
    lines[i]->galley = galleys[i];
    if (i > 0) fpTLLinkLines(lines[i - 1], lines[i]);
  }
  // The result is lines[2], the line asked about, although its chain now starts at lines[1].
  EXPECT_EQ(fpTLDetachGalleyLines(lines[2]), lines[2]);
  EXPECT_EQ(lines[1]->prev, nullptr);
  EXPECT_EQ(lines[1]->next, lines[2]);
  EXPECT_EQ(lines[2]->next, nullptr);
  EXPECT_EQ(lines[0]->next, nullptr);
  EXPECT_EQ(lines[3]->prev, nullptr);
  EXPECT_EQ(fpTLDetachGalleyLines(lines[3]), lines[3]) << "a chain of its own already";
}

TEST_F(LineStateTest, TheSqueezeOfAParagraphsLinesWidensItsLimits) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj 0 -14 Td (ef) Tj ET\n");
  ASSERT_NE(first, nullptr);
  // Paragraph ends after the second and third line make two paragraphs: the first two lines, and
  // the third line alone.
  ASSERT_EQ(fpTLSetLineEnd(first->next, kTLParaEnd), 0);
  ASSERT_EQ(fpTLSetLineEnd(first->next->next, kTLParaEnd), 0);
  ASSERT_EQ(fpTLSetParaStyle(first, fpDocCreateStyle(doc, nullptr, textFont(), 12)), 0);
  first->charSqueeze = 0.9f, first->wordSqueeze = 1.5f;
  first->next->charSqueeze = 1.2f, first->next->wordSqueeze = 1;
  // Smaller than both squeezes of the first paragraph, so the minimum would come out as 0.5
  // instead of 0.9 if this line were counted.
  first->next->next->charSqueeze = 0.5f;
  // Over the first two lines the character squeeze runs from min(0.9, 1.2) = 0.9 to max(0.9, 1.2)
  // = 1.2, and the larger word squeeze of 1.5 and 1 is 1.5.
  ASSERT_EQ(fpTLWidenSqueezeLimitsFromLines(first), 0) << trvGetErrorMsg();
  EXPECT_NEAR(fpTLGetParaReal(first, "MinCharSqueeze"), 0.9, 0.0001) << "the next paragraph's line is not counted";
  EXPECT_NEAR(fpTLGetParaReal(first, "MaxCharSqueeze"), 1.2, 0.0001);
  EXPECT_NEAR(fpTLGetParaReal(first, "MaxWordSqueeze"), 1.5, 0.0001);
}

TEST_F(LineStateTest, SeekingAWordCharacterStopsOnTheNextLetter) {
  TLine* line = lineOf("BT /F1 12 Tf 10 80 Td (1, ab) Tj ET\n");
  ASSERT_NE(line, nullptr);
  std::unique_ptr<TLWordEnum, decltype(&std::free)> words(fpTLEnumWords(line, 0, line, line->count), &std::free);
  ASSERT_NE(words, nullptr);
  // The text is "1, ab": the digit at 0, the comma at 1 and the blank at 2 are passed over, and
  // the search stops on the a at 3. Started on a letter, as at 4 below, it stays there.
  EXPECT_EQ(fpTLSeekWordChar(words.get(), line, 0), 1);
  EXPECT_EQ(words->line, line);
  EXPECT_EQ(words->index, 3);
  EXPECT_EQ(fpTLSeekWordChar(words.get(), line, 4), 1);
  EXPECT_EQ(words->index, 4);
}

}  // namespace
}  // namespace folvo::test
