/*
 * Checks how UTF-16 text is written to a stream or a buffer by three routes: single bytes with
 * escapes for what does not fit, UTF-8, and a named converter. The escape settings and the open
 * converter outlive the call that sets them and steer later writes, so the fixture resets both
 * after each test. Output is gathered in a memory stream and compared byte by byte, as it may be
 * in any encoding. Failures are checked through the return value and the error status.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/error_status.h"
#include "core/text/istr_encoding.h"
#include "core/text/istr_escape.h"
#include "core/text/istr_write.h"

namespace {

// Collects what a writer puts into a memory stream.
class Capture {
 public:
  // The stream keeps the addresses of data_ and size_ and updates them on a flush or close, so a
  // Capture must not be copied or moved.
  Capture() : file_(open_memstream(&data_, &size_)) {}
  ~Capture() {
    // The stream is closed first because it may still write to the buffer; afterwards the buffer
    // is left for the caller to free.
    if (file_) std::fclose(file_);
    std::free(data_);
  }
  std::FILE* file() { return file_; }
  std::string text() {
    // Without the flush, data_ and size_ could lag behind what was written.
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  // Declared ahead of file_ so that both initialisers run before open_memstream gets the
  // addresses; in the other order they could wipe what it had stored.
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

class IstrWrite : public ::testing::Test {
 protected:
  // Leaves the same flag and sequences that EscapeSettings expects to find when it starts, so the
  // tests can run in any order.
  void TearDown() override {
    istrCloseConverter();
    istrSetEscape(2, "", "");
  }

  // What istrfputs writes for `s` with the current settings.
  static std::string written(const char16_t* s, long* result = nullptr) {
    Capture capture;
    long count = istrfputs(s, capture.file());
    if (result) *result = count;
    return capture.text();
  }
};

}  // namespace

TEST_F(IstrWrite, EscapeSettings) {
  int flag = 0;
  char start[kEscapeSequenceSize], end[kEscapeSequenceSize];
  istrGetEscape(&flag, start, end);
  EXPECT_EQ(flag, 2);
  EXPECT_STREQ(start, "");
  EXPECT_STREQ(end, "");

  EXPECT_EQ(istrSetEscape(10, "\\uc1\\u", "\\'2a"), 0);
  // Null is passed for a result that is not wanted; the two calls together fetch all three values.
  istrGetEscape(&flag, start, nullptr);
  istrGetEscape(nullptr, nullptr, end);
  EXPECT_EQ(flag, 10);
  EXPECT_STREQ(start, "\\uc1\\u");
  EXPECT_STREQ(end, "\\'2a");
}

TEST_F(IstrWrite, OverlongSequencesFailAfterTakingWhatCame) {
  // Twenty characters are one too many: the last line of this test shows that 19 are accepted for
  // both sequences.
  const std::string long20(20, 's');
  EXPECT_EQ(istrSetEscape(3, long20.c_str(), ""), kErrBufferTooSmall);
  EXPECT_STREQ(trvGetErrorMsg(), "Escape start sequence too long");
  int flag;
  char start[kEscapeSequenceSize];
  istrGetEscape(&flag, start, nullptr);
  EXPECT_EQ(flag, 3);
  EXPECT_STREQ(start, "");

  // Here the start sequence fits and only the end fails. Flag and start keep their new values, so
  // a failure does not roll back what was taken before it.
  EXPECT_EQ(istrSetEscape(4, "[", long20.c_str()), kErrBufferTooSmall);
  istrGetEscape(&flag, start, nullptr);
  EXPECT_EQ(flag, 4);
  EXPECT_STREQ(start, "[");
  EXPECT_EQ(istrSetEscape(2, std::string(19, 's').c_str(), std::string(19, 'e').c_str()), 0);
}

TEST_F(IstrWrite, EightBitWithEscapes) {
  long result = 0;
  // The accented letter fits in one byte and the euro sign becomes four hex digits: 3 + 1 + 1 + 4
  // = 9 bytes.
  EXPECT_EQ(written(u"caf\u00e9 \u20ac", &result), "caf\xE9 20ac");
  EXPECT_EQ(result, 9);

  istrSetEscape(10, "\\uc1\\u", "\\'2a");
  EXPECT_EQ(written(u"\uffff"), "\\uc1\\u65535\\'2a");  // unsigned, where istrtoc prints -1
  // As RTF's \u reads them: signed 16-bit units, a character beyond the
  // first plane as its two surrogates, whether it reaches the escape as
  // one code point (a converter's) or as two units (the byte writer's).
  istrSetEscape(kEscapeDecimal | kEscapeSigned16 | 2, "\\u", "?");
  // The surrogates are 0xD83D and 0xDE00: 55357 - 65536 = -10179 and 56832 - 65536 = -8704.
  EXPECT_EQ(written(u"\uffff\u00e9\U0001F600"), "\\u-1?\xE9\\u-10179?\\u-8704?");
  char escape[kEscapeTextSize];
  // The length covers both escapes, 9 + 8 = 17 characters, without the terminator.
  EXPECT_EQ(istrFormatEscape(escape, 0x1F600), 17u);
  EXPECT_STREQ(escape, "\\u-10179?\\u-8704?");
  // 0x7FFF is the largest unit that stays positive as a signed 16-bit number.
  EXPECT_EQ(istrFormatEscape(escape, 0x7FFF), 8u);
  EXPECT_STREQ(escape, "\\u32767?");
  istrSetEscape(2, "[", "]");
  EXPECT_EQ(written(u"a\u0416"), "a[0416]");
  EXPECT_EQ(written(u""), "");
}

TEST_F(IstrWrite, LongTextsSpanPieces) {
  std::u16string text;
  // Each round adds 2 units and 5 bytes, so 6000 units become 15000 bytes; a unit lost or doubled
  // between pieces would shift the rest.
  for (int i = 0; i < 3000; ++i) text += u"a\u20ac";
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += "a20ac";
  long result = 0;
  EXPECT_EQ(written(text.c_str(), &result), expected);
  EXPECT_EQ(result, static_cast<long>(expected.size()));
}

TEST_F(IstrWrite, Utf8Flag) {
  // The surrogate pair has to be joined first, as it comes out as one sequence of four bytes.
  istrSetEscape(kEscapeUtf8, "", "");
  EXPECT_EQ(written(u"\u00e9\u20ac\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST_F(IstrWrite, SingleUnits) {
  // The same unit 0x20AC is hex under flag 2 and decimal 8364 under flag 10. A lone surrogate
  // becomes three bytes under flag 16, since a single unit has no partner to join.
  const struct {
    int flag;
    char16_t unit;
    std::string bytes;
  } cases[] = {
      {2, u'a', "a"}, {2, 0xE9, "\xE9"}, {2, 0x20AC, "20ac"}, {10, 0x20AC, "8364"},
      {16, 0xE9, "\xC3\xA9"}, {16, 0xD800, "\xED\xA0\x80"},
  };
  for (const auto& c : cases) {
    istrSetEscape(c.flag, "", "");
    Capture capture;
    EXPECT_EQ(istrfputc(c.unit, capture.file()), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(capture.text(), c.bytes);
  }
}

TEST_F(IstrWrite, FailedWritesReportError22) {
  // A stream opened for reading refuses writes, and on Linux the running program's own image is a
  // file that exists.
  std::FILE* readOnly = std::fopen("/proc/self/exe", "r");
  ASSERT_NE(readOnly, nullptr);
  trvClearError();
  EXPECT_EQ(istrfputs(u"text", readOnly), -1);
  EXPECT_EQ(trvGetError(), kErrWriteFailed);
  EXPECT_STRNE(trvGetErrorMsg(), "");

  istrSetEscape(kEscapeUtf8, "", "");
  trvClearError();
  EXPECT_EQ(istrfputs(u"text", readOnly), -1);
  EXPECT_EQ(trvGetError(), kErrWriteFailed);
  trvClearError();
  EXPECT_EQ(istrfputc(u'x', readOnly), 0);
  EXPECT_EQ(trvGetError(), 0);  // the unit writer leaves the status alone

  ASSERT_EQ(istrSetEncoding("ISO-8859-1"), 0);
  EXPECT_EQ(istrfputs(u"text", readOnly), -1);
  EXPECT_EQ(trvGetError(), kErrWriteFailed);
  std::fclose(readOnly);
}

TEST_F(IstrWrite, ConverterByName) {
  ASSERT_EQ(istrSetEncoding("ISO-8859-1"), 0);
  EXPECT_TRUE(istrConverterOpen());
  istrSetEscape(2, "&#x", ";");
  long result = 0;
  // ISO-8859-1 has no euro sign, so that character falls back to the escape, whose bytes count
  // too: 4 + 1 + 8 + 1 = 14.
  EXPECT_EQ(written(u"caf\u00e9 \u20ac!", &result), "caf\xE9 &#x20ac;!");
  EXPECT_EQ(result, 14);
  istrSetEscape(10, "\\u", "?");
  EXPECT_EQ(written(u"\U0001F600"), "\\u128512?");  // the whole character, not its halves

  ASSERT_EQ(istrSetEncoding("windows-1252"), 0);
  // This code page has the euro sign at 0x80, so the escape still set from above is not used.
  EXPECT_EQ(written(u"\u20ac"), "\x80");
  Capture capture;
  // The unit writer goes through the open converter as well.
  EXPECT_EQ(istrfputc(0x2019, capture.file()), 1);
  EXPECT_EQ(capture.text(), "\x92");

  ASSERT_EQ(istrSetEncoding("Shift_JIS"), 0);
  EXPECT_EQ(written(u"\u65e5"), "\x93\xFA");

  // RTF's form: the code page's bytes above 127 as \'hh, in files and in
  // converted buffers alike; a character outside it as its escape.
  ASSERT_EQ(istrSetEncoding("windows-1251"), 0);
  istrSetEscape(kEscapeDecimal | kEscapeSigned16 | kEscapeHexHighBytes | 2, "\\u", "?");
  // The second and third characters are the bytes 0xC6 and 0x88 in this code page; U+4E00 is
  // outside it and appears as decimal 19968.
  EXPECT_EQ(written(u"a\u0416\u20ac\u4e00{"), "a\\'c6\\'88\\u19968?{");
  char buffer[32];
  EXPECT_EQ(istrConvert(u"\u00a7\u0416", buffer, sizeof buffer), 8);
  EXPECT_STREQ(buffer, "\\'a7\\'c6");
  // Two characters take 8 bytes in the \'hh form and the terminator makes 9, so a size of 8 fails.
  EXPECT_EQ(istrConvert(u"\u0416\u0416", buffer, 8), -1);
}

TEST_F(IstrWrite, ConverterPiecesOfLongTexts) {
  ASSERT_EQ(istrSetEncoding("UTF-16BE"), 0);
  const std::u16string text(100000, u'\u20ac');
  long result = 0;
  const std::string bytes = written(text.c_str(), &result);
  EXPECT_EQ(result, 200000);
  // Two bytes for each of 100000 units. Together with the first and last pair, the size shows a
  // byte lost or added where pieces meet.
  ASSERT_EQ(bytes.size(), 200000u);
  EXPECT_EQ(bytes.substr(0, 2), "\x20\xAC");
  EXPECT_EQ(bytes.substr(199998), "\x20\xAC");
}

TEST_F(IstrWrite, SetEncodingNames) {
  EXPECT_EQ(istrSetEncoding("UTF8"), 0);
  EXPECT_EQ(written(u"\u00e9"), "\xC3\xA9");

  EXPECT_EQ(istrSetEncoding("no-such-encoding"), kErrNoSuchObject);
  EXPECT_FALSE(istrConverterOpen());  // the previous converter is gone all the same
  // rfind from position 0 can match only at the start, so this is a prefix test that leaves the
  // error code after it open.
  EXPECT_EQ(std::string(trvGetErrorMsg()).rfind("Encoding converter 'no-such-encoding' ICU_ERRCODE ", 0), 0u);

  EXPECT_EQ(istrSetEncoding("ISO-8859-1"), 0);
  EXPECT_EQ(istrSetEncoding(""), 0);
  EXPECT_FALSE(istrConverterOpen());
  EXPECT_EQ(istrSetEncoding(nullptr), 0);
  istrCloseConverter();  // nothing open: nothing happens
}

TEST_F(IstrWrite, ConvertIntoBuffer) {
  char out[8];
  EXPECT_EQ(istrConvert(u"abc", out, sizeof out), -1);  // no converter
  ASSERT_EQ(istrSetEncoding("ISO-8859-1"), 0);
  EXPECT_EQ(istrConvert(u"caf\u00e9", out, sizeof out), 4);
  EXPECT_STREQ(out, "caf\xE9");
  // Eight bytes and a terminator need 9; the seven characters on the next line just fit.
  EXPECT_EQ(istrConvert(u"abcdefgh", out, sizeof out), -1);  // does not fit
  EXPECT_EQ(istrConvert(u"abcdefg", out, sizeof out), 7);
}
