// Text lines: the spaces between words, the limits of a line, the break
// reasons of the line builder, list markers and rules.
#include <gtest/gtest.h>

#include "analysis/lines/lines.h"
#include "analysis/words/word_rec.h"
#include "analysis/zones/page_zone.h"
#include "analysis_fixture.h"
#include "core/ravlin/ravlin.h"

namespace folvo::test {
namespace {

// Builds text lines word by word on an empty page and checks the text, gaps and break decisions
// that result. The fixture makes the page in SetUp, and each line started on it joins the page's
// line chain. Break decisions compare a new word with the line already on the page, so loops over
// rows free the chain and reset the list before the next row. The list marker, rule and gap checks
// work on plain text or rectangles and need no page.
class LineTest : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    page_ = emptyPage();
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    // The chain is freed first, because the reset only detaches the lines from the page. Both
    // steps need the page, so they come before the base TearDown. page_ is null when SetUp failed.
    lineChainFree(page_ ? page_->lineHead.next : nullptr);
    if (page_) lineListReset(page_);
    AnalysisTest::TearDown();
  }
  LayoutLine* start(WordRec* word) { return createNewLine(page_, word); }

  TRVPage* page_ = nullptr;
  HandWords words_;
};

TEST_F(LineTest, GapRatioDecidesTheSpace) {
  // FontSizeGapRatio 80: gaps up to size / 8 need no space.
  trvSetLimit(kLimitFontSizeGapRatio, 80);
  struct Row {
    float gap;
    const char16_t* text;
  } rows[] = {{0, u"ab\uFFFBcd"}, {1.25f, u"ab\uFFFBcd"}, {1.26f, u"ab \uFFFBcd"}, {5, u"ab \uFFFBcd"}};
  for (const Row& row : rows) {
    LayoutLine* line = start(words_.add(u"ab", 100, 700, 10));
    // The first word starts at 100 and is 10 wide, so it ends at 110 and the second starts row.gap
    // after that. At size 10 the limit is 10 / 8 = 1.25: a gap of 1.25 adds no space, 1.26 does.
    // U+FFFB separates the words either way.
    WordRec* second = words_.add(u"cd", 110 + row.gap, 700, 10);
    lineAddWord(line, second);
    EXPECT_EQ(std::u16string(line->text), row.text) << row.gap;
    EXPECT_EQ(line->words[0]->spaceAfter, row.gap > 1.25f) << row.gap;
    EXPECT_NEAR(line->gaps[1], row.gap, 1e-4);
    lineChainFree(page_->lineHead.next);
    lineListReset(page_);
  }
}

TEST_F(LineTest, HoldsAtMost120WordsAnd498Characters) {
  LayoutLine* line = start(words_.add(u"w", 0, 700, 5));
  // Offers 130 words in all; those past kLineMaxWords are not added.
  for (int i = 1; i < 130; ++i) lineAddWord(line, words_.add(u"w", 6.0f * static_cast<float>(i), 700, 5));
  EXPECT_EQ(line->wordCount, kLineMaxWords);
  const std::u16string long50(50, u'x');
  LayoutLine* longer = start(words_.add(long50, 0, 600, 100));
  // Twelve words of 50 characters make 600, so the text is cut at kLineMaxChars. The terminator
  // sits at that index, which means the buffer needs one element more than the limit.
  for (int i = 1; i < 12; ++i) lineAddWord(longer, words_.add(long50, 110.0f * static_cast<float>(i), 600, 100));
  EXPECT_EQ(longer->charCount, kLineMaxChars);
  EXPECT_EQ(longer->text[kLineMaxChars], 0);
}

TEST_F(LineTest, BreakReasons) {
  // Gives the document a single size entry, for size 10, so that the spacing limits in the rows
  // rest on known values.
  page_->doc->sizeTable[0] = {};
  page_->doc->sizeTable[0].size = 10;
  page_->doc->sizeTable[0].chosen = 1.2f;
  page_->doc->sizeCount = 1;
  struct Row {
    const char* what;
    const char16_t* line;
    const char16_t* word;
    float left, baseline, size;
    int starts;
    // The decision and the reason are checked separately, as neither implies the other: "other
    // size" starts a paragraph with reason 0, while "after a rule" starts none yet reports
    // kLineHeldBreak.
    uint32_t reason;
  } rows[] = {
      {"15 below", u"text", u"next", 100, 685, 10, 0, 0},
      {"16 below", u"text", u"next", 100, 684, 10, 1, kLineSpacingBreak},
      {"above the line", u"text", u"next", 100, 713, 10, 1, kLineSpacingBreak},
      {"indented", u"text", u"Next", 130, 688, 10, 1, kLineIndent},
      {"list marker", u"text", u"1.", 130, 688, 10, 1, kLineListItem},
      {"far left", u"text", u"x", -50, 700, 10, 1, kLineIndent},
      {"same baseline", u"text", u"next", 200, 700, 10, 1, kLineParaBreak},
      {"pilcrow", u"text", u"\u00B6x", 100, 688, 10, 1, kLineSpacingBreak},
      {"other size", u"text", u"next", 100, 688, 12, 1, 0},
      {"marker after a line", u"text", u"\u2022", 100, 688, 10, 1, kLineListItem},
      {"after a rule", u"-----", u"next", 100, 688, 10, 0, kLineHeldBreak},
  };
  for (const Row& row : rows) {
    // The line runs from 100 to 130 at baseline 700, so a word at 685 lies 15 below it and one at
    // 713 lies 13 above.
    start(words_.add(row.line, 100, 700, 30));
    uint32_t reason = 0;
    EXPECT_EQ(lineBreakDecision(page_, words_.add(row.word, row.left, row.baseline, 10, row.size), &reason, 0),
              row.starts)
        << row.what;
    EXPECT_EQ(reason, row.reason) << row.what;
    lineChainFree(page_->lineHead.next);
    lineListReset(page_);
  }
}

TEST_F(LineTest, ZoneChangeBreaks) {
  // Spans 550 to 650 in height, so the word at 600 falls in zone 5 while the line at 700 stays in
  // zone 0.
  const FPRect box = {650, 50, 550, 300};
  ASSERT_EQ(zoneCreate(page_, &page_->analysisBox, 0, 0), 0);
  ASSERT_EQ(zoneCreate(page_, &box, 5, 0), 0);
  start(words_.add(u"text", 100, 700, 30));
  uint32_t reason = 0;
  EXPECT_EQ(lineBreakDecision(page_, words_.add(u"next", 100, 600, 10), &reason, 0), 1);
  EXPECT_EQ(reason, kLineZoneChange);
  // With the last argument 1 the zone change is no longer the reason, but the word still starts a
  // paragraph.
  EXPECT_EQ(lineBreakDecision(page_, words_.add(u"next", 100, 600, 10), &reason, 1), 1);
  EXPECT_NE(reason, kLineZoneChange);
  zonesFree(page_);
}

TEST(ListMarkers, Kinds) {
  struct Row {
    const char16_t* text;
    // 1 is a bullet, 2 a number or a dash followed by a space, 4 a letter, 8 a Roman numeral and 0
    // no marker. Roman wins over letter for "i.", and three digits are too many. A number without
    // punctuation may count too: "2 Methods" does, "1 Intro" does not.
    int kind;
  } rows[] = {
      {u"\u2022", 1}, {u"\u00B7", 1}, {u"1.", 2},       {u"12)", 2},     {u"100.", 0}, {u"(3]", 2},
      {u"i.", 8},     {u"iv)", 8},    {u"XI.", 8},      {u"a.", 4},      {u"B)", 4},   {u"e.g.", 0},
      {u"2 Methods", 2}, {u"1 Intro", 0}, {u"7\uFFFBThe", 2}, {u"- Item", 2}, {u"-item", 0}, {u"word", 0},
  };
  for (const Row& row : rows) {
    std::u16string text = row.text;
    EXPECT_EQ(listMarkerKind(text.data(), nullptr), row.kind) << std::string(text.begin(), text.end());
  }
}

TEST(RuleText, FiveEqualMarks) {
  // Spaces and U+FFFB do not interrupt a run of equal marks, and other text may surround it. A
  // different character does end it, so "--.--" never gets to five.
  EXPECT_TRUE(isRuleText(u"-----"));
  EXPECT_TRUE(isRuleText(u"- - - - -"));
  EXPECT_TRUE(isRuleText(u"___\uFFFB__"));
  EXPECT_TRUE(isRuleText(u"see.....5"));
  EXPECT_FALSE(isRuleText(u"----"));
  EXPECT_FALSE(isRuleText(u"--.--"));
  EXPECT_FALSE(isRuleText(u"--x---"));
}

TEST(LineGaps, InLineHeights) {
  const FPRect upper = {712, 100, 698, 300};
  const FPRect lower = {699.5f, 100, 688, 300};  // r = 0.0 ... stays
  EXPECT_FLOAT_EQ(lineGapInLines(0, &upper, &lower, 10), (698 - 699.5f) / 12);
  const FPRect spaced = {688, 100, 676, 300};  // r = 10 / 12: between 0.65 and 1
  EXPECT_FLOAT_EQ(lineGapInLines(0, &upper, &spaced, 10), 1.1f);
  // The gap is (698 - 674) / 12 = 2 and is returned unchanged, whereas the 10 / 12 above was
  // raised to 1.1.
  const FPRect far = {674, 100, 660, 300};
  EXPECT_FLOAT_EQ(lineGapInLines(0, &upper, &far, 10), 2.0f);
}

}  // namespace
}  // namespace folvo::test
