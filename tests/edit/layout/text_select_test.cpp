// Text selections: made by positions (forwards and, as the text tool makes
// them, backwards from an anchor to the character before the caret), by
// word and by story; their text, copy, delete and the insertion of text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/vis_list.h"
#include "edit/layout/text_select.h"
#include "edit/layout/word_enum.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

using SelectPtr = std::unique_ptr<TLSelect, decltype(&std::free)>;

// Text selections are made in several ways and checked by the text they yield. Positions, nodes,
// words, stories and character counts each have their own rule for which end characters belong,
// and the tests set these rules side by side. Selections and texts are C allocations that the
// caller must free, while a copied node list has a free function of its own. The later tests
// change the line by deleting or inserting and then read its nodes again by index.
class TextSelectTest : public LayoutTest {
 protected:
  // Copies the text before its buffer is freed; a null text reads as empty.
  static std::u16string selected(TLSelect* selection) {
    std::unique_ptr<char16_t, decltype(&std::free)> text(fpTLSelectGetText(selection), &std::free);
    return text ? text.get() : u"";
  }
  static SelectPtr own(TLSelect* selection) { return SelectPtr(selection, &std::free); }
};

// The anchor's index, the index of the character before the caret, and the text that should be
// selected.
struct Span {
  int32_t from, to;
  const char16_t* text;
};

class SelectSpanTest : public TextSelectTest, public ::testing::WithParamInterface<Span> {};

// Positions as the text tool gives them: the anchor's character, then the
// character before the caret.
TEST_P(SelectSpanTest, PositionsSelectTheCharactersBetweenAnchorAndCaret) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (ABCDEF) Tj ET\n");
  ASSERT_NE(line, nullptr);
  SelectPtr selection = own(fpTLSelectFromPositions(line, GetParam().from, line, GetParam().to));
  ASSERT_NE(selection, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(selected(selection.get()), GetParam().text);
}

// Going back from 3 to 1 spans BCD and loses B and D. From 2 to 1 the same rule would leave
// nothing, so both neighbours stay.
INSTANTIATE_TEST_SUITE_P(Spans, SelectSpanTest,
                         ::testing::Values(Span{1, 3, u"BCD"},   // forwards: both ends kept
                                           Span{3, 1, u"C"},     // backwards: one lost at each end
                                           Span{5, 0, u"BCDE"},  // backwards over the line
                                           Span{2, 1, u"BC"}));  // backwards over neighbours: both kept

TEST_F(TextSelectTest, NodesInEitherOrderSelectTheSameRun) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (ABCDEF) Tj ET\n");
  ASSERT_NE(line, nullptr);
  SelectPtr forwards = own(fpTLCreateSelection(line, line->nodes[1], line->nodes[4]));
  // Nodes given in reverse are put in order and both ends kept, unlike positions given backwards.
  SelectPtr backwards = own(fpTLCreateSelection(line, line->nodes[4], line->nodes[1]));
  EXPECT_EQ(selected(forwards.get()), u"BCDE");
  EXPECT_EQ(selected(backwards.get()), u"BCDE");
  EXPECT_EQ(fpTLSelectCountChars(forwards.get()), 4);
  // An empty line on the same page that isn't linked to the first one, so the nodes can't be found
  // in its story.
  TLine* other = fpTLLineCreate(page);
  EXPECT_EQ(fpTLCreateSelection(other, line->nodes[0], line->nodes[1]), nullptr) << "nodes of another story";
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
}

TEST_F(TextSelectTest, WordsAndStories) {
  TLine* first = linesOf("BT /F1 12 Tf 10 50 Td (one two) Tj 0 -20 Td (three) Tj ET\n");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(selected(own(fpTLSelectWordAt(first, 5)).get()), u"two");
  EXPECT_EQ(selected(own(fpTLSelectWordAt(first, 1)).get()), u"one");
  // Any line of the story will do to select all of it, and the text has no separator between the
  // lines.
  EXPECT_EQ(selected(own(fpTLSelectStory(first->next)).get()), u"one twothree");
  TLine* line = nullptr;
  int32_t index = 0;
  ASSERT_EQ(fpTLNextWordPos(&line, &index, first, 0), 1);
  EXPECT_EQ(line, first);
  EXPECT_EQ(index, 4) << "the next word's start";
}

TEST_F(TextSelectTest, ACountOfCharactersFromAPositionRunsOverLinesAndStopsAtTheStoryEnd) {
  TLine* first = linesOf("BT /F1 12 Tf 10 50 Td (abc) Tj 0 -20 Td (de) Tj ET\n");
  ASSERT_NE(first, nullptr);
  SelectPtr selection = own(fpTLSelectStory(first));
  const struct {
    int32_t index, n;
    // From 1, three characters are b, c and, on the next line, d; 99 stops at e. A count of 0
    // takes what stands before the position on its line, so 2 gives ab.
    const char16_t* text;
  } rows[] = {{1, 3, u"bcd"}, {2, 1, u"c"}, {1, 99, u"bcde"}, {2, 0, u"ab"}};
  for (const auto& row : rows) {
    // One selection is refilled in place for all rows, so each call must replace both of its ends.
    ASSERT_EQ(fpTLSelectSetFromCount(selection.get(), first, row.index, row.n), 1) << row.index << " " << row.n;
    EXPECT_EQ(selected(selection.get()), row.text) << row.index << " " << row.n;
  }
  EXPECT_EQ(fpTLSelectSetFromCount(selection.get(), first, 0, 0), 0) << "nothing before the line's start";
  EXPECT_EQ(fpTLSelectSetFromCount(selection.get(), first, 3, 1), 0) << "no character at the line's end";
  EXPECT_EQ(selected(selection.get()), u"ab") << "a failed call leaves the selection as it was";
}

TEST_F(TextSelectTest, CopyAndDelete) {
  TLine* first = linesOf("BT /F1 12 Tf 10 50 Td (ab) Tj 0 -20 Td (cd) Tj ET\n");
  ASSERT_NE(first, nullptr);
  SelectPtr all = own(fpTLSelectStory(first));
  // Unlike the plain text of a selection, a copy puts a node between lines: a, b, separator, c, d.
  TLNodeList* list = fpTLCopy(all.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 5) << "a separator between the lines";
  // The text has to be made before the list is freed, and it is released separately.
  std::unique_ptr<char16_t, decltype(&std::free)> copied(fpTLNodeListToText(list), &std::free);
  EXPECT_EQ(std::u16string(copied.get()), u"ab cd");
  fpTLNodeListFree(list);
  // Noted before the deletion, since the line no longer leads to this node afterwards.
  VisObj* b = first->nodes[1];
  // From b to c across the line end. Each line loses one character, and the two lines are not
  // joined.
  SelectPtr middle = own(fpTLCreateSelection(first, b, first->next->nodes[0]));
  ASSERT_EQ(fpTLSelectDeleteText(middle.get()), 0);
  EXPECT_EQ(text(first), "a");
  EXPECT_EQ(text(first->next), "d");
  EXPECT_FALSE(fpPageHasVis(page, b)) << "deleted characters leave the page";
}

TEST_F(TextSelectTest, InsertedTextTurnsLineEndsAndTabsIntoControls) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (xy) Tj ET\n");
  ASSERT_NE(line, nullptr);
  // Eight characters go in and seven come out, because a carriage return with its line feed makes
  // one control.
  EXPECT_EQ(fpTLInsertText(line, 1, u"a\r\nb\rc\td", nullptr, 0), 7);
  EXPECT_EQ(text(line), "xa|b|c dy");
  // The pair ends the paragraph, while the lone carriage return at index 4 only breaks the line.
  EXPECT_EQ(fpTLControlCode(line->nodes[2]), kTLParaEnd);
  EXPECT_EQ(fpTLControlCode(line->nodes[4]), kTLForcedBreak);
  // After the insertion y stands at index 8 and the inserted d just before it at 7.
  const FPCharEntry& y = fpVisText(line->nodes[8])->glyphs->entries[0];
  const FPCharEntry& d = fpVisText(line->nodes[7])->glyphs->entries[0];
  EXPECT_NEAR(y.x0, d.x1, 0.01) << "the characters after the insertion move on";
}

TEST_F(TextSelectTest, TextIsInsertedInTheGivenFontOrRefusedOutsideTheLine) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (xy) Tj ET\n");
  ASSERT_NE(line, nullptr);
  FPFont* font = fpVisText(line->nodes[0])->font;
  // An index equal to the line's count is allowed and appends. Below, with four characters in the
  // line, 5 is refused.
  EXPECT_EQ(fpTLInsertText(line, 2, u"zz", font, 20), 2);
  EXPECT_EQ(text(line), "xyzz");
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[3])->textHeight, 20) << "the size given";
  struct Refused {
    TLine* line;
    int32_t index;
    const char16_t* text;
    int error;
  };
  for (const Refused& r : {Refused{nullptr, 0, u"a", kErrInvalidArgument}, Refused{line, 0, nullptr, kErrInvalidArgument},
                           Refused{line, -1, u"a", kErrOutOfRange}, Refused{line, 5, u"a", kErrOutOfRange}}) {
    // Cleared for each row, so that an error left by the row before can't pass for this one.
    trvClearError();
    EXPECT_EQ(fpTLInsertText(r.line, r.index, r.text, nullptr, 0), -1) << r.index;
    EXPECT_EQ(trvGetError(), r.error) << r.index;
  }
  EXPECT_EQ(text(line), "xyzz") << "nothing inserted";
}

TEST_F(TextSelectTest, WordsAreWalkedToTheEndOfTheRange) {
  TLine* first = linesOf("BT /F1 12 Tf 10 50 Td (one, two) Tj 0 -20 Td (three four) Tj ET\n");
  ASSERT_NE(first, nullptr);
  // Index 6 of the second line is the f of four. The range ends there, which leaves that word out.
  std::unique_ptr<TLWordEnum, decltype(&std::free)> words(fpTLEnumWords(first, 0, first->next, 6), &std::free);
  ASSERT_NE(words, nullptr);
  std::vector<std::u16string> found;
  int state = -1;
  char16_t* word = nullptr;
  TLSelect* selection = nullptr;
  // Each round hands over a new text and a new selection, and the loop must free both before it
  // asks for the next word.
  while (fpTLNextWord(words.get(), &word, &selection, &state)) {
    if (word) found.push_back(word);
    std::free(word);
    std::free(selection);
  }
  EXPECT_EQ(found, (std::vector<std::u16string>{u"one", u"two", u"three"}));
  EXPECT_EQ(state, 1) << "the end position was reached";
  EXPECT_EQ(word, nullptr) << "the text out-parameter is left alone by the end state";
}

}  // namespace
}  // namespace folvo::test
