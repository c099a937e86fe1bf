/*
 * Checks small helpers for 8-bit text: recognising numbers, reading hex, editing buffers and
 * finding a space or a pattern. The editing functions write over their argument, so the tests hand
 * them arrays or a string's own storage instead of literals.
 */
#include "core/text/text_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(TextUtils, NumberTexts) {
  // A real has exactly one point and an integer none, so no text is both. Digits are not required:
  // -. passes as real and + as integer. Exponents, a second sign and leading blanks are refused.
  const struct {
    const char* text;
    int real, integer;
  } cases[] = {
      {"-.", 1, 0},  {"1.2.3", 0, 0}, {"+", 0, 1},  {"", 0, 0},     {"12", 0, 1},  {"-12", 0, 1},
      {"1.5", 1, 0}, {".5", 1, 0},    {"+3.", 1, 0}, {"1e5", 0, 0},  {"--1", 0, 0}, {" 1", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isRealText(c.text), c.real) << c.text;
    EXPECT_EQ(isIntegerText(c.text), c.integer) << c.text;
  }
  EXPECT_EQ(isRealText(nullptr), 0);
  EXPECT_EQ(isIntegerText(nullptr), 0);
}

TEST(TextUtils, HexToInt) {
  EXPECT_EQ(hexToInt("ff"), 255);
  // Reading stops at the first character that is no hex digit, so the 9 after Z is not used.
  EXPECT_EQ(hexToInt("1aZ9"), 0x1a);
  EXPECT_EQ(hexToInt("xyz"), 0);
  // All 32 bits set is -1 as a signed int.
  EXPECT_EQ(hexToInt("FFFFFFFF"), -1);
  EXPECT_EQ(hexToInt("123456789"), 0x23456789);  // wraps at 32 bits
}

TEST(TextUtils, StripNonPrinting) {
  // Blanks are dropped until something has been kept, and stay after that. The first literal is
  // split because a hex escape would otherwise swallow the letters a, b and d that follow as
  // further digits.
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {" \x01 \xE9" "ab\tc\x7F" "d", "abcd"},
      {"keep me", "keep me"},
      {"\n\n", ""},
      {"a\x80 b", "a b"},
  };
  for (const auto& c : cases) {
    std::string buffer = c.in;
    int length = stripNonPrinting(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(length, static_cast<int>(c.out.size())) << c.in;
    EXPECT_EQ(std::string(buffer.data(), length), c.out);
    EXPECT_EQ(std::string(buffer.c_str()), c.out) << "terminated";
  }
}

TEST(TextUtils, InPlaceEdits) {
  char spaces[] = " a b  c ";
  removeSpaces(spaces);
  EXPECT_STREQ(spaces, "abc");

  // Only ASCII letters stay, so the accented Latin-1 ones go along with digits and marks.
  char letters[] = "a1-B\xE9z_\xC0Q";
  keepLetters(letters);
  EXPECT_STREQ(letters, "aBzQ");

  // A line feed is dropped only straight after a carriage return, so the one after c stays. The
  // result points at the new terminator.
  char lines[] = "a\r\nb\r\rc\n\r\n";
  char* end = crlfToCr(lines);
  EXPECT_STREQ(lines, "a\rb\r\rc\n\r");
  EXPECT_EQ(end, lines + std::strlen(lines));
}

TEST(TextUtils, FindSpace) {
  const char text[] = "ab cd";
  EXPECT_EQ(strFindSpace(text), text + 2);
  const char none[] = "abc";
  // Without a space the answer is the terminator, not null.
  EXPECT_EQ(strFindSpace(none), none + 3);
}

TEST(TextUtils, FindPos) {
  // A positive offset says how much of the pattern the text before has matched: with 2, abc is
  // completed by the c at 0. If the rest does not fit at the start, the whole pattern is sought,
  // as in xabc, found at 1. An offset at or past the pattern's end gives 0.
  const struct {
    const char* pattern;
    const char* text;
    int offset, caseSensitive, expected;
  } cases[] = {
      {"aab", "aaab", 0, 1, 1},     // repeated prefix
      {"ab", "aab", 0, 1, 1},
      {"abc", "xxabc", 0, 1, 2},
      {"abc", "xxab", 0, 1, -1},
      {"ABC", "xxabc", 0, 1, -1},
      {"ABC", "xxabc", 0, 0, 2},
      {"\xC0", "x\xE0", 0, 0, 1},   // Latin-1 folding
      {"", "abc", 0, 1, 0},
      {"abc", "", 0, 1, -1},
      {"abc", "cxx", 2, 1, 0},      // the rest of a match begun earlier
      {"abc", "bcx", 1, 1, 0},
      {"abc", "xbc", 1, 1, -1},     // later matches need the whole pattern
      {"abc", "xabc", 1, 1, 1},
      {"abc", "x", 3, 1, 0},        // nothing left of the pattern
      {"abc", "x", 9, 1, 0},
      {"abc", "abc", -4, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(strFindPos(c.pattern, c.text, c.offset, c.caseSensitive), c.expected)
        << c.pattern << " in " << c.text << " from " << c.offset;
}
