/*
 * Checks that istrUnescape decodes backslash escapes in place, through a table of hex, octal,
 * control-character and line-end cases.
 */
#include "core/text/istr_unescape.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(IstrUnescape, Table) {
  // Octal 501 is 321, and 321 - 256 = 65 is the code of A.
  const struct {
    std::u16string in;
    std::u16string out;
  } cases[] = {
      {u"a\\tb", u"a\tb"},
      {u"\\x41", u"A"},
      {u"\\101", u"A"},
      {u"\\x20ac!", u"\u20ac!"},
      {u"\\x20acd", u"\u20acd"},  // at most four hex digits
      {u"\\xg", u"\0g"s},          // no digit gives 0
      {u"\\501", u"A"},           // modulo 256
      {u"\\12x", u"\nx"},         // fewer than three digits
      {u"a\\\\b", u"a\\b"},
      {u"a\\nb", u"a\r\nb"},
      {u"a\\rb", u"a\rb"},
      {u"one\\\r\n\r\ntwo", u"onetwo"},
      {u"\\q\\\"", u"q\""},
      {u"end\\", u"end"},
      {u"\\1", u"\1"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    // Unescaping writes over its input, so each row works on a copy.
    std::u16string buffer = c.in;
    istrUnescape(buffer.data());
    // The length is given explicitly because one expected text holds a zero unit, where a plain
    // conversion would stop.
    EXPECT_EQ(std::u16string(buffer.c_str(), c.out.size()), c.out) << std::string(c.in.begin(), c.in.end());
    EXPECT_EQ(buffer[c.out.size()], u'\0') << std::string(c.in.begin(), c.in.end());
  }
}
