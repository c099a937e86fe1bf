/*
 * Checks the character classes, case conversions and hex digit values against tables of codes. The
 * tables concentrate on the edges of ranges and on the codes just beyond them, so a range that is
 * off by one fails. A change to a class belongs in both lists of its row.
 */
#include "core/text/char_class.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ClassCase {
  const char* name;
  int (*test)(int);
  std::vector<int> yes;
  std::vector<int> no;
};

}  // namespace

TEST(CharClass, MembersAndNeighbours) {
  // Ranges have holes: 215 lies between the capitals 192 and 222 but is no letter. Above 255
  // neighbouring codes can differ, as 257 is lower case and 256 is not.
  const ClassCase cases[] = {
      {"upper", isUpperChar, {'A', 'Z', 149, 153, 192, 214, 216, 222}, {'a', '@', '[', 148, 154, 191, 215, 223}},
      {"lower",
       isLowerChar,
       {'a', 'z', 134, 147, 148, 224, 246, 248, 255, 0xFB00, 0xFB06, 257, 383},
       {'A', '`', '{', 135, 223, 247, 256, 382, 384, 0xFB07}},
      {"letter", isLetterChar, {'A', 'z', 150, 0xFB01, 301}, {'0', ' ', 215, 247, 300}},
      {"digit", isDigitChar, {'0', '9', 178, 179, 185, 188, 189, 190}, {'/', ':', 177, 180, 184, 187, 191}},
      {"alnum", isAlnumChar, {'5', 'q', 190}, {'-', 0x2010}},
      {"space", isSpaceChar, {9, 10, 13, 32, 0xFFFE}, {11, 12, 160, 0xFEFF}},
      {"hyphen", isHyphenChar, {45, 173, 0x2010, 0x2015}, {0x200F, 0x2016, '_'}},
      {"apostrophe", isApostropheChar, {39, 180, 0x2019, 0x2032}, {'`', 0x2018}},
      {"punctuation", isPunctuationChar, {'!', '-', 0x2019, 0}, {' ', 'a', '7', 0xFFFE}},
  };
  for (const ClassCase& c : cases) {
    // The result must be exactly 1, not merely non-zero.
    for (int code : c.yes) EXPECT_EQ(c.test(code), 1) << c.name << " " << code;
    for (int code : c.no) EXPECT_EQ(c.test(code), 0) << c.name << " " << code;
  }
}

TEST(CharClass, CaseConversions) {
  const struct {
    // 224 and 192 lie 32 apart, as 'a' and 'A' do. 0x101 counts as lower case and still has no
    // upper form here.
    int code, upper, lower;
  } cases[] = {
      {'a', 'A', 'a'}, {'Z', 'Z', 'z'}, {224, 192, 224}, {246, 214, 246}, {247, 247, 247}, {248, 216, 248},
      {254, 222, 254}, {255, 255, 255}, {215, 215, 215}, {223, 223, 223}, {'1', '1', '1'}, {0x101, 0x101, 0x101},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toUpperChar(c.code), c.upper) << c.code;
    EXPECT_EQ(toLowerChar(c.code), c.lower) << c.code;
  }
}

TEST(CharClass, HexDigits) {
  const struct {
    int code, value;
  } cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15}, {'g', -1}, {'G', -1}, {'/', -1},
               {0xFF10, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(hexDigitValue(c.code), c.value) << c.code;
    EXPECT_EQ(isHexDigit(static_cast<char16_t>(c.code)), c.value >= 0) << c.code;
  }
}
