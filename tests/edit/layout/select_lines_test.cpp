// Text selections by lines and paragraphs: their boxes on a page, walks
// over their characters, lines and paragraphs, laying them out again, the
// word under a point, trimming a word, and the apostrophes of a word.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/para_style.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/select_lines.h"
#include "edit/select/select_record.h"
#include "edit/styles/styles.h"
#include "edit/undo/selection_undo.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

using LineSelection = std::unique_ptr<TLSelect, decltype(&std::free)>;

// Selections of laid-out text are checked here through the boxes, callbacks, undo records and
// words they yield. Each test turns a small content stream into linked lines, picks characters by
// node index, and passes the resulting selection to the calls under test. A selection names its
// ends by pointers to lines and nodes, so edits to the line can be checked against the same
// pointers afterwards. Paragraph tests set the line ends first and the styles after them. The
// parameterised suite at the end runs the word search on strings with apostrophes.
class SelectLinesTest : public LayoutTest {
 protected:
  // The caller's selection changes hands here and is released with std::free, so the same pointer
  // must not be kept twice. A null result may be passed too, since unique_ptr then calls no
  // deleter.
  static LineSelection keep(TLSelect* selection) { return LineSelection(selection, &std::free); }
  // Only borrows the selection. The text buffer is copied into the returned string before its own
  // pointer frees it, and a null buffer reads as an empty string.
  static std::u16string textOf(TLSelect* selection) {
    std::unique_ptr<char16_t, decltype(&std::free)> text(fpTLSelectGetText(selection), &std::free);
    return text ? text.get() : u"";
  }
  // Content has to be loaded before this is called, because the font is taken from the first text
  // node on the page.
  FPFont* font() { return fpVisText(textNodes()[0])->font; }
};

TEST_F(SelectLinesTest, EachLineOnThePageGivesOneBoxOfItsSelectedCharacters) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (abcd) Tj 0 -20 Td (efgh) Tj 0 -20 Td (ijkl) Tj ET\n");
  ASSERT_NE(first, nullptr);
  TLine* second = first->next;
  TLine* third = second->next;
  // From b to j, so the expected boxes cover bcd, efgh and ij.
  LineSelection selection = keep(fpTLCreateSelection(first, first->nodes[1], third->nodes[1]));
  int32_t count = 0;
  // The array of boxes belongs to the caller and is freed as one block; its length comes back only
  // through count.
  std::unique_ptr<FPRect, decltype(&std::free)> boxes(fpTLSelectionGetBBoxes(selection.get(), 0, &count), &std::free);
  ASSERT_EQ(count, 3);
  EXPECT_NEAR(boxes.get()[0].left, first->nodes[1]->bbox.left, 0.001) << "from the start character";
  EXPECT_NEAR(boxes.get()[0].right, first->nodes[3]->bbox.right, 0.001);
  EXPECT_NEAR(boxes.get()[1].left, second->nodes[0]->bbox.left, 0.001) << "whole middle lines";
  EXPECT_NEAR(boxes.get()[1].right, second->nodes[3]->bbox.right, 0.001);
  EXPECT_NEAR(boxes.get()[2].right, third->nodes[1]->bbox.right, 0.001) << "up to the end character";
  // Starting at -1 shows that the call writes a zero count itself when it returns null.
  int32_t none = -1;
  EXPECT_EQ(fpTLSelectionBoxes(selection.get(), 1, &none), nullptr) << "no line on another page";
  EXPECT_EQ(none, 0);
  EXPECT_EQ(fpTLSelectHasInvisibleLine(selection.get()), 0);
  fpTLLineSetInvisible(second, 1);
  // The reset frees the first array, and count is written anew for the second one.
  boxes.reset(fpTLSelectionBoxes(selection.get(), 0, &count));
  EXPECT_EQ(count, 2) << "an invisible line gives no box";
  EXPECT_EQ(fpTLSelectHasInvisibleLine(selection.get()), 1);
}

TEST_F(SelectLinesTest, OverlappingLinesOfAGalleyGiveStackedBoxes) {
  // The lines are 8 points apart but set at 12, which makes the characters' boxes overlap.
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (abcd) Tj 0 -8 Td (efgh) Tj ET\n");
  ASSERT_NE(first, nullptr);
  LineSelection selection = keep(fpTLSelectStory(first));
  int32_t count = 0;
  std::unique_ptr<FPRect, decltype(&std::free)> boxes(fpTLSelectionGetBBoxes(selection.get(), 0, &count), &std::free);
  ASSERT_EQ(count, 2);
  // Page y grows upwards, so a top above the other line's bottom means overlap. Without it the
  // next check would say nothing about how the boxes are stacked.
  ASSERT_GT(first->next->nodes[0]->bbox.top, boxes.get()[0].bottom) << "the characters' boxes overlap";
  EXPECT_FLOAT_EQ(boxes.get()[1].top, boxes.get()[0].bottom);
}

TEST_F(SelectLinesTest, WalksVisitLinesAndParagraphs) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj 0 -14 Td (ef) Tj 0 -14 Td (gh) Tj ET\n");
  ASSERT_NE(first, nullptr);
  FPDict* style = fpDocCreateStyle(doc, nullptr, font(), 12);
  TLine* lines[4] = {first, first->next, first->next->next, first->next->next->next};
  // Paragraphs: lines 0-1 and 2-3.
  ASSERT_EQ(fpTLSetLineEnd(lines[1], kTLParaEnd), 0);
  ASSERT_EQ(fpTLSetLineEnd(lines[3], kTLParaEnd), 0);
  ASSERT_EQ(fpTLSetParaStyle(lines[0], style), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpTLSetParaStyle(lines[2], style), 0) << trvGetErrorMsg();
  // From d to e: one character in each of two lines, and those two lines lie in different
  // paragraphs.
  LineSelection selection = keep(fpTLCreateSelection(first, lines[1]->nodes[1], lines[2]->nodes[0]));
  std::vector<TLine*> seen;
  // The lambda captures nothing, so it can serve as a plain callback; the vector travels through
  // the user pointer. Returning 0 lets the walk go on.
  auto collect = [](TLine* line, void* user) {
    static_cast<std::vector<TLine*>*>(user)->push_back(line);
    return 0;
  };
  ASSERT_EQ(fpTLSelectForEachLine(selection.get(), collect, &seen), 0);
  EXPECT_EQ(seen, (std::vector<TLine*>{lines[1], lines[2]}));
  seen.clear();
  // The paragraph walk hands over lines[3] although the selection stops in lines[2], so a callback
  // must not assume that the line it gets holds selected characters.
  ASSERT_EQ(fpTLSelectForEachPara(selection.get(), collect, &seen), 0);
  EXPECT_EQ(seen, (std::vector<TLine*>{lines[1], lines[3]})) << "the lines that end the touched paragraphs";
  seen.clear();
  // Two lines are touched, and the 7 returned for the first one comes back unchanged as the result
  // of the walk.
  EXPECT_EQ(fpTLSelectForEachLine(selection.get(), [](TLine*, void*) { return 7; }, nullptr), 7)
      << "a callback's error stops the walk";
}

TEST_F(SelectLinesTest, TheWalkToTheEndSurvivesCharactersInsertedBeforeEachVisited) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (abcd) Tj ET\n");
  ASSERT_NE(line, nullptr);
  LineSelection selection = keep(fpTLCreateSelection(line, line->nodes[1], line->nodes[2]));
  // The callback has a single user pointer, so the font it needs and the count it keeps travel
  // together.
  struct Visit {
    FPFont* font;
    int visits;
  } visit = {font(), 0};
  // Puts a star in front of the visited character, which shifts that character and all after it by
  // one place while the walk is under way.
  auto insertBefore = [](VisObj* node, TLine* l, void* user) {
    auto* v = static_cast<Visit*>(user);
    ++v->visits;
    // The index is searched afresh on each visit because earlier stars have moved the nodes: c
    // starts at 2 but is found at 3 once the star before b is in. The search has no bound and
    // relies on the node being in the line it was given with.
    int32_t at = 0;
    while (l->nodes[at] != node) ++at;
    // A star that can't be made returns 1, which ends the walk with an error and fails the
    // assertion below.
    VisObj* star = fpTLNewChar(l->page, '*', nullptr, v->font, 12, 0, 0);
    return star ? fpTLInsertNodeAt(l, at, star) : 1;
  };
  ASSERT_EQ(fpTLSelectForEachCharTo(selection.get(), insertBefore, &visit), 0);
  // Only b and c count as visits; the stars put in during the walk are not visited themselves.
  EXPECT_EQ(visit.visits, 2);
  EXPECT_EQ(text(line), "a*b*cd");
}

TEST_F(SelectLinesTest, RelayoutPlacesTheCharactersAgainAndMarksTheLines) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (abcd) Tj ET\n");
  ASSERT_NE(line, nullptr);
  std::vector<float> starts;
  for (int32_t i = 0; i < line->count; ++i) starts.push_back(fpVisText(line->nodes[i])->glyphs->entries[0].x0);
  // Moves c right by 30 and d left by 5 through their matrices, leaving a and b where they were.
  fpVisText(line->nodes[2])->textMatrix.e += 30;
  fpVisText(line->nodes[3])->textMatrix.e -= 5;
  // Cleared so that the flags checked at the end can only have been set by the calls below.
  line->changed = line->modified = 0;
  LineSelection selection = keep(fpTLCreateSelection(line, line->nodes[1], line->nodes[3]));
  FPMatrix end = {};
  EXPECT_EQ(fpTLSelectPlaceGlyphs(selection.get(), &end), line);
  fpTLSelectRelayout(selection.get());
  for (int32_t i = 0; i < line->count; ++i)
    EXPECT_NEAR(fpVisText(line->nodes[i])->glyphs->entries[0].x0, starts[i], 0.01) << i;
  // The matrix was filled before the relayout ran, so this also shows that both calls agree on
  // where d ends.
  EXPECT_NEAR(end.e, fpVisText(line->nodes[3])->glyphs->entries[0].x1, 0.01) << "the matrix where the line ends";
  EXPECT_TRUE(line->changed);
  EXPECT_TRUE(line->modified);
  // The limits are set through the selection but stored on the line it touches, which is then
  // marked as having limits of its own.
  fpTLSelectSetLeftLimit(selection.get(), 5);
  fpTLSelectSetRightLimit(selection.get(), 150);
  EXPECT_FLOAT_EQ(line->leftLimit, 5);
  EXPECT_FLOAT_EQ(line->rightLimit, 150);
  EXPECT_TRUE(line->ownLimits);
}

TEST_F(SelectLinesTest, FixingTheExtentKeepsEachLinesBoxAsItsLimits) {
  // An indented first line and a last line under two lines ending together.
  TLine* first = linesOf(
      "BT /F1 12 Tf 16.672 80 Td (aaaaa) Tj -6.672 -14 Td (aaaaaa) Tj 0 -14 Td (aa) Tj ET\n");
  ASSERT_NE(first, nullptr);
  TLine* second = first->next;
  TLine* last = second->next;
  FPDict* style = fpDocCreateStyle(doc, nullptr, font(), 12);
  ASSERT_EQ(fpTLSetLineEnd(last, kTLParaEnd), 0);
  ASSERT_EQ(fpTLSetParaStyle(first, style), 0);
  // The indent equals the width of one a, and it is what the fixed left limit of the first line
  // must give back.
  ASSERT_EQ(fpTLSetParaReal(first, "TextIndent", 6.672f), 0);
  // The last line's end was set after the lines were made, so its box is worked out again before
  // limits are compared with it.
  fpTLLineUpdateBox(last);
  // Five letters from 16.672 and six from 10, each 6.672 wide, both end at 50.032. The short last
  // line can take its right limit from there.
  ASSERT_NEAR(first->box.right, second->box.right, 0.25);
  LineSelection selection = keep(fpTLSelectStory(first));
  fpTLSelectFixLineWidth(selection.get(), 1);
  EXPECT_FLOAT_EQ(second->leftLimit, second->box.left);
  EXPECT_FLOAT_EQ(second->rightLimit, second->box.right);
  EXPECT_TRUE(second->ownLimits);
  // The box starts at 16.672, so the limit falls at 10, level with the left edge of the second
  // line.
  EXPECT_NEAR(first->leftLimit, first->box.left - 6.672, 0.001) << "the first line's indent given back";
  EXPECT_FLOAT_EQ(last->rightLimit, second->box.right) << "the last line reaches as far as the lines above";
  // Passing 0 lifts the fixed limits again: the last line's right limit returns to the end of its
  // own two letters.
  fpTLSelectFixLineWidth(selection.get(), 0);
  EXPECT_FALSE(second->ownLimits);
  EXPECT_FLOAT_EQ(last->rightLimit, last->box.right);
}

TEST_F(SelectLinesTest, UndoingADeletionGivesTheDeletedSelectionBack) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (abcd) Tj ET\n");
  ASSERT_NE(line, nullptr);
  // The node pointers are noted before the deletion because the undo must bring back these very
  // nodes, not copies of them.
  VisObj* b = line->nodes[1];
  VisObj* c = line->nodes[2];
  LineSelection selection = keep(fpTLCreateSelection(line, b, c));
  // The deletion has to happen between begin and end, which gather its records into the one step
  // undone below.
  ASSERT_EQ(fpSelectUndoBegin(select(), "Delete"), 0);
  ASSERT_EQ(fpTLSelectDeleteText(selection.get()), 0);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  bool named = false;
  // The undo buffer holds pointers to records, and undoTop says how many of them are in use.
  auto* records = reinterpret_cast<FPUndoRecord**>(select()->undo->data);
  for (int32_t i = 0; i < select()->undoTop; ++i) {
    const FPUndoRecord* record = records[i];
    // The kind is tested first, so that only text layout records are asked for their name.
    if (record->kind == kUndoTextLayout) named = named || std::string(fpTLUndoRecordName(record)) == "selection";
  }
  EXPECT_TRUE(named) << "the selection is recorded as a subtype record";
  InfoPtr info(fpSelectUndo(select()));
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(info->textSelection.startLine, line);
  EXPECT_EQ(info->textSelection.startChar, b);
  EXPECT_EQ(info->textSelection.endChar, c);
  EXPECT_TRUE(info->textEdit);
  EXPECT_FALSE(info->textSelectionCleared);
  EXPECT_EQ(info->page, 0);
  // The changed area must have a width, since the restored characters have to be drawn again.
  EXPECT_GT(info->changedRect.right, info->changedRect.left);
}

// The positions count characters of the line, not of the source text: the escaped apostrophe in a
// PDF string is one character.
struct WordCase {
  const char* text;
  int32_t index;
  int32_t from, to;  // the word's first and last character
};

class WordApostropheTest : public SelectLinesTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WordApostropheTest, ApostrophesBelongToTheWordButNeverStartIt) {
  TLine* line = lineOf(std::string("BT /F1 12 Tf 10 10 Td (") + GetParam().text + ") Tj ET\n");
  ASSERT_NE(line, nullptr);
  LineSelection word = keep(fpTLSelectWordAt(line, GetParam().index));
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->start, line->nodes[GetParam().from]);
  EXPECT_EQ(word->end, line->nodes[GetParam().to]);
}

// In the first row d is 4, the apostrophe 7 and t 8, so the word runs from 4 to 8. In the third
// the two apostrophes are 2 and 3, and the word found from s is s alone.
INSTANTIATE_TEST_SUITE_P(Words, WordApostropheTest,
                         ::testing::Values(WordCase{"say don\\'t", 5, 4, 8},  // inside
                                           WordCase{"say \\'hi", 6, 5, 6},    // an opening quote left out
                                           WordCase{"it\\'\\'s x", 4, 4, 4},  // never two in a row
                                           WordCase{"one two", 5, 4, 6}));

TEST_F(SelectLinesTest, TheWordUnderAPoint) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (one two) Tj ET\n");
  ASSERT_NE(line, nullptr);
  // Half a point left of the middle of the w, still well within that letter.
  const float x = (line->nodes[5]->bbox.left + line->nodes[5]->bbox.right) / 2 - 0.5f;
  EXPECT_EQ(textOf(keep(fpTLSelectWordAtPoint(line, x, 0)).get()), u"two");
  // Null is expected, so there is no selection to keep or free here.
  EXPECT_EQ(fpTLSelectWordAtPoint(line, 150, 0), nullptr) << "right of the line";
  EXPECT_EQ(fpTLSelectWordAtPoint(line, 2, 0), nullptr) << "left of the line";
}

TEST_F(SelectLinesTest, TrimmingAWordDropsLeadingHyphensAndATrailingPunctuation) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (--word, next) Tj ET\n");
  ASSERT_NE(line, nullptr);
  // Seven characters, from the first hyphen to the comma.
  LineSelection selection = keep(fpTLCreateSelection(line, line->nodes[0], line->nodes[6]));
  ASSERT_EQ(textOf(selection.get()), u"--word,");
  // The selection itself is narrowed, while the result is a position in the line: the blank is 7
  // and the n of the next word is 8.
  EXPECT_EQ(fpTLSelectTrimWord(selection.get()), 8) << "the next letter after the word";
  EXPECT_EQ(textOf(selection.get()), u"word");
  TLine* other = lineOf("BT /F1 12 Tf 10 10 Td (ab) Tj ET\n");
  LineSelection whole = keep(fpTLCreateSelection(other, other->nodes[0], other->nodes[1]));
  EXPECT_EQ(fpTLSelectTrimWord(whole.get()), 2) << "no letter follows: the line's count";
  EXPECT_EQ(fpTLSelectTrimWord(nullptr), -1);
}

TEST_F(SelectLinesTest, ANewEmptyLineTakesItsParagraphsFontSize) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -30 Td (cd) Tj ET\n");
  ASSERT_NE(first, nullptr);
  // The style's 24 differs from the drawn 12, so the size of the new line shows which of the two
  // it took.
  FPDict* style = fpDocCreateStyle(doc, nullptr, font(), 24);
  ASSERT_NE(style, nullptr);
  ASSERT_EQ(fpTLSetLineEnd(first->next, kTLParaEnd), 0);
  ASSERT_EQ(fpTLSetParaStyle(first, style), 0) << trvGetErrorMsg();
  // The paragraph ends on the second line, so this new line falls inside it and pushes that second
  // line to first->next->next.
  ASSERT_EQ(fpTLLineInsertAfter(first), 0);
  EXPECT_FLOAT_EQ(first->next->size, 24);
  // This time the new line follows the one that ends the paragraph, and no style reaches it.
  ASSERT_EQ(fpTLLineInsertAfter(first->next->next), 0);
  EXPECT_FLOAT_EQ(first->next->next->next->size, 10) << "after the last paragraph: the default";
}

}  // namespace
}  // namespace folvo::test
