/*
 * Checks conversion between PDFDocEncoding bytes and Unicode in both directions, and the lifetime
 * of the table of special characters behind it. Tests on the fixture run between an engine start
 * and stop, because the table exists only in that span. The engine tests do their own starts and
 * stops, and the write tests use no engine at all. The allocation limit and the last error are
 * shared state, so tests that set the limit lift it with -1 before they check results.
 */
#include "fonts/encoding/pdfdoc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/alloc.h"
#include "core/base/engine.h"
#include "core/base/error_status.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/glyph_names.h"

using namespace std::string_literals;

namespace {

class PDFDoc : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(fpEngineStart(), 0); }
  void TearDown() override { fpEngineStop(); }
};

// Turns null into "(none)", so a row can expect the absence of a special with a plain string
// comparison.
std::u16string special(int code) {
  const char16_t* text = fpPDFDocSpecial(code);
  return text ? std::u16string(text) : u"(none)";
}

// The caller owns the converted text and releases it with std::free, hence the deleter. The copy
// ends at the first null character.
std::u16string fromPDFDoc(const std::string& bytes) {
  std::unique_ptr<char16_t, decltype(&std::free)> text(fpICharFromPDFDoc(bytes.data(), bytes.size()), std::free);
  return text ? std::u16string(text.get()) : u"(failed)";
}

TEST_F(PDFDoc, SpecialCharacters) {
  const struct {
    int code;
    std::u16string text;
  } cases[] = {
      {0x18, u"\u02D8"}, {0x19, u"\u02C7"}, {0x1F, u"~"},      {0x80, u"\u2022"}, {0x8A, u"\u2212"},
      {0x93, u"\uFB01"}, {0x9E, u"\u017E"}, {0xA0, u"\u20AC"}, {0x17, u"(none)"}, {0x20, u"(none)"},
      {0x41, u"(none)"}, {0x9F, u"(none)"}, {0xA1, u"(none)"}, {0xAD, u"(none)"}, {0xFF, u"(none)"},
      {256, u"(none)"},  {-1, u"(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(special(c.code), c.text) << std::hex << c.code;
}

TEST_F(PDFDoc, SpecialCharactersAreTheEncodingsGlyphs) {
  int filled = 0;
  for (int code = 0; code < 256; ++code) {
    const char16_t* text = fpPDFDocSpecial(code);
    if (!text) continue;
    ++filled;
    ASSERT_EQ(std::u16string(text).size(), 1u) << code;
    // Text strings use 0x1F for the ASCII tilde rather than the small tilde.
    if (code == 0x1F) continue;
    EXPECT_EQ(fpGlyphUnicode(fpEncodingGlyphIndex(code, kEncodingPDFDoc)), text[0]) << std::hex << code;
  }
  // The specials are 0x18 to 0x1F (8 codes), 0x80 to 0x9E (31) and 0xA0 (1), which makes 40. Code
  // 0x1F is among them, as the count goes up before the tilde is skipped.
  EXPECT_EQ(filled, 40);
}

// The tilde's exception holds in reverse too: 0x7E gives 0x1F and the small tilde 0x2DC gives
// nothing. A result of -1 means "not a special", not "cannot be encoded": "A" gives -1 although it
// has a byte.
TEST_F(PDFDoc, CodeOfUnicode) {
  const struct {
    int unicode, code;
  } cases[] = {{0x2022, 0x80}, {0x20AC, 0xA0}, {0x7E, 0x1F}, {0x2DC, -1}, {0x41, -1}, {0, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(fpPDFDocCodeOfUnicode(c.unicode), c.code) << std::hex << c.unicode;
}

TEST(PDFDocEngine, SpecialsLiveFromStartToLastStop) {
  // A start left over from elsewhere would keep the table alive and spoil the null checks below.
  ASSERT_EQ(fpEngineStartCount(), 0);
  EXPECT_EQ(fpPDFDocSpecial(0x80), nullptr);
  EXPECT_EQ(fpPDFDocCodeOfUnicode(0x2022), -1);
  ASSERT_EQ(fpEngineStart(), 0);
  // Starts are counted, so two of them need two stops: the special must survive the first stop and
  // be gone after the second.
  ASSERT_EQ(fpEngineStart(), 0);
  fpEngineStop();
  EXPECT_EQ(special(0x80), u"\u2022");
  fpEngineStop();
  EXPECT_EQ(fpPDFDocSpecial(0x80), nullptr);
  // Text converts without the specials, and nothing fails.
  EXPECT_EQ(fromPDFDoc("\x93"s), u"\u0093");
}

// Raises the limit step by step until a start succeeds, so that the start fails at later and later
// points. After each failure the start count must be back at 0 and the table absent.
TEST(PDFDocEngine, AFailedStartKeepsNoSpecials) {
  bool failedAtSpecials = false;
  for (long limit = 0; limit < 64; ++limit) {
    trvSetAllocationLimit(limit);
    int rc = fpEngineStart();
    trvSetAllocationLimit(-1);
    if (rc == 0) {
      EXPECT_EQ(special(0xA0), u"\u20AC") << limit;
      fpEngineStop();
      break;
    }
    EXPECT_EQ(rc, kErrOutOfMemory) << limit;
    EXPECT_EQ(fpEngineStartCount(), 0) << limit;
    EXPECT_EQ(fpPDFDocSpecial(0xA0), nullptr) << limit;
    // Overwritten at each failure, so after the loop it speaks for the last one alone.
    failedAtSpecials = std::string(trvGetErrorMsg()) == "PDFDocEncoding table";
  }
  EXPECT_TRUE(failedAtSpecials) << "the last failing start should fail at the specials";
}

// The first bytes choose the reading: FE FF and FF FE mark UTF-16 in big-endian and little-endian
// order, and other input is PDFDocEncoding. The s suffix keeps zero bytes that a plain C string
// would end at. "\x93" "A" is split because the hexadecimal escape would otherwise take the A as
// another digit.
TEST_F(PDFDoc, TextFromPDFDocBytes) {
  const struct {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"\x93" "A"s, u"\uFB01A"},
      {"\xFE\xFF\x00\x41"s, u"A"},
      {"\xFE\xFF\x00\x93"s, u"\u0093"},  // UTF-16 text keeps its characters
      {"\xFF\xFE\x93\x00"s, u"\u0093"},
      {"\x1D\xFE"s, u"\u02DB\u00FE"},
      {"caf\xE9 \x80 \xA0 \x1F"s, u"caf\u00E9 \u2022 \u20AC ~"},
      {"\x9F\xAD"s, u"\u009F\u00AD"},    // codes without a character stay
      {""s, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(fromPDFDoc(c.bytes), c.text) << c.bytes;
  // Null bytes give an allocated empty text even with a length of 5, so a null result is left to
  // mean failure.
  std::unique_ptr<char16_t, decltype(&std::free)> empty(fpICharFromPDFDoc(nullptr, 5), std::free);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty.get()[0], u'\0');
}

TEST_F(PDFDoc, TextFromPDFDocFailsCleanlyWithoutMemory) {
  // Cleared first, so the checks below cannot pass on an error left by earlier work.
  trvClearError();
  trvSetAllocationLimit(0);
  char16_t* text = fpICharFromPDFDoc("abc", 3);
  trvSetAllocationLimit(-1);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "ICharFromPDFDoc");
  trvClearError();
  // The size in bytes of SIZE_MAX characters overflows std::size_t; this must end as out of
  // memory, not as a small wrapped allocation.
  EXPECT_EQ(fpICharFromPDFDoc("abc", SIZE_MAX), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
}

// A character without a byte of its own may come out as several: U+2153, one third, becomes "1",
// the fraction slash 0x87 and "3", and U+2167 becomes "VIII". An empty expectation means that
// nothing is written, as for U+4E00.
TEST(PDFDocWrite, UnicodeToPDFDocBytes) {
  const struct {
    int unicode;
    std::string bytes;
  } cases[] = {
      {0x41, "A"},           {0xE9, "\xE9"},          {0xFF, "\xFF"},          {0x7E, "~"},
      {0x2153, "1\x87" "3"}, {0x215F, "1\x87"},       {0x2019, "\x90"},        {0x201A, "\x91"},
      {0x203A, "\x89"},      {0x2021, "\x82"},        {0x2075, "5"},           {0x2089, "9"},
      {0x2160, "I"},         {0x2167, "VIII"},        {0x2179, "x"},           {0x2122, "\x92"},
      {0x0178, "\xFF"},      {0x01C4, "D\x99"},       {0x2034, "\x90\x90\x90"}, {0x2103, "\xB0" "C"},
      {0x0100, "A"},         {0x0131, "\x9A"},        {0x0130, "I"},           {0x0165, ""},
      {0x0174, "W"},         {0x017F, "f"},           {0x019F, "O"},           {0x01DD, "e"},
      {0x01E2, "\xC6"},      {0x01F8, "N"},           {0x01FA, "A"},           {0x01FC, "\xC6"},
      {0x021F, "h"},         {0x0233, "y"},           {0x1E08, "\xC7"},        {0x1E7F, "v"},
      {0x1E80, ""},          {0x207F, "n"},           {0x212B, "A"},           {0x217F, "m"},
      {0x4E00, ""},          {0xA0, ""},              {0x1F, ""},              {-1, ""},
  };
  for (const auto& c : cases) {
    char buffer[16] = {};
    std::size_t written = fpUnicodeToPDFDocText(c.unicode, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, written), c.bytes) << std::hex << c.unicode;
  }
}

TEST(PDFDocWrite, TextsMustBeShorterThanTheBuffer) {
  char buffer[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(fpUnicodeToPDFDocText(0x2153, buffer, 3), 0u);  // three bytes need four
  // A text that does not fit must leave the buffer untouched rather than cut short.
  EXPECT_EQ(std::string(buffer, 4), "####");
  EXPECT_EQ(fpUnicodeToPDFDocText(0x2153, buffer, 4), 3u);
  // A single byte needs no spare room: it fits a buffer of one, unlike the three bytes above.
  EXPECT_EQ(fpUnicodeToPDFDocText(0x41, buffer, 1), 1u);
  EXPECT_EQ(buffer[0], 'A');
  EXPECT_EQ(fpUnicodeToPDFDocText(0x41, buffer, 0), 0u);
  EXPECT_EQ(fpUnicodeToPDFDocText(0x41, nullptr, 4), 0u);
}

}  // namespace
