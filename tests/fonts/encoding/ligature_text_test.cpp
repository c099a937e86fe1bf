/*
 * Checks the table that pairs single characters with short texts, such as U+FB01 with "fi", in
 * both directions. The one-byte rows are then compared with ICU's windows-1252 converter, which
 * serves as an independent source.
 */
#include "fonts/encoding/ligature_text.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <memory>
#include <string>

using namespace std::string_literals;

namespace {

TEST(LigatureText, CharacterOfAText) {
  // The texts are std::string so that "f\0i" keeps its zero byte and full length of 3. "\xB0" "F"
  // is split because the F would otherwise join the hex escape.
  const struct {
    std::string text;
    int unicode;
  } cases[] = {
      {"fi", 0xFB01},   {"ff", 0xFB00},      {"DZ", 0x01C4},        // the first row with the text
      {"dz", 0x01F3},   {"NJ", 0x01CA},      {"L\x92"s, 0x013D},    {"\x92n"s, 0x0149},
      {"\xB0" "F"s, 0x2109}, {"\x91\x91\x91"s, 0x2037}, {"'N'", 0x2115}, {"1/", 0x215F},
      {"viii", 0x2177}, {"TEL", 0x2121},
      {"V", -1},        {"f", -1},           {"\x96"s, -1},          // one-byte texts never match
      {"", -1},         {"ffi", -1},         {"fi "s, -1},           {"f\0i"s, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(fpLigatureUnicodeOfText(c.text.data(), c.text.size()), c.unicode) << c.text;
  EXPECT_EQ(fpLigatureUnicodeOfText(nullptr, 2), -1);
}

TEST(LigatureText, TextOfACharacter) {
  // Not a plain inverse of the test above: U+01F1 gives DZ, but DZ gives U+01C4, the first row
  // with that text.
  const struct {
    int unicode;
    const char* text;  // null: none
  } cases[] = {
      {0xFB01, "fi"}, {0x01F1, "DZ"}, {0x2013, "\x96"}, {0x20AC, "\x80"}, {0xFFFD, ""},
      {0x41, nullptr}, {0x2164, nullptr}, {-1, nullptr},
  };
  for (const auto& c : cases) {
    if (c.text)
      EXPECT_STREQ(fpLigatureTextOfUnicode(c.unicode), c.text) << std::hex << c.unicode;
    else
      EXPECT_EQ(fpLigatureTextOfUnicode(c.unicode), nullptr) << std::hex << c.unicode;
  }
}

TEST(LigatureText, OneByteRowsAreWindows1252) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("windows-1252", &status), ucnv_close);
  ASSERT_TRUE(U_SUCCESS(status));
  int rows = 0;
  for (int byte = 0x80; byte < 0xA0; ++byte) {
    char in = static_cast<char>(byte);
    UChar unit[4];
    // ICU calls do nothing when they are handed a failed status, so one bad byte would spoil all
    // the later ones without this reset.
    status = U_ZERO_ERROR;
    int32_t units = ucnv_toUChars(converter.get(), unit, 4, &in, 1, &status);
    if (U_FAILURE(status) || units != 1 || unit[0] < 0x100) continue;  // a byte the page leaves empty
    const char* text = fpLigatureTextOfUnicode(unit[0]);
    ASSERT_NE(text, nullptr) << std::hex << byte;
    EXPECT_EQ(std::string(text), std::string(1, in)) << std::hex << byte;
    ++rows;
  }
  // Of the 32 bytes from 0x80 to 0x9F, windows-1252 leaves five unassigned. The count also keeps
  // the test from passing when the loop skips every byte.
  EXPECT_EQ(rows, 27);
}

}  // namespace
