// Typing into a story of two paragraphs: characters inserted, deleted and
// re-flowed inside the measure, each keystroke its own undo group, undo
// back to the original step by step, and the edge cases of breaks at the
// start of a line, the story's last paragraph end and merged paragraphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/objects/object_make.h"
#include "edit/justify/justify.h"
#include "edit/layout/char_fonts.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/story_reflow.h"
#include "edit/layout/story_typing.h"
#include "edit/styles/styles.h"
#include "edit/undo/text_undo_switch.h"
#include "edit/undo/undo.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

// Time stands still for the justifier while a test runs, so no result can depend on how fast the
// machine is.
double typingClock() { return 500.0; }

constexpr const char* kTypingStory =
    "BT /F1 12 Tf 10 180 Td (The quick brown fox jumps over the) Tj\n"
    "0 -14 Td (lazy dog and keeps on running far.) Tj\n"
    "0 -14 Td (A second paragraph starts here and) Tj\n"
    "0 -14 Td (ends on this line.) Tj ET\n";

// What a story looks like at one moment: its text by lines and where each
// character stands.
struct StoryState {
  std::vector<std::string> lines;
  // One flat list over the lines in order, so the first line's characters come first. It also
  // holds the soft spaces that `lines` leaves out, which makes it the stricter half of the
  // comparison.
  std::vector<float> starts;
  // The floats are compared exactly. An undo must give back the very positions that stood before,
  // not recomputed ones that come close.
  bool operator==(const StoryState&) const = default;
};

// googletest finds this by its name and argument type, and prints both states with it when an
// EXPECT_EQ fails.
void PrintTo(const StoryState& s, std::ostream* out) {
  for (const std::string& line : s.lines) *out << "[" << line << "]";
  for (float x : s.starts) *out << " " << x;
}

// Each test starts with story(), which also fills measure_ and tall_. The helpers then read the
// story through its line list, from the first line on.
class TypingTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    fpTLSetJustifyClock(typingClock);
  }
  void TearDown() override {
    // The clock is a global hook, so it is taken out again here; otherwise tests of other fixtures
    // would run with the stopped one.
    fpTLSetJustifyClock(nullptr);
    LayoutTest::TearDown();
  }

  // The story of kTypingStory in a galley as wide as its widest line: two
  // left-aligned paragraphs of two lines; the undo stack empty.
  TLine* story() {
    TLine* first = linesOf(kTypingStory);
    if (!first) return nullptr;
    FPRect rect = first->box;
    // The extra point at the right gives the widest line room to stay unbroken. The bottom ends 40
    // below the lowest line box.
    for (TLine* l = first; l; l = l->next) {
      rect.right = std::max(rect.right, l->box.right + 1);
      rect.bottom = std::min(rect.bottom, l->box.bottom - 40);
    }
    if (fpGalleyCreate(first, &rect) != 0) return nullptr;
    tall_ = rect;
    // The second and fourth lines, which end the two paragraphs. The chain of next pointers counts
    // on the content having given four lines.
    for (TLine* end : {first->next, first->next->next->next}) {
      if (fpTLSetLineEnd(end, kTLParaEnd) != 0) return nullptr;
      VisObj* mark = nullptr;
      fpTLGetParaDict(end, &mark);
      FPDict* style = fpDocCreateStyle(doc, nullptr, fpVisText(first->nodes[0])->font, 12);
      if (!mark || !style) return nullptr;
      // A paragraph's properties live in the dictionary on its end mark, so the mark gets its
      // style here before the indents and the leading are set.
      mark->tag = fpObjMakeDict(style);
      TLine* paraFirst = fpTLParaFirstLine(end);
      fpTLSetParaReal(paraFirst, "StartIndent", 0);
      fpTLSetParaReal(paraFirst, "TextIndent", 0);
      fpTLSetParaReal(paraFirst, "EndIndent", 0);
      fpTLDeriveLeading(paraFirst);
    }
    fpTLDeriveSpaceAfter(first);
    fpGalleyGetUprightBox(first->galley, &measure_);
    // The tests count undo steps down to zero and look through the stack for snapshots, so nothing
    // recorded while building the story may remain on it.
    fpSelectUndoClear(select());
    // As the view leaves a story it has drawn.
    for (TLine* l = first; l; l = l->next) fpTLLineTakeChanged(l);
    return first;
  }

  // Soft spaces a re-flow leaves at line ends are not text.
  static std::string lineText(TLine* line) {
    // text() shows a soft space as '?'. A real question mark at a line's end would be cut as well,
    // but the story has none.
    std::string t = text(line);
    while (!t.empty() && t.back() == '?') t.pop_back();
    return t;
  }

  // Lines without characters are passed over, so an empty line left in the list by a re-flow does
  // not make two states differ.
  static StoryState state(TLine* first) {
    StoryState s;
    for (TLine* l = first; l; l = l->next) {
      if (l->count == 0) continue;
      s.lines.push_back(lineText(l));
      for (int32_t i = 0; i < l->count; ++i) s.starts.push_back(fpVisText(l->nodes[i])->textMatrix.e);
    }
    return s;
  }

  // The text without blanks, breaks and marks, so it stays the same wherever the lines are broken.
  // The story holds no '|' or '?' of its own, so no real text is lost.
  static std::string words(TLine* first) {
    std::string all;
    for (TLine* l = first; l; l = l->next) all += text(l);
    std::string out;
    for (char c : all)
      if (c != ' ' && c != '|' && c != '?') out += c;
    return out;
  }

  // Every line's visible characters end inside the galley.
  void expectInsideMeasure(TLine* first) {
    for (TLine* l = first; l; l = l->next) {
      if (l->count == 0 || fpTLLineIsInvisible(l)) continue;
      const int32_t last = fpTLLastVisibleIndex(l);
      if (last < 0) continue;
      FPRect box;
      // A failed ASSERT leaves this helper only, and the calling test goes on. The 0.1 allowed
      // below is for float rounding.
      ASSERT_TRUE(fpTLGetCharBBox(l, last, &box));
      EXPECT_LE(box.right, measure_.right + 0.1f) << text(l);
    }
  }

  // Takes back the newest undo group, however many records it holds. The caller owns the returned
  // info and has to free it.
  void undoOnce() {
    FPUndoInfo* info = fpSelectUndoStep(select());
    ASSERT_NE(info, nullptr) << trvGetErrorMsg();
    fpUndoInfoFree(info);
  }

  // The galley's box as read back once it is made. Its right edge is the limit that typed and
  // right-set lines are held against.
  FPRect measure_{};
  FPRect tall_{};  // the galley 40 deeper than its text
};

TEST_F(TypingTest, AWordTypedIntoAParagraphStaysInsideTheMeasureAndUndoesKeyByKey) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  const std::string original = words(first);
  std::vector<StoryState> states = {state(first)};
  TLine* line = first;
  int32_t index = 10;  // before "brown"
  for (char c : std::string("very ")) {
    // The call moves both line and index to the caret's new place. Passing the same two variables
    // each time lets the word go on correctly even if a re-flow carries the caret to another line.
    ASSERT_EQ(fpTLTypeChar(&line, &index, c), 0) << trvGetErrorMsg();
    states.push_back(state(first));
  }
  EXPECT_EQ(words(first), "Thequickverybrownfoxjumpsoverthelazydogandkeepsonrunningfar.Asecondparagraphstartshereandendsonthisline.");
  EXPECT_EQ(fpTLGetCharCodeAtPos(line, index), 'b') << "the caret follows the typed word";
  expectInsideMeasure(first);
  // states holds six entries, the original and one for each of the five keys. The test and
  // decrement in one let step run 4, 3, 2, 1, 0 inside the body, so the last undo is compared with
  // the original and the unsigned wrap after it is never used as an index.
  for (size_t step = states.size() - 1; step-- > 0;) {
    undoOnce();
    EXPECT_EQ(state(first), states[step]) << "after undoing back to keystroke " << step;
  }
  EXPECT_EQ(words(first), original);
  EXPECT_EQ(fpSelectUndoCount(select()), 0);
}

TEST_F(TypingTest, FiveTypedAndFiveDeletedGiveTheTextBackAndUndoReturnsThroughBoth) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  const StoryState original = state(first);
  TLine* line = first->next;
  // Just behind "lazy", so the typed letters join that word.
  int32_t index = 4;
  for (char c : std::string("abcde")) ASSERT_EQ(fpTLTypeChar(&line, &index, c), 0) << trvGetErrorMsg();
  const std::string typed = words(first);
  EXPECT_NE(typed.find("lazyabcde"), std::string::npos) << typed;
  // With 0 as the last argument the character before the caret goes: the caret stands behind
  // "abcde", and five calls take exactly those letters away.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(fpTLTypeDelete(&line, &index, 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(state(first).lines, original.lines) << "the same text, broken as before";
  for (int i = 0; i < 5; ++i) undoOnce();
  EXPECT_EQ(words(first), typed) << "the deletions undone";
  for (int i = 0; i < 5; ++i) undoOnce();
  EXPECT_EQ(state(first), original);
}

TEST_F(TypingTest, AParagraphEndTypedAtALineStartEndsThePreviousLine) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  TLine* second = first->next;
  // Index 0 of a line is the same place in the text as the end of the line before, and the break
  // is expected there, leaving the second line's own text alone.
  ASSERT_EQ(fpTLInsertChar(second, 0, kTLParaEnd, nullptr, 0), 0) << trvGetErrorMsg();
  EXPECT_TRUE(fpTLLineEndsPara(first)) << text(first);
  EXPECT_EQ(text(second).substr(0, 4), "lazy");
}

TEST_F(TypingTest, TheStorysLastParagraphEndIsKept) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  TLine* last = first->next->next->next;
  const std::string before = text(last);
  // Deleting the story's last end mark reports success but changes nothing. Valid indices run from
  // 0 to count inclusive, and only one beyond count is an error.
  EXPECT_EQ(fpTLDeleteChar(last, last->count - 1), 0);
  EXPECT_EQ(text(last), before);
  EXPECT_EQ(fpTLDeleteChar(last, last->count), 0) << "index = count deletes nothing";
  EXPECT_NE(fpTLDeleteChar(last, last->count + 1), 0);
  EXPECT_STREQ(trvGetErrorMsg(), "fpTLDeleteChar");
}

TEST_F(TypingTest, DeletingTheParagraphEndBetweenTwoGivesTheMergedParagraphTheFirstsProperties) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  TLine* end = first->next;
  ASSERT_EQ(fpTLSetParaReal(first, "SpaceAfter", 7), 0);
  // Fetched before the deletion, since afterwards the mark is no longer the last node of its line.
  VisObj* firstMark = end->nodes[end->count - 1];
  ASSERT_EQ(fpTLDeleteChar(end, end->count - 1), 0) << trvGetErrorMsg();
  TLine* last = end->next->next;
  // The pointers are compared, not the contents: the merged paragraph's mark must hold the first
  // paragraph's own dictionary rather than an equal copy.
  EXPECT_EQ(last->nodes[last->count - 1]->tag.v.dict, firstMark->tag.v.dict);
  EXPECT_FLOAT_EQ(fpTLGetParaReal(first, "SpaceAfter"), 7);
  fpUndoInfoFree(fpSelectUndoStep(select()));
  EXPECT_NE(last->nodes[last->count - 1]->tag.v.dict, firstMark->tag.v.dict) << "undo gives the old dictionary back";
}

TEST_F(TypingTest, AParagraphIsSnapshotOnceUntilItsFirstEditIsUndone) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  auto snapshots = [&] {
    int n = 0;
    auto* records = reinterpret_cast<FPUndoRecord**>(select()->undo->data);
    // The kind is tested first, so the name is asked for only on text layout records.
    for (int32_t i = 0; i < select()->undoTop; ++i)
      if (records[i]->kind == kUndoTextLayout && std::string(fpTLUndoRecordName(records[i])) == "snap-shot") ++n;
    return n;
  };
  TLine* line = first;
  int32_t index = 3;
  ASSERT_EQ(fpTLTypeChar(&line, &index, 'x'), 0) << trvGetErrorMsg();
  EXPECT_EQ(snapshots(), 1) << "the typed paragraph alone: the one below only moves";
  ASSERT_EQ(fpTLTypeChar(&line, &index, 'y'), 0) << trvGetErrorMsg();
  EXPECT_EQ(snapshots(), 1) << "an edited paragraph is not snapshot again";
  undoOnce();
  undoOnce();
  EXPECT_EQ(snapshots(), 0);
  ASSERT_EQ(fpTLTypeChar(&line, &index, 'z'), 0) << trvGetErrorMsg();
  EXPECT_EQ(snapshots(), 1) << "undone, its first edit snapshots it again";
}

TEST_F(TypingTest, ReflowLeavesAParagraphWithoutAnAlignmentAsItStands) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  const FPObj none = fpObjMakeName(fpNameIntern("As is (none)"));
  ASSERT_EQ(fpTLSetParaProperty(first, "TextAlign", &none), 0);
  const std::vector<float> starts = state(first).starts;
  const std::string firstLine = text(first);
  // story() has taken every line's changed mark, so one is set again to give the re-flow something
  // to look at.
  fpTLLineMarkChanged(first);
  EXPECT_EQ(fpTLReflow(first, nullptr, nullptr), 0) << trvGetErrorMsg();
  EXPECT_EQ(text(first), firstLine);
  // starts runs over the whole story, but its first first->count entries belong to this line, so i
  // serves for both.
  for (int32_t i = 0; i < first->count; ++i) EXPECT_FLOAT_EQ(state(first).starts[i], starts[i]);
  EXPECT_EQ(fpTLJustifyPara(first, nullptr, nullptr), first->next);
}

TEST_F(TypingTest, TheReflowGroupIsClosedAndRecordingOnAgain) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  fpTLLineMarkChanged(first);
  ASSERT_EQ(fpTLReflow(first, nullptr, nullptr), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpSelectUndoCountToMark(select()), 0) << "no group left open";
  EXPECT_TRUE(fpDocTextUndoOn(doc));
}

TEST_F(TypingTest, FitTextClosesItsGroupAndLeavesAFittingStory) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpGalleyResize(first->galley, &tall_), 0) << trvGetErrorMsg();
  // Clears whatever the resize recorded, so that the check for an open group below concerns Fit
  // Text alone.
  fpSelectUndoClear(select());
  float gap = 0;
  EXPECT_EQ(fpTLStoryFitState(first, &gap), 2) << "the galley reaches 40 below the text";
  EXPECT_GT(gap, 2);
  ASSERT_EQ(fpTLFitText(first, nullptr, nullptr), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpSelectUndoCountToMark(select()), 0) << "the Fit Text group is closed";
  // Kept aside because the next call overwrites gap. The comparison takes the absolute value,
  // since a fit may end slightly past the foot and turn the gap negative.
  const float before = gap;
  fpTLStoryFitState(first, &gap);
  EXPECT_LT(std::fabs(gap), before) << "the leading grew towards the galley's foot";
}

TEST_F(TypingTest, AHyphenIsAppendedAsASoftHyphen) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpTLAppendHyphen(first, nullptr, nullptr), 0) << trvGetErrorMsg();
  EXPECT_TRUE(fpTLIsSoftHyphenAt(first, first->count - 1));
  // The code reads back as an ordinary '-', so the code alone does not tell a soft hyphen from a
  // typed one.
  EXPECT_EQ(fpTLGetCharCodeAtPos(first, first->count - 1), '-');
}

TEST_F(TypingTest, ALineRejustifiedAloneKeepsItsTextItsEndAndItsParagraphsAlignment) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  const std::string before = lineText(first);
  // 'R' holds for this one line only. To set it alone it is given a paragraph end for the moment,
  // and the checks below make sure that this end is gone and the paragraph is still 'L'.
  ASSERT_EQ(fpTLRejustifyLines(first, first, 'R'), 0) << trvGetErrorMsg();
  EXPECT_EQ(lineText(first), before);
  EXPECT_FALSE(fpTLLineEndsPara(first)) << "its paragraph end taken away again";
  EXPECT_EQ(fpTLGetParaAlign(first), 'L');
  const int32_t last = fpTLLastVisibleIndex(first);
  FPRect box;
  ASSERT_TRUE(fpTLGetCharBBox(first, last, &box));
  EXPECT_NEAR(box.right, measure_.right, 0.5f) << "set against the right edge";
  EXPECT_TRUE(fpTLLineEndsPara(first->next)) << "the next line's paragraph end untouched";
}

TEST_F(TypingTest, TypingCostsMemoryLinearInTheCharactersTyped) {
  // What typing keeps: the undo records and the new characters with their
  // lines; a story's snapshot is taken once, whatever is typed after it.
  auto kept = [&](int n) -> std::size_t {
    TLine* first = story();
    // EXPECT and a plain return, because ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(first, nullptr) << trvGetErrorMsg();
    if (!first) return 0;
    // Measured after the story is built, so its own cost stays out. Every sixth character typed
    // below is a blank, which gives the lines places to break.
    const std::size_t before = trvChainUsed(select()->undoChain) + trvChainUsed(fpTLChain(doc));
    TLine* line = first;
    int32_t index = 10;
    for (int i = 0; i < n; ++i) EXPECT_EQ(fpTLTypeChar(&line, &index, "abcde "[i % 6]), 0) << trvGetErrorMsg();
    return trvChainUsed(select()->undoChain) + trvChainUsed(fpTLChain(doc)) - before;
  };
  const std::size_t small = kept(50);
  const std::size_t large = kept(200);
  EXPECT_GT(small, 0u);
  // Four times the characters may cost four and a half times the memory plus 4096 bytes. If 50
  // characters kept 10000 bytes, 200 could keep 49096: linear growth, about 40000, passes, and
  // quadratic growth, about 160000, fails.
  EXPECT_LE(large, small * 9 / 2 + 4096) << "at 50: " << small << " bytes, at 200: " << large;
}

// Typing paragraph ends one after another: each keystroke lays out the
// paragraphs it splits and moves the text below, so n of them cost n
// times a keystroke (not n times all the lines after it), each with a few
// undo records, and all of them undone give the story back as it was.
TEST_F(TypingTest, ParagraphEndsTypedOneAfterAnotherCostEachTheSame) {
  auto work = [&](int n) -> uint64_t {
    TLine* first = story();
    EXPECT_NE(first, nullptr) << trvGetErrorMsg();
    if (!first) return 0;
    TLine* line = first;
    int32_t index = 10;
    EXPECT_EQ(fpTLTypeChar(&line, &index, kTLParaEnd), 0) << trvGetErrorMsg();  // the first snapshots
    const int32_t records = fpSelectUndoCount(select());
    const uint64_t before = trvWorkDone();
    for (int i = 0; i < n; ++i) EXPECT_EQ(fpTLTypeChar(&line, &index, kTLParaEnd), 0) << trvGetErrorMsg();
    EXPECT_LE(fpSelectUndoCount(select()) - records, 8 * n) << "a few records a keystroke";
    return trvWorkDone() - before;
  };
  const uint64_t small = work(25), large = work(100);
  EXPECT_GT(small, 0u);
  // The same kind of bound for work: 8000 at 25 would allow 38000 at 100, where linear growth
  // needs about 32000 and quadratic about 128000.
  EXPECT_LE(large, small * 9 / 2 + 2000) << "work at 25: " << small << ", at 100: " << large;
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  const StoryState before = state(first);
  TLine* line = first;
  int32_t index = 10;
  for (int i = 0; i < 30; ++i) ASSERT_EQ(fpTLTypeChar(&line, &index, kTLParaEnd), 0) << trvGetErrorMsg();
  for (int i = 0; i < 30; ++i) undoOnce();
  EXPECT_EQ(state(first), before);
}

TEST_F(TypingTest, ARunOfDeletionsInOneGroupComesBackWhole) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  const StoryState before = state(first);
  ASSERT_EQ(fpSelectUndoBegin(select(), "delete"), 0);
  // The index stays at 4 because the rest of the line moves down after each deletion, so the five
  // calls remove "quick" letter by letter. Both blanks around it remain, hence the two in "The
  // bro".
  for (int i = 0; i < 5; ++i) ASSERT_EQ(fpTLDeleteChar(first, 4), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  EXPECT_EQ(lineText(first).substr(0, 8), "The  bro");
  undoOnce();
  EXPECT_EQ(state(first).lines, before.lines);
  EXPECT_EQ(fpSelectUndoCount(select()), 0);
}

struct MapCase {
  int unicode;
  // The code expected in the font, or -1 where the font has no such character.
  int code;
};

TEST_F(TypingTest, UnicodeMapsIntoTheFontOrFails) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  FPFont* font = fpVisText(first->nodes[0])->font;
  for (const MapCase& c : {MapCase{'a', 'a'}, MapCase{'-', '-'}, MapCase{0x4E00, -1}}) {
    EXPECT_EQ(fpTLMapUnicode(font, c.unicode), c.code) << c.unicode;
  }
  EXPECT_EQ(fpTLMapUnicode(nullptr, 'a'), -1);
  EXPECT_STREQ(trvGetErrorMsg(), "No such character in font");
  const char16_t plain[] = u"fox";
  const char16_t han[] = u"\u4E00";
  EXPECT_EQ(fpTLFontCanShowText(first, 3, plain, nullptr), 1);
  EXPECT_EQ(fpTLFontCanShowText(first, 3, han, nullptr), 0);
  // With a length of 0 there is nothing to show, so the answer is yes even without a line and
  // whatever the text pointer holds.
  EXPECT_EQ(fpTLFontCanShowText(nullptr, 0, han, nullptr), 1);
}

TEST_F(TypingTest, ACharacterNoFontShowsIsRefusedAndChangesNothing) {
  TLine* first = story();
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  const StoryState before = state(first);
  TLine* line = first;
  int32_t index = 3;
  // The character is refused as a whole: an error that names the cause, the same lines and
  // positions, and no undo step that would do nothing.
  EXPECT_NE(fpTLTypeChar(&line, &index, 0x4E00), 0);
  EXPECT_NE(std::string(trvGetErrorMsg()).find("since it is unavailable\nin the current font\n"), std::string::npos);
  EXPECT_EQ(state(first), before);
  EXPECT_EQ(fpSelectUndoCount(select()), 0) << "the group opened for it is dropped";
}

}  // namespace
}  // namespace folvo::test

namespace folvo::test {
namespace {

// A font the editor cannot add characters to: no blank, no hyphen.
constexpr const char* kType3Fonts =
    "<< /Font << /F1 << /Type /Font /Subtype /Type3 /FontBBox [0 0 500 500] /FontMatrix [0.001 0 0 0.001 0 0]"
    " /CharProcs << >> /Encoding << /Differences [97 /a] >> /FirstChar 97 /LastChar 97 /Widths [500] >> >> >>";

int gHyphenAsked = 0;
// Counts the call and answers with the new count, which is never zero and so always means yes. A
// caller that asked again after each yes would not come to an end.
int alwaysOfferAnother(FPFont*, int, void*) { return ++gHyphenAsked; }

class UnshowableFontTest : public LayoutTest {
 protected:
  // A bare line of three characters, with no galley or paragraph set up around it. Null when the
  // content gave no text nodes.
  TLine* aaaLine() {
    loadContent("BT /F1 12 Tf 10 10 Td (aaa) Tj ET\n", kType3Fonts);
    std::vector<VisObj*> nodes = textNodes();
    if (nodes.empty()) return nullptr;
    return fpTLLineFromNodes(page, nodes.data(), static_cast<int32_t>(nodes.size()), nullptr);
  }
};

TEST_F(UnshowableFontTest, ABlankNoFontShowsBecomesASoftSpace) {
  TLine* line = aaaLine();
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpTLInsertChar(line, 1, ' ', nullptr, 0), 0) << trvGetErrorMsg();
  // The insertion succeeds although the font has only "a": the new node between the first two
  // letters carries the soft space code in place of a glyph code.
  EXPECT_EQ(static_cast<int>(fpVisText(line->nodes[1])->glyphs->entries[0].code), kTLSoftSpace);
  EXPECT_EQ(line->count, 4);
}

TEST_F(UnshowableFontTest, AHyphenCallbackThatKeepsAnsweringYesIsAskedOnce) {
  TLine* line = aaaLine();
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  gHyphenAsked = 0;
  // The callback says yes but leaves the font as it was, so the second look for a hyphen fails too
  // and the call gives up with an error.
  EXPECT_EQ(fpTLAppendHyphen(line, alwaysOfferAnother, nullptr), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "No Hyphen character in font");
  EXPECT_EQ(gHyphenAsked, 1);
  EXPECT_EQ(line->count, 3) << "nothing appended";
}

}  // namespace
}  // namespace folvo::test
