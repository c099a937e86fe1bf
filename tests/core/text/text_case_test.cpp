/*
 * Checks upper, lower and title case for Latin-1 bytes and for UTF-16 units. The plain functions
 * treat each string by itself, while istrChangeCaseStateful carries a state from call to call, so
 * that a text split into runs is cased as one. That function also keeps small words such as of and
 * and in lower case. An unknown mode has to leave the output untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/istr_case.h"
#include "core/text/text_case.h"

TEST(TextCase, ChangeCase8Bit) {
  // The character before a letter decides whether it starts a word. Digits, blanks and marks such
  // as & or ! do start one, so 3rd becomes 3Rd, but a hyphen does not.
  const struct {
    const char* in;
    int mode;
    const char* out;
  } cases[] = {
      {"hello, WORLD", kCaseTitle, "Hello, World"},
      {"3rd", kCaseTitle, "3Rd"},
      {"well-KNOWN fact!yes", kCaseTitle, "Well-known Fact!Yes"},
      {"a&b;c?d:e.f", kCaseTitle, "A&B;C?D:E.F"},
      {"Mixed \xE9t\xC9", kCaseUpper, "MIXED \xC9T\xC9"},
      {"Mixed \xE9t\xC9", kCaseLower, "mixed \xE9t\xE9"},
      {"", kCaseTitle, ""},
  };
  for (const auto& c : cases) {
    char buffer[64];
    strChangeCase(buffer, c.in, c.mode);
    EXPECT_STREQ(buffer, c.out) << c.in;
  }
  char untouched[] = "keep";
  strChangeCase(untouched, "other", 4);
  EXPECT_STREQ(untouched, "keep");

  char inPlace[] = "in place";
  // Source and destination may be the same buffer.
  strChangeCase(inPlace, inPlace, kCaseTitle);
  EXPECT_STREQ(inPlace, "In Place");
}

TEST(TextCase, LowerUpperInPlace) {
  // 0xDF and 0xFF have no capital in Latin-1 and stay. Lowering turns both 0xC0 bytes into 0xE0,
  // so the two calls do not bring back the first text.
  char text[] = "AbC\xC0\xE0\xDF\xFF";
  strUpper(text);
  EXPECT_STREQ(text, "ABC\xC0\xC0\xDF\xFF");
  strLower(text);
  EXPECT_STREQ(text, "abc\xE0\xE0\xDF\xFF");
}

TEST(IstrCase, ChangeCase) {
  // U+00E9 gets its capital, but U+0101 stays although Unicode has one for it.
  const struct {
    std::u16string in;
    int mode;
    std::u16string out;
  } cases[] = {
      {u"hello world.again", kCaseTitle, u"Hello World.Again"},
      {u"well-known", kCaseTitle, u"Well-known"},
      {u"  (hi) 2nd", kCaseTitle, u"  (Hi) 2Nd"},
      {u"\u00e9T\u0101", kCaseUpper, u"\u00c9T\u0101"},
      {u"\u00c9T", kCaseLower, u"\u00e9t"},
  };
  for (const auto& c : cases) {
    char16_t buffer[64];
    istrChangeCase(buffer, c.in.c_str(), c.mode);
    EXPECT_EQ(std::u16string(buffer), c.out);
  }
  char16_t untouched[] = u"keep";
  istrChangeCase(untouched, u"other", 0);
  EXPECT_EQ(std::u16string(untouched), u"keep");
}

TEST(IstrCase, StatefulTitleCase) {
  // Small words are matched whole, so theory still gets its capital. A slash starts no new word
  // here. Text that already mixes cases, such as the second row, comes back unchanged, while one
  // all in capitals is cased anew.
  const struct {
    std::u16string in;
    std::u16string out;
  } cases[] = {
      {u"the war of the worlds", u"The War of the Worlds"},
      {u"Already Titled text", u"Already Titled text"},
      {u"war and peace or not", u"War and Peace or Not"},
      {u"of mice/and men", u"Of Mice/and Men"},
      {u"THE END OF THE ROAD", u"The End of the Road"},
      {u"theory of everything", u"Theory of Everything"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    char16_t buffer[64];
    int state = kTitleWordStart;
    istrChangeCaseStateful(buffer, c.in.c_str(), kCaseTitle, &state);
    EXPECT_EQ(std::u16string(buffer), c.out);
  }
}

TEST(IstrCase, StatefulTitleCaseAcrossRuns) {
  // A word cut between runs continues in lower case; a run's first word keeps
  // its capital even when it is a small word.
  const std::u16string runs[] = {u"the gre", u"at escape of", u" the", u" day"};
  std::u16string result;
  // One state serves all four runs. Set back to kTitleWordStart for the second, it would turn the
  // rest of the cut word into At.
  int state = kTitleWordStart;
  for (const std::u16string& run : runs) {
    char16_t buffer[32];
    istrChangeCaseStateful(buffer, run.c_str(), kCaseTitle, &state);
    result += buffer;
  }
  EXPECT_EQ(result, u"The Great Escape of The Day");
  // The last run ends inside a word, so a further run would go on in lower case.
  EXPECT_EQ(state, kTitleInWord);
}

TEST(IstrCase, StatefulOtherModes) {
  char16_t buffer[16] = u"keep";
  int state = kTitleWordStart;
  istrChangeCaseStateful(buffer, u"abc", kCaseUpper, &state);
  EXPECT_EQ(std::u16string(buffer), u"ABC");
  // Mode 7 is unknown, so the buffer still holds the result of the call before.
  istrChangeCaseStateful(buffer, u"xyz", 7, &state);
  EXPECT_EQ(std::u16string(buffer), u"ABC");
}
