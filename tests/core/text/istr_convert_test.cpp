/*
 * Tests the conversions between 8-bit text, UTF-8 and 16-bit strings. Input with a byte order mark
 * is read as 16-bit units, other bytes one by one. In the other direction, units that do not fit a
 * byte are written as a number between a prefix and a suffix set by istrSetEscape. That setting is
 * shared by all conversions, so the fixture restores it after each test.
 */
#include "core/text/istr_convert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/text/istr_escape.h"

using namespace std::string_literals;

namespace {

class IstrConvert : public ::testing::Test {
 protected:
  // Base 2 with empty prefix and suffix is the state the other tests count on, such as the
  // expected "a20ac" below.
  void TearDown() override { istrSetEscape(2, "", ""); }
};

std::u16string widened(const std::string& bytes) {
  // Holds 64 units, so test strings must not be longer. The string is built from the returned
  // count, which keeps embedded zeros.
  char16_t out[64];
  std::size_t units = bytestoistr(out, bytes.data(), bytes.size());
  return std::u16string(out, units);
}

}  // namespace

TEST_F(IstrConvert, ByteOrderMarks) {
  const struct {
    std::string bytes;  // with the terminating zeros a caller passes
    // Counts bytes up to the terminator, mark included: the mark and two units make 6. 16-bit text
    // ends at a zero unit, 8-bit text at a zero byte.
    std::size_t length;
    std::u16string units;
  } cases[] = {
      {"\xFE\xFF\x00\x41\x00\x42\x00\x00"s, 6, u"AB"},
      {"\xFF\xFE\x41\x00\x42\x00\x00\x00"s, 6, u"AB"},
      {"\x41\x42\x00"s, 2, u"AB"},
      {"\xFE\xFF\x20\xAC\x00\x00"s, 4, u"\u20ac"},
      {"\xFE\xFF\x00\x00"s, 2, u""},
      {"\xE9t\xE9\x00"s, 3, u"\u00e9t\u00e9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ctoistrLen(c.bytes.c_str()), c.length);
    char16_t out[16];
    EXPECT_EQ(ctoistr(out, c.bytes.c_str()), c.units.size());
    EXPECT_EQ(std::u16string(out), c.units);
  }
  EXPECT_EQ(ctoistrLen(nullptr), 0u);
  EXPECT_EQ(ctoistrLen(""), 0u);
  // Filled beforehand, so that the check of out[0] proves a terminator is written even for null.
  char16_t out[2] = {u'x', u'x'};
  EXPECT_EQ(ctoistr(out, nullptr), 0u);
  EXPECT_EQ(out[0], 0);
}

TEST_F(IstrConvert, PdfTextStrings) {
  EXPECT_EQ(widened("\xFE"s), u"\u00fe");  // one byte is one unit, never a mark
  EXPECT_EQ(widened("\xFE\xFF"s), u"");
  EXPECT_EQ(widened("\xFE\xFF\x00\x41\x00"s), u"A");  // an odd last byte is dropped
  EXPECT_EQ(widened("\xFF\xFE\xAC\x20"s), u"\u20ac");
  EXPECT_EQ(widened("a\x00z"s), u"a\0z"s);
  EXPECT_EQ(widened(""s), u"");
}

TEST_F(IstrConvert, DupFromEightBit) {
  char16_t* s = istrdupc("\xFE\xFF\x00\x41\x20\xAC\x00\x00");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::u16string(s), u"A\u20ac");
  std::free(s);
  EXPECT_EQ(istrdupc(nullptr), nullptr);

  trvSetAllocationLimit(0);
  EXPECT_EQ(istrdupc("x"), nullptr);
  trvSetAllocationLimit(-1);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "istrFromC");
}

TEST_F(IstrConvert, EscapesOfWideUnits) {
  char out[64];
  ASSERT_EQ(istrtoc(out, sizeof out, u"a\u20ac\u00e9"), 0);
  EXPECT_STREQ(out, "a20ac\xE9");
  // One byte for 'a', four hex digits for the euro sign and one byte for the last unit; the
  // terminator is not counted.
  EXPECT_EQ(istrtocLen(u"a\u20ac\u00e9"), 6u);

  ASSERT_EQ(istrSetEscape(10, "\\uc1\\u", "\\'2a"), 0);
  ASSERT_EQ(istrtoc(out, sizeof out, u"\u20ac"), 0);
  // 0x20AC is 8364 in decimal.
  EXPECT_STREQ(out, "\\uc1\\u8364\\'2a");
  ASSERT_EQ(istrtoc(out, sizeof out, u"\uffff"), 0);
  EXPECT_STREQ(out, "\\uc1\\u-1\\'2a");  // signed 16-bit value

  ASSERT_EQ(istrSetEscape(2, "&#x", ";"), 0);
  ASSERT_EQ(istrtoc(out, sizeof out, u"<\u0101>"), 0);
  EXPECT_STREQ(out, "<&#x0101;>");
  // The escape takes 8 characters and the two brackets make it 10.
  EXPECT_EQ(istrtocLen(u"<\u0101>"), 10u);
}

TEST_F(IstrConvert, EightBitBufferLimits) {
  char out[6];
  trvClearError();
  EXPECT_EQ(istrtoc(out, sizeof out, u"abcdefgh"), 0);  // plain bytes stop silently
  EXPECT_STREQ(out, "abcde");
  EXPECT_EQ(trvGetError(), 0);

  // An escape is written whole or not at all: 2 + 4 characters and the terminator need 7 bytes,
  // one more than there is. The next call needs 1 + 4 + 1 = 6 and just fits.
  EXPECT_EQ(istrtoc(out, sizeof out, u"ab\u20ac"), kErrBufferTooSmall);
  EXPECT_STREQ(trvGetErrorMsg(), "istrtoc");
  EXPECT_STREQ(out, "ab");  // still terminated
  EXPECT_EQ(istrtoc(out, sizeof out, u"a\u20ac"), 0);
  EXPECT_STREQ(out, "a20ac");
  // Even an empty string needs room for its terminator.
  EXPECT_EQ(istrtoc(out, 0, u""), kErrBufferTooSmall);
}

TEST_F(IstrConvert, EightBitAlloc) {
  char* text = istrtocAlloc(u"x\u0416y");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "x0416y");
  std::free(text);
  EXPECT_EQ(istrtocAlloc(nullptr), nullptr);
}

TEST_F(IstrConvert, Utf8Encoding) {
  const struct {
    std::u16string units;
    std::string bytes;
  } cases[] = {
      {u"A", "A"},
      {u"\u00e9", "\xC3\xA9"},
      {u"\u07ff", "\xDF\xBF"},
      {u"\u0800", "\xE0\xA0\x80"},
      {u"\u20ac", "\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {u"x\xD800y", "x\xED\xA0\x80y"},      // a lone surrogate keeps its 3-byte form
      {u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
      {u"", ""},
  };
  for (const auto& c : cases) {
    char* text = istrtoUTF8Alloc(c.units.c_str());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), c.bytes);
    std::free(text);
  }
  EXPECT_EQ(istrtoUTF8Alloc(nullptr), nullptr);
}

TEST_F(IstrConvert, Utf8Decoding) {
  // Overlong forms are simply computed: C1 81 gives 1 * 64 + 1 = 0x41, the letter A. F7 BF BF BF
  // gives 0x1FFFFF, above the limit of 0x10FFFF, and becomes U+FFFD.
  const struct {
    std::string bytes;
    std::u16string units;
  } cases[] = {
      {"A\xC3\xA9\xE2\x82\xAC", u"A\u00e9\u20ac"},
      {"\xF0\x9F\x98\x80!", u"\U0001F600!"},
      {"\x80z", u"\u0080z"},              // a stray continuation byte is its own unit
      {"caf\xE9s", u"caf\u00e9s"},        // so is a lead byte without continuation bytes,
      {"\xF0\x9Fxy", u"\u00f0\u009fxy"},  // and the letters after it stay
      {"\xE2\x82z", u"\u00e2\u0082z"},
      {"\xC1\x81", u"A"},                 // no validation of overlong forms
      {"\xF0\x80\x81\x81", u"A"},
      {"\xF7\xBF\xBF\xBF", u"\ufffd"},    // beyond Unicode
      {"ab\xE2\x82", u"ab"},              // cut short by the terminator
      {"ab\xF0\x9F\x98", u"ab"},
      {"ab\xC3", u"ab\u00c3"},           // a lone lead byte, at the end too
      {"", u""},
  };
  for (const auto& c : cases) {
    // One unit per byte plus the terminator is enough, since even a 4-byte sequence yields just
    // two units. The '#' filling makes a missing terminator visible.
    std::u16string buffer(c.bytes.size() + 1, u'#');
    std::size_t units = utf8toistr(buffer.data(), c.bytes.c_str());
    EXPECT_EQ(units, c.units.size());
    EXPECT_EQ(std::u16string(buffer.c_str()), c.units);

    char16_t* s = utf8toistrAlloc(c.bytes.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::u16string(s), c.units);
    std::free(s);
  }
  EXPECT_EQ(utf8toistrAlloc(nullptr), nullptr);
}

TEST_F(IstrConvert, AllocationFailuresNameTheirTag) {
  const struct {
    const char* tag;
    bool (*call)();
  } cases[] = {
      {"istrtocAlloc", [] { return istrtocAlloc(u"x") == nullptr; }},
      {"istrtoUTF8Alloc", [] { return istrtoUTF8Alloc(u"x") == nullptr; }},
      {"utf8toistrAlloc", [] { return utf8toistrAlloc("x") == nullptr; }},
  };
  for (const auto& c : cases) {
    trvSetAllocationLimit(0);
    bool failed = c.call();
    // The limit is lifted before the checks, so that it cannot reach into the next row.
    trvSetAllocationLimit(-1);
    EXPECT_TRUE(failed) << c.tag;
    EXPECT_EQ(trvGetError(), kErrOutOfMemory);
    EXPECT_STREQ(trvGetErrorMsg(), c.tag);
  }
}
