// Paragraph justification on hand-made pages: lines broken within their
// measure, words kept in order, placement by alignment, hyphenation, the
// repeatable search and a second justification that changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/base/hyphenation.h"
#include "core/objects/object_make.h"
#include "edit/styles/styles.h"
#include "edit/justify/justify.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/paragraphs.h"
#include "layout/layout_test.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Returns the same time at each reading, so with this clock no time passes during a search and the
// result depends on the text and the settings alone, not on the speed of the machine.
double frozenClock() { return 1000.0; }

// A clock that jumps past the time limit at every reading.
double gJumpingTime = 0;
double jumpingClock() { return gJumpingTime += 10; }

// Each Tj string becomes one text node and so one starting line of the paragraph, 14 points below
// the one before. The strings carry no blank at their ends; words() supplies the separation, so
// "keep" and "its" count as two words.
constexpr const char* kText =
    "BT /F1 12 Tf 10 180 Td (Hyphenation of words lets a justified paragraph keep) Tj\n"
    "0 -14 Td (its spaces even where long words such as hyphenation) Tj\n"
    "0 -14 Td (would otherwise leave wide gaps between the words of a) Tj\n"
    "0 -14 Td (line, and the search weighs every way of breaking.) Tj ET\n";

class JustifyTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    fpTLSetJustifyClock(frozenClock);
  }
  // The clock and the dictionary are set without naming a document, so they would outlast the
  // test. Freeing the dictionary here lets a later test that loads none run without hyphenation
  // patterns.
  void TearDown() override {
    fpTLSetJustifyClock(nullptr);
    hyphenationDictFree();
    LayoutTest::TearDown();
  }

  // The lines of `content` as one paragraph of a galley, measured `width`.
  TLine* paragraph(const std::string& content, float width) {
    // The build order matters: lines are linked first, then the galley is made from the head of
    // the chain, then the last line gets its paragraph end, because the node that carries the
    // paragraph's settings is looked up through that end. Any failing step returns null, which the
    // tests check before going on.
    loadContent(content, kLayoutFonts);
    TLine* first = nullptr;
    TLine* last = nullptr;
    for (VisObj* node : textNodes()) {
      TLine* line = fpTLLineFromNodes(page, &node, 1, nullptr);
      if (!line) return nullptr;
      fpTLLinkLines(last, line);
      if (!first) first = line;
      last = line;
    }
    // A copy of the first line's box, which serves merely as a starting size: setting up the
    // galley fits its box to the lines. That is why the indents below are worked out from the box
    // read back afterwards.
    const FPRect rect = first->box;
    if (fpGalleyCreate(first, &rect) != 0 || fpTLSetLineEnd(last, kTLParaEnd) != 0) return nullptr;
    VisObj* end = nullptr;
    // Called for the node it hands back in `end`. The new 12 point style is hung on that node's
    // tag, and the indents are then set through the paragraph's first line.
    fpTLGetParaDict(first, &end);
    FPDict* style = fpDocCreateStyle(doc, nullptr, fpVisText(first->nodes[0])->font, 12);
    if (!end || !style) return nullptr;
    end->tag = fpObjMakeDict(style);
    FPRect box;
    fpGalleyGetUprightBox(first->galley, &box);
    left_ = box.left;
    fpTLSetParaReal(first, "StartIndent", 0);
    fpTLSetParaReal(first, "TextIndent", 0);
    // The measure is imposed by the right indent, not by resizing the galley. With a box 280 wide,
    // a width of 200 gives an indent of 80, while a width of 300 gives -20 and lets lines run past
    // the box.
    fpTLSetParaReal(first, "EndIndent", box.right - box.left - width);
    measure_ = width;
    return first;
  }

  // The line's text, soft spaces as blanks, its paragraph end left out.
  static std::string plain(TLine* line) {
    std::string t;
    for (int32_t i = 0; i < line->count; ++i) {
      const int u = fpTLGetCharCodeAtPos(line, i);
      // Skipping control characters keeps the paragraph end out of the comparison. Codes of 128
      // and above all become '?', so two texts that differ just in such characters compare as
      // equal.
      if (fpTLIsControlChar(line->nodes[i])) continue;
      t.push_back(u == kTLSoftSpace ? ' ' : (u < 128 ? static_cast<char>(u) : '?'));
    }
    return t;
  }

  // Undoes the line breaking so that texts can be compared before and after justification. A line
  // that ends in a hyphen loses it and is glued to the next, so "Long hyphen-" and "ation goes on"
  // give Long, hyphenation, goes, on. Other lines are followed by a blank; doubled blanks and
  // empty lines add no word.
  static std::vector<std::string> words(TLine* first) {
    std::string all;
    for (TLine* line = first; line; line = line->next) {
      std::string t = plain(line);
      if (fpTLLineEndsWithHyphen(line) && !t.empty() && t.back() == '-') {
        t.pop_back();
        all += t;
      } else {
        all += t + " ";
      }
    }
    std::vector<std::string> out;
    std::string word;
    // The extra blank flushes the last word when the last line was joined as a hyphenated one; in
    // the other case `all` already ends in a blank.
    for (char c : all + " ") {
      if (c != ' ') {
        word += c;
      } else if (!word.empty()) {
        out.push_back(word);
        word.clear();
      }
    }
    return out;
  }

  // Cuts the paragraph's galley to one line (`width` wide unless 0) and
  // lets the story go on in a second galley lower down the page, which it
  // returns (null on failure). A galley's set-up fits its box to its
  // lines, so both boxes are set afterwards.
  TextGalley* continueBelow(TLine* first, float width) {
    // A reference into the galley itself, so the assignments below resize it. A height of 16 has
    // room for one line of 12 point text set 14 points apart, but not for two.
    FPRect& foot = first->galley->node.obj.bbox;
    foot.bottom = foot.top - 16;
    if (width > 0) foot.right = foot.left + width;
    TLine* last = fpTLLastLine(first);
    const FPRect lower = {100, 10, 10, 310};
    // The appended line follows the paragraph's last line and becomes the first line of the new
    // galley, which links the second galley into the same story.
    if (fpTLAppendLine(last) != 0 || fpGalleyCreate(last->next, &lower) != 0) return nullptr;
    TextGalley* second = last->next->galley;
    second->node.obj.bbox = lower;
    return second != first->galley ? second : nullptr;
  }

  // Updates the line's box before reading it. Checks that read box.left directly rely on a call of
  // this for the same line just before, so keep that order.
  float right(TLine* line) {
    fpTLLineUpdateBox(line);
    return line->box.right;
  }

  // Left edge and width of the measure, as set by the latest call of paragraph(). A line's right
  // limit is their sum.
  float left_ = 0;
  float measure_ = 0;
};

TEST_F(JustifyTest, EveryAlignmentKeepsItsLinesInsideTheMeasureAndItsWordsInOrder) {
  for (int align : {'L', 'R', 'C', 'F'}) {
    for (float width : {300.0f, 200.0f, 130.0f}) {
      TLine* first = paragraph(kText, width);
      ASSERT_NE(first, nullptr) << trvGetErrorMsg();
      const std::vector<std::string> before = words(first);
      // `line` goes in as the paragraph's first line and comes back as its last, while `first`
      // stays the head of the chain for the walks below.
      TLine* line = first;
      ASSERT_EQ(fpTLJustify(&line, align, nullptr, nullptr), 0) << trvGetErrorMsg();
      ASSERT_NE(line, nullptr);
      EXPECT_TRUE(fpTLLineEndsPara(line));
      EXPECT_EQ(words(first), before) << char(align) << width;
      for (TLine* l = first; l; l = l->next) {
        ASSERT_GT(l->count, 0);
        EXPECT_LE(right(l), left_ + measure_ + 0.1f) << char(align) << width << " " << plain(l);
        EXPECT_GE(l->box.left, left_ - 0.1f);
        // Right-aligned lines all reach the right edge. Justified ones do so except for the last,
        // which is not stretched. Centred lines are held to neither edge, just to the limits
        // checked above.
        const bool endsFull = align == 'R' || (align == 'F' && l->next);
        const bool startsLeft = align == 'L' || align == 'F';
        if (endsFull) {
          EXPECT_NEAR(right(l), left_ + measure_, 0.1f) << char(align) << width << " " << plain(l);
        }
        if (startsLeft) {
          EXPECT_NEAR(l->box.left, left_, 0.1f);
        }
        if (l->next) {
          EXPECT_LT(l->next->baseline, l->baseline);
        }
      }
    }
  }
}

TEST_F(JustifyTest, LinesBelowAGalleysFootMoveIntoTheNextGalley) {
  TLine* first = paragraph(kText, 200);
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  const std::vector<std::string> before = words(first);
  TextGalley* second = continueBelow(first, 0);
  ASSERT_NE(second, nullptr) << trvGetErrorMsg();
  TLine* line = first;
  ASSERT_EQ(fpTLJustify(&line, 'L', nullptr, nullptr), 0) << trvGetErrorMsg();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->galley, second) << "the paragraph ends in the second galley";
  EXPECT_EQ(first->next->galley, second) << "only one line fits the first galley";
  EXPECT_EQ(second->firstLine, first->next);
  FPRect box;
  ASSERT_TRUE(fpGalleyGetUprightBox(second, &box));
  // Walks from the second line through the returned last line, stopping at whatever follows it.
  // The baselines must lie between the second galley's foot and top.
  for (TLine* l = first->next; l && l != line->next; l = l->next) {
    EXPECT_LE(l->baseline, box.top) << plain(l);
    EXPECT_GE(l->baseline, box.bottom) << plain(l);
  }
  EXPECT_EQ(words(first), before);
}

TEST_F(JustifyTest, AParagraphStartsOneLineLowerWhenItsFirstLineWouldSitBadlyAtAGalleysFoot) {
  TLine* first = paragraph(kText, 300);
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  const std::vector<std::string> before = words(first);
  // A foot too narrow for a justified line of these words.
  TextGalley* second = continueBelow(first, 20);
  ASSERT_NE(second, nullptr) << trvGetErrorMsg();
  TLine* line = first;
  ASSERT_EQ(fpTLJustify(&line, 'F', nullptr, nullptr), 0) << trvGetErrorMsg();
  // The first line stays in the chain with no nodes. words() gets no word from it, so the
  // comparison below still holds.
  EXPECT_EQ(first->count, 0) << "the foot line is left empty";
  EXPECT_EQ(first->next->galley, second);
  EXPECT_EQ(words(first), before);
}

// At 80 points the text needs a hyphen at a line end when justified, so the second pass starts
// from lines that already carry a hyphen from the first and must arrive at the same breaks.
TEST_F(JustifyTest, JustifyingAgainChangesNoLine) {
  ASSERT_NE(HyphenDict(fixture("hyphen/small.tex").c_str()), nullptr);
  for (int align : {'F', 'L', 'R', 'C'}) {
    TLine* first = paragraph("BT /F1 12 Tf 10 180 Td (Long hyphenation goes on and on) Tj ET\n", 80);
    ASSERT_NE(first, nullptr);
    TLine* line = first;
    ASSERT_EQ(fpTLJustify(&line, align, nullptr, nullptr), 0);
    std::vector<std::string> before;
    for (TLine* l = first; l; l = l->next) {
      before.push_back(plain(l));
      // Clearing the marks of the first pass means that any mark found afterwards was set by the
      // second.
      l->changed = l->modified = 0;
    }
    line = first;
    ASSERT_EQ(fpTLJustify(&line, align, nullptr, nullptr), 0) << trvGetErrorMsg();
    std::vector<std::string> after;
    for (TLine* l = first; l; l = l->next) {
      after.push_back(plain(l));
      EXPECT_FALSE(l->changed) << char(align) << " " << plain(l);
    }
    EXPECT_EQ(after, before);
  }
}

// No dictionary is loaded here, so the long word cannot be divided. The blank at each break stays
// at the end of the line before it, hence "a " but "b".
TEST_F(JustifyTest, AWordWiderThanTheMeasureTakesALineOfItsOwn) {
  TLine* first = paragraph("BT /F1 12 Tf 10 180 Td (a Incomprehensibilities b) Tj ET\n", 40);
  ASSERT_NE(first, nullptr);
  TLine* line = first;
  ASSERT_EQ(fpTLJustify(&line, 'F', nullptr, nullptr), 0) << trvGetErrorMsg();
  std::vector<std::string> lines;
  for (TLine* l = first; l; l = l->next) lines.push_back(plain(l));
  EXPECT_EQ(lines, (std::vector<std::string>{"a ", "Incomprehensibilities ", "b"}));
}

TEST_F(JustifyTest, AStandAloneLineRunsPastItsWidthUnlessSingleLinesWrap) {
  // The setting belongs to no document, so its old value is kept and put back at the end for the
  // tests that follow.
  const int wrapped = fpGetWordWrapSingleLineParas();
  for (int wrap : {0, 1}) {
    TLine* first = paragraph("BT /F1 12 Tf 10 180 Td (one two three four) Tj ET\n", 40);
    ASSERT_NE(first, nullptr);
    first->standAlone = 1;
    fpSetWordWrapSingleLineParas(wrap);
    TLine* line = first;
    ASSERT_EQ(fpTLJustify(&line, 'L', nullptr, nullptr), 0) << trvGetErrorMsg();
    // Since the last line is what comes back, getting `first` means the text stayed on one line,
    // though 40 points are too few for it.
    EXPECT_EQ(line == first, wrap == 0) << "wrap " << wrap;
  }
  fpSetWordWrapSingleLineParas(wrapped);
}

TEST_F(JustifyTest, ALineEndMarkTakesTheSizeOfItsLine) {
  TLine* first = paragraph(kText, 200);
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  TLine* end = fpTLLastLine(first);
  VisText* mark = fpVisText(end->nodes[end->count - 1]);
  // Gives the mark a size that differs from its 12 point line. The check reads the mark through
  // the returned line, not through `end`, because breaking the text anew may change which line is
  // last.
  mark->fontSize = 5;
  TLine* line = first;
  ASSERT_EQ(fpTLJustify(&line, 'L', nullptr, nullptr), 0) << trvGetErrorMsg();
  ASSERT_TRUE(fpTLLineEndsPara(line));
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[line->count - 1])->fontSize, 12);
}

TEST_F(JustifyTest, ARunWithoutCharactersIsLeftAlone) {
  TLine* first = paragraph("BT /F1 12 Tf 10 180 Td (ab) Tj ET\n", 100);
  ASSERT_NE(first, nullptr);
  // A line of its own with no nodes, linked to no paragraph. Justifying it succeeds and sets
  // `line` to null, whereas passing a null line in is an error.
  TLine* empty = fpTLLineCreate(page);
  ASSERT_NE(empty, nullptr);
  TLine* line = empty;
  EXPECT_EQ(fpTLJustify(&line, 'F', nullptr, nullptr), 0);
  EXPECT_EQ(line, nullptr);
  line = nullptr;
  EXPECT_EQ(fpTLJustify(&line, 'F', nullptr, nullptr), kErrOutOfRange);
}

TEST_F(JustifyTest, TheSearchStopsAtTheTimeLimitWithTheBestSettingFoundSoFar) {
  fpTLSetJustifyClock(jumpingClock);
  TLine* first = paragraph(kText, 130);
  ASSERT_NE(first, nullptr);
  const std::vector<std::string> before = words(first);
  TLine* line = first;
  ASSERT_EQ(fpTLJustify(&line, 'F', nullptr, nullptr), 0) << trvGetErrorMsg();
  EXPECT_TRUE(fpTLJustifyHitTimeLimit());
  EXPECT_EQ(words(first), before);
  for (TLine* l = first; l; l = l->next) EXPECT_LE(right(l), left_ + measure_ + 0.1f) << plain(l);
  // With the still clock back, a second run must clear the flag: it tells about the latest
  // justification, not about any earlier one.
  fpTLSetJustifyClock(frozenClock);
  line = first;
  ASSERT_EQ(fpTLJustify(&line, 'F', nullptr, nullptr), 0);
  EXPECT_FALSE(fpTLJustifyHitTimeLimit());
}

// The lines' texts and where their first characters start.
struct Setting {
  std::vector<std::string> lines;
  std::vector<float> starts;
  // Compares the starts as exact floats with no tolerance, so two runs are equal just when they
  // place each line at the very same position.
  bool operator==(const Setting&) const = default;
};

class JustifyHyphenTest : public JustifyTest {
 protected:
  void SetUp() override {
    JustifyTest::SetUp();
    ASSERT_NE(HyphenDict(fixture("hyphen/small.tex").c_str()), nullptr) << trvGetErrorMsg();
  }

  // Builds a fresh paragraph on each call and sets hyphenation either way, so an earlier call's
  // choice does not carry over. It uses EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  Setting justified(int align, float width, bool hyphenation = true, const char* content = kText) {
    TLine* first = paragraph(content, width);
    EXPECT_NE(first, nullptr);
    if (!first) return {};
    fpTLSetHyphenation(doc, hyphenation ? 1 : 0);
    TLine* line = first;
    EXPECT_EQ(fpTLJustify(&line, align, nullptr, nullptr), 0) << trvGetErrorMsg();
    Setting s;
    for (TLine* l = first; l; l = l->next) {
      s.lines.push_back(plain(l));
      s.starts.push_back(fpVisText(l->nodes[0])->glyphs->entries[0].x0);
    }
    return s;
  }

  // Counts by the last character alone, so a hyphen from the source text at a line end would count
  // too. The texts used here contain none.
  static int hyphenated(const Setting& s) {
    int n = 0;
    for (const std::string& line : s.lines) n += !line.empty() && line.back() == '-';
    return n;
  }
};

// "Long hyphen-" fits 80 points of Helvetica 12, "Long hyphenation" does not.
constexpr const char* kLong = "BT /F1 12 Tf 10 180 Td (Long hyphenation goes on) Tj ET\n";

TEST_F(JustifyHyphenTest, HyphenationFollowsTheDictionaryAndTheSettings) {
  const Setting full = justified('F', 80, true, kLong);
  ASSERT_EQ(full.lines.size(), 2u);
  EXPECT_EQ(full.lines[0], "Long hyphen-");
  EXPECT_EQ(full.lines[1], "ation goes on");
  EXPECT_EQ(justified('L', 80, true, kLong).lines[0], "Long hyphen-");
  const Setting off = justified('F', 80, false, kLong);
  EXPECT_EQ(hyphenated(off), 0);
  // Without hyphenation the second word moves down whole and leaves the first alone with its
  // blank.
  EXPECT_EQ(off.lines[0], "Long ");
  EXPECT_EQ(hyphenated(justified('C', 80, true, kLong)), 0) << "centred text is never hyphenated";
  EXPECT_LE(hyphenated(justified('F', 130)), 5);
}

TEST_F(JustifyHyphenTest, AStillClockGivesTheSameSettingEveryTime) {
  for (int align : {'F', 'L'}) {
    const Setting first = justified(align, 150);
    EXPECT_EQ(justified(align, 150), first);
  }
}

// A long justified paragraph under the British patterns, the shape a
// Replace All lays out again at every match: its search takes a bounded
// number of steps a line, and its lines keep their words in order within
// the measure. The work count rises by one a word the search weighs; the
// rest of the layout (characters gathered, lines filled and placed) takes
// a few tens a character, a search of this paragraph to its end hundreds.
TEST_F(JustifyHyphenTest, ALongParagraphIsSearchedInBoundedStepsALine) {
  const std::filesystem::path patterns = assembledDataFile("ukhyphen.tex");
  if (patterns.empty()) GTEST_SKIP() << "needs the data folder's hyphenation patterns";
  // Drops the small dictionary that SetUp loaded before the larger patterns are read.
  hyphenationDictFree();
  ASSERT_NE(HyphenDict(patterns.c_str()), nullptr) << trvGetErrorMsg();
  const char* sentences[] = {"Hello, here is some text without a meaning, which should show what a printed text",
                             "will look like at this place; if you read this text you will get no information.",
                             "Is there a difference between this text and some nonsense, written in the original",
                             "language, about the selected font and how the letters are written and their looks?"};
  // Starting at 700, the fortieth line lies 39 * 14 = 546 points lower, at 154, so the whole
  // source text stays on the positive side of the page.
  std::string content = "BT /F1 12 Tf 10 700 Td ";
  uint64_t chars = 0;
  for (int i = 0; i < 40; ++i) {
    content += std::string(i ? "0 -14 Td (" : "(") + sentences[i % 4] + ") Tj\n";
    chars += std::string(sentences[i % 4]).size() + 1;
  }
  content += "ET\n";
  for (float width : {200.0f, 300.0f}) {
    TLine* first = paragraph(content, width);
    ASSERT_NE(first, nullptr) << trvGetErrorMsg();
    const std::vector<std::string> before = words(first);
    TLine* line = first;
    // The counter runs on across calls, so the cost of one justification is the difference of two
    // readings. The limit grows with the text: 3,000 characters would allow 180,000 steps.
    const uint64_t work = trvWorkDone();
    ASSERT_EQ(fpTLJustify(&line, 'F', nullptr, nullptr), 0) << trvGetErrorMsg();
    EXPECT_LE(trvWorkDone() - work, 60 * chars) << width;
    EXPECT_EQ(words(first), before) << width;
    for (TLine* l = first; l; l = l->next) EXPECT_LE(right(l), left_ + measure_ + 0.1f) << width << " " << plain(l);
  }
}

// The preference given before each re-flow: a change turns the document's
// setting and marks every line of the loaded pages' stories for layout
// under it; the value in force marks none.
TEST_F(JustifyTest, AChangedHyphenationPreferenceMarksEveryLineForLayout) {
  TLine* first = paragraph(kText, 200);
  ASSERT_NE(first, nullptr);
  const auto marked = [first] {
    int n = 0;
    for (TLine* l = first; l; l = l->next) n += l->changed ? 1 : 0;
    return n;
  };
  int lines = 0;
  for (TLine* l = first; l; l = l->next, ++lines) l->changed = 0;
  struct Step {
    int preference;
    int marked;  // lines marked changed, of `lines` (-1: all)
    int on;
  };
  // The steps build on each other. Hyphenation starts out on, so 1 changes nothing; 0 turns it off
  // and marks all lines; 0 again marks none; 7 turns it on, since any nonzero preference counts as
  // on and reads back as 1.
  for (const Step& step : {Step{1, 0, 1}, Step{0, -1, 0}, Step{0, 0, 0}, Step{7, -1, 1}}) {
    SCOPED_TRACE(step.preference);
    fpDocSetHyphenation(doc, step.preference);
    EXPECT_EQ(marked(), step.marked < 0 ? lines : step.marked);
    EXPECT_EQ(fpTLHyphenationOn(doc), step.on);
    for (TLine* l = first; l; l = l->next) l->changed = 0;
  }
  // Without a document the call has to return without failing; nothing else is checked.
  fpDocSetHyphenation(nullptr, 0);
}

}  // namespace
}  // namespace folvo::test
