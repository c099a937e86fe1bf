/*
 * Checks a pattern matcher that knows '*', '?', '^', '$' and backslash escapes, through its 16-bit
 * and 8-bit entry points. A table drives whole-text matches, in which the pattern has to use up
 * the text apart from line ends. The other tests call the matcher that returns the place where it
 * stopped, and try the length limits, byte-order marks and patterns with many stars.
 */
#include "core/text/wildcard.h"

#include <gtest/gtest.h>

#include <string>

TEST(WildMatch, Table) {
  const struct {
    std::u16string text;
    std::u16string pattern;
    int fold;
    int expected;
  } cases[] = {
      {u"Abc", u"a*C", 1, 0},  // the literal after a star is compared exactly
      {u"Abc", u"a*c", 1, 1},
      {u"Abc", u"a*c", 0, 0},
      {u"Abc", u"A*c", 0, 1},
      {u"line one\r\n", u"line one$", 0, 1},
      {u"line one\r\n", u"line one", 0, 1},  // trailing line ends are skipped
      {u"\nstart", u"^start", 0, 1},
      {u"start", u"^start", 0, 0},
      {u"a\r\nb", u"ab", 0, 1},               // unmentioned line ends are skipped
      {u"abc", u"a?c", 0, 1},
      {u"a?c", u"a\\?c", 0, 1},
      {u"abc", u"a\\?c", 0, 0},
      {u"a*c", u"a\\*c", 0, 1},
      {u"abc", u"a\\*c", 0, 0},
      {u"x^y", u"x\\^y", 0, 1},
      {u"a", u"a*", 0, 1},
      {u"", u"*", 0, 1},
      {u"", u"", 0, 1},
      {u"", u"a", 0, 0},
      {u"abc", u"", 0, 0},
      {u"abc", u"ab", 0, 0},
      {u"ab", u"abc", 0, 0},
      {u"Helvetica-Bold", u"Helvetica*", 1, 1},
      {u"Helvetica-Bold", u"*Bold", 0, 1},
      {u"Helvetica-Bold", u"*-*", 0, 1},
      {u"acbcd", u"*cd", 0, 1},             // the first occurrence of c is not enough
      {u"abcabcd", u"*c*d", 0, 1},
      {u"abcabc", u"*c*d", 0, 0},
      {u"a?b", u"a*?b", 0, 1},              // '?' after a star is a literal
      {u"axb", u"a*?b", 0, 0},
      {u"a\\b", u"a*\\\\b", 0, 1},
      {u"line\r", u"*$", 0, 1},
      {u"\u00c9t\u00e9", u"\u00e9T\u00c9", 1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(istrWildMatch(c.text.c_str(), c.pattern.c_str(), c.fold), c.expected)
        << std::string(c.pattern.begin(), c.pattern.end()) << " / " << std::string(c.text.begin(), c.text.end());
}

TEST(WildMatch, MatcherRewritesAnchorsAndReportsWhereItStopped) {
  // A writable array, since the matcher changes the pattern in place: '^' turns into a line feed
  // and '$' into a carriage return.
  char16_t pattern[] = u"ab^c$";
  const char16_t text[] = u"ab\nc\rrest";
  // The five units a, b, LF, c and CR are used up, so the result points at "rest".
  EXPECT_EQ(istrWildMatchAt(text, pattern, 0), text + 5);
  EXPECT_EQ(std::u16string(pattern), u"ab\nc\r");

  char16_t prefix[] = u"ab";
  const char16_t longer[] = u"abXY";
  // Text left over is no failure here, unlike in istrWildMatch: the result points at "XY".
  EXPECT_EQ(istrWildMatchAt(longer, prefix, 0), longer + 2);
  // Takes the pattern as a literal, which could not be rewritten in place.
  EXPECT_EQ(istrWildMatchCopy(longer, u"ab", 0), longer + 2);
}

TEST(WildMatch, LongPatternsAndTextsNeverMatch) {
  const std::u16string pattern255(255, u'a');
  const std::u16string pattern256(256, u'a');
  EXPECT_EQ(istrWildMatch(pattern255.c_str(), pattern255.c_str(), 0), 1);
  // 255 units is the longest pattern that can match; one more fails even against itself.
  EXPECT_EQ(istrWildMatch(pattern256.c_str(), pattern256.c_str(), 0), 0);
  EXPECT_EQ(istrWildMatch(std::u16string(1000, u'a').c_str(), u"*", 0), 1);  // the text is not copied

  const std::string text255(255, 'x'), text256(256, 'x');
  EXPECT_EQ(strWildMatch(text255.c_str(), "x*", 0), 1);
  // In the 8-bit call the limit of 255 holds for the text as well as the pattern.
  EXPECT_EQ(strWildMatch(text256.c_str(), "x*", 0), 0);
  EXPECT_EQ(strWildMatch("x", text256.c_str(), 0), 0);
}

TEST(WildMatch, EightBitTexts) {
  EXPECT_EQ(strWildMatch("Times-Roman", "times*", 1), 1);
  EXPECT_EQ(strWildMatch("Times-Roman", "times*", 0), 0);
  EXPECT_EQ(strWildMatch("caf\xE9", "CAF\xC9", 1), 1);
  // A byte-order mark makes the text UTF-16, as for ctoistr.
  EXPECT_EQ(strWildMatch("\xFE\xFF\x00\x41\x00\x42\x00\x00", "AB", 0), 1);
}

TEST(WildMatch, ManyStarsFinish) {
  const std::u16string text(250, u'a');
  std::u16string pattern;
  // Forty times "*a" can be laid over 250 letters in a huge number of ways, so a matcher that
  // tried them all before giving up on the missing b would not finish.
  for (int i = 0; i < 40; ++i) pattern += u"*a";
  pattern += u"*b";
  EXPECT_EQ(istrWildMatch(text.c_str(), pattern.c_str(), 0), 0);
  EXPECT_EQ(istrWildMatch((text + u"b").c_str(), pattern.c_str(), 0), 1);
}
