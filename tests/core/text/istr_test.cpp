/*
 * Checks the UTF-16 string helpers against literals: copying, duplicating, searching, comparing,
 * lower-casing and skipping words. Search results are compared as pointers into the text that was
 * passed, which fixes the exact offset. Only the duplication test touches state outside itself,
 * the allocation limit and the error status.
 */
#include "core/text/istr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

// Reduces a comparison result to its direction, so the tables do not depend on its size: -7 gives
// 0 - 1 = -1.
int sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

TEST(Istr, LengthCopyAppend) {
  char16_t buffer[16];
  EXPECT_EQ(istrlen(u""), 0u);
  EXPECT_EQ(istrcpy(buffer, u"h\u20acllo"), 5u);
  EXPECT_EQ(istrlen(buffer), 5u);
  EXPECT_EQ(std::u16string(istrcat(buffer, u"!?")), u"h\u20acllo!?");
}

TEST(Istr, BoundedCopy) {
  char16_t buffer[8];
  // std::u16string::copy adds no terminator, so the eighth unit is set by hand; the # fill then
  // shows which units the bounded copy touched.
  std::u16string(7, u'#').copy(buffer, 7);
  buffer[7] = 0;
  EXPECT_EQ(istrncpy(buffer, u"abcdef", 3), 3u);
  EXPECT_EQ(std::u16string(buffer), u"abc####");  // no terminator when n units were copied
  // The source ends before the bound of 5, so this copy does terminate, at index 2.
  EXPECT_EQ(istrncpy(buffer, u"xy", 5), 2u);
  EXPECT_EQ(std::u16string(buffer), u"xy");
}

TEST(Istr, DupAndFailure) {
  char16_t* copy = istrdup(u"\u00e9t\u00e9");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::u16string(copy), u"\u00e9t\u00e9");
  std::free(copy);
  EXPECT_EQ(istrdup(nullptr), nullptr);

  // With the limit at 0 the copy cannot be allocated; -1 takes the limit off again, or it would
  // reach into later tests of the same process.
  trvSetAllocationLimit(0);
  EXPECT_EQ(istrdup(u"x"), nullptr);
  trvSetAllocationLimit(-1);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "istrdup");
}

TEST(Istr, Search) {
  const char16_t text[] = u"r\u00e9sum\u00e9 r\u00e9sum\u00e9";
  EXPECT_EQ(istrchrc(text, 's'), text + 2);
  EXPECT_EQ(istrchrc(text, '\xE9'), text + 1);  // a Latin-1 byte against its unit
  EXPECT_EQ(istrchrc(text, 'z'), nullptr);
  EXPECT_EQ(istrstr(text, u"m\u00e9 r"), text + 4);
  EXPECT_EQ(istrstr(text, u"\u00e9"), text + 1);
  EXPECT_EQ(istrstr(text, u""), nullptr);
  EXPECT_EQ(istrstr(u"ab", u"abc"), nullptr);
  const char16_t repeated[] = u"aaab";
  // The pattern fits at index 0 for two units and fails on the third, so the search has to go back
  // and try again from index 1.
  EXPECT_EQ(istrstr(repeated, u"aab"), repeated + 1);
  EXPECT_EQ(istrstr(repeated, u"aaab"), repeated);
}

TEST(Istr, Comparisons) {
  EXPECT_EQ(istrcmp(u"abc", u"abc"), 0);
  EXPECT_LT(istrcmp(u"ab", u"abc"), 0);
  EXPECT_GT(istrcmp(u"\u20ac", u"z"), 0);
  EXPECT_EQ(istrcmpc(u"caf\u00e9", "caf\xE9"), 0);  // bytes compare as unsigned
  EXPECT_LT(istrcmpc(u"a", "\xE9"), 0);
  EXPECT_EQ(istrncmp(u"abcX", u"abcY", 3), 0);
  EXPECT_NE(istrncmp(u"abcX", u"abcY", 4), 0);
  EXPECT_EQ(istrncmp(u"ab", u"ab", 10), 0);
  EXPECT_EQ(istrcasecmp(u"\u00c9T\u00c9", u"\u00e9t\u00e9"), 0);
  EXPECT_EQ(sign(istrcasecmp(u"B", u"a")), 1);
  EXPECT_EQ(istrncasecmpc(u"HELLO world", "hello", 5), 0);
  EXPECT_NE(istrncasecmpc(u"HELLO", "help", 4), 0);
}

TEST(Istr, CompareSkippingDigits) {
  // page12a and page7a both read as pagea. Running out of text gives 0 for ab against a, yet a1
  // against ab gives -1, so a digit before the end changes the answer.
  const struct {
    std::u16string a, b;
    int sign;
  } cases[] = {
      {u"page12a", u"page7a", 0}, {u"a1b2c3", u"abc", 0}, {u"abc1", u"abc", 0}, {u"abc", u"abd", -1},
      {u"9z", u"a", 1},           {u"", u"x", 0},         {u"ab", u"a", 0},     {u"a1", u"ab", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sign(istrcmpSkipDigits(c.a.c_str(), c.b.c_str())), c.sign)
        << std::string(c.a.begin(), c.a.end()) << " vs " << std::string(c.b.begin(), c.b.end());
}

TEST(Istr, ExtensionCompare) {
  EXPECT_EQ(istrExtCmp(u".PDF", u".pdf"), 0);
  EXPECT_NE(istrExtCmp(u"Pdf", u"pdf"), 0);  // the first unit must match exactly
  EXPECT_EQ(istrExtCmp(u"", u""), 0);
  EXPECT_NE(istrExtCmp(u".pdfx", u".pdf"), 0);
}

TEST(Istr, LowerInPlace) {
  // U+00C0 is folded while U+0100 stays, although it has a small form too.
  char16_t text[] = u"AbC\u00c0\u0100";
  EXPECT_EQ(istrlwr(text), text);
  EXPECT_EQ(std::u16string(text), u"abc\u00e0\u0100");
}

TEST(Istr, SkipWord) {
  // The skip takes the word, the blanks after it and at most one opening bracket: 4 + 2 + 1 = 7 in
  // the first row, but 6 for the double bracket, whose second one stays.
  const struct {
    std::u16string text;
    std::size_t skipped;
  } cases[] = {
      {u"word  (next", 7}, {u"word next", 5}, {u"word", 4}, {u"word ((x", 6}, {u"  lead", 2}, {u"", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<std::size_t>(istrSkipWord(c.text.c_str()) - c.text.c_str()), c.skipped)
        << std::string(c.text.begin(), c.text.end());
}
