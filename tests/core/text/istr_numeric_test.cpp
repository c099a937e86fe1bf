/*
 * Pins which UTF-16 strings istrIsNumeric answers 1 for and which 0, first by a table of digits,
 * roman numerals, brackets and blanks, then by length.
 */
#include "core/text/istr_numeric.h"

#include <gtest/gtest.h>

#include <string>

TEST(IstrIsNumeric, Table) {
  const struct {
    std::u16string text;
    int expected;
  } cases[] = {
      {u"12.5", 1},   {u"(iv)", 1},  {u"[ 7 ]", 1},   {u"i", 0},     {u"abc", 0},     {u"()", 0},
      {u"  42", 1},   {u"", 0},      {u"   ", 0},     {u"XIV", 1},   {u"ii.", 1},     {u"iii", 1},
      {u"iic", 0},    {u"l", 1},     {u"li", 0},      {u"lx", 0},    {u"{3}", 1},     {u"(3]", 0},
      {u"(3) x", 0},  {u"( 3 )  ", 1}, {u"(", 0},     {u"-1,5%", 1}, {u"12a", 0},     {u"xl-3", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(istrIsNumeric(c.text.c_str()), c.expected) << std::string(c.text.begin(), c.text.end());
}

TEST(IstrIsNumeric, HundredUnitsOrMoreAreNotNumbers) {
  // The two lengths sit on either side of the limit, so a shift of one unit either way fails a
  // line.
  EXPECT_EQ(istrIsNumeric(std::u16string(99, u'1').c_str()), 1);
  EXPECT_EQ(istrIsNumeric(std::u16string(100, u'1').c_str()), 0);
}
