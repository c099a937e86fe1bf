/*
 * Checks three lookups for glyph names that carry a number, such as "G41": the value of one name
 * under a given style, the style implied by a font's table of 256 names by code, and the numbering
 * of a program's own glyph list. Each test runs a table of inputs and expected results through one
 * loop and streams the input, so a failure shows its row. The tests start no engine and share no
 * state.
 */
#include "fonts/encoding/numbered_names.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// The same digits give different values by style: "G20" is 32 in hexadecimal and 20 in decimal,
// while kNumberedNone still gives 41 for "g41". Values above 255 come back as -1, so "G100" fails
// as hexadecimal, where it is 256. Five digits fail even if their value would fit, as in "G00041".
TEST(NumberedNames, ValueOfOneName) {
  const struct {
    const char* name;
    int style;
    int value;
  } cases[] = {
      {"G20", kNumberedHex, 0x20},     {"G20", kNumberedDecimal, 20},  {"g41", kNumberedNone, 41},
      {"C255", kNumberedDecimal, 255}, {"CFF", kNumberedHex, 255},     {"cfe", kNumberedHex, 254},
      {"G0", kNumberedDecimal, 0},     {"G0041", kNumberedDecimal, 41},
      {"G256", kNumberedDecimal, -1},  {"G100", kNumberedHex, -1},     {"G1A", kNumberedDecimal, -1},
      {"X20", kNumberedDecimal, -1},   {"G", kNumberedDecimal, -1},    {"G00041", kNumberedDecimal, -1},
      {"G-1", kNumberedDecimal, -1},   {"g2 ", kNumberedDecimal, -1},  {"", kNumberedDecimal, -1},
      {nullptr, kNumberedDecimal, -1},
  };
  // The null name is replaced before it is streamed, since inserting a null char pointer into a
  // stream is undefined.
  for (const auto& c : cases)
    EXPECT_EQ(fpGlyphNumberedValue(c.name, c.style), c.value) << (c.name ? c.name : "(null)") << " " << c.style;
}

TEST(NumberedNames, StyleOfAFontsNames) {
  const struct {
    std::vector<std::pair<int, const char*>> names;  // code, name; other codes stay null
    int style;
  } cases[] = {
      {{{65, "A"}, {66, "B"}}, kNumberedNone},
      {{{65, "G1A"}}, kNumberedHex},                      // a letter A-F, below 256
      {{{65, "x1f"}}, kNumberedHex},
      {{{65, "G41"}}, kNumberedHex},                      // decimal digits that read as the code in hex
      {{{65, "G65"}, {66, "G66"}}, kNumberedDecimal},
      {{{65, "G65"}, {90, "G1B"}}, kNumberedHex},         // a later hexadecimal name wins
      {{{65, "G300"}, {66, "GFFF"}}, kNumberedNone},      // 256 and up count for nothing
      {{{65, "G1000"}}, kNumberedNone},
      {{{65, "Q65"}, {66, "G"}, {67, "G123456"}}, kNumberedNone},
      {{{65, "c65z"}}, kNumberedNone},
  };
  for (const auto& c : cases) {
    // A fresh array for each row keeps the names of the row before from counting here.
    const char* names[256] = {};
    std::string shown;
    for (auto [code, name] : c.names) {
      names[code] = name;
      shown += std::string(name) + " ";
    }
    EXPECT_EQ(fpGlyphNamesNumberedStyle(names), c.style) << shown;
  }
}

// Null entries and .notdef are passed over, but one name without a number, such as "A", makes the
// whole list kNumberedNone. The NotCodes styles keep the number base and say that some value
// cannot be a code: {"G32", "G5"} is decimal, yet 5 is too low.
TEST(NumberedNames, NumberingOfAProgramsGlyphs) {
  const struct {
    std::vector<const char*> names;
    int style;
  } cases[] = {
      {{".notdef", "G41", "G42", "G4A"}, kNumberedHex},
      {{".notdef", "G41", "G42", "G43"}, kNumberedDecimal},     // no letter: decimal
      {{"G41", "G42", "G100"}, kNumberedDecimal},
      {{"G41", "G4A", "G100"}, kNumberedDecimalNotCodes},       // 4 characters: decimal, "G4A" reads as 4
      {{"G41", "G1A"}, kNumberedHex},
      {{"G41", "G0A"}, kNumberedHexNotCodes},                   // 0x0A is below 24
      {{"c32", "c33", "c300"}, kNumberedDecimalNotCodes},       // 300 is no code
      {{"G32", "G5"}, kNumberedDecimalNotCodes},
      {{"G41", "A"}, kNumberedNone},
      {{"G41", "G1FF"}, kNumberedNone},                          // a letter with 256 or more
      {{"X41"}, kNumberedNone},
      {{"G41", "G10000"}, kNumberedNone},
      {{".notdef"}, kNumberedNone},
      {{}, kNumberedNone},
      {{nullptr, "G41", nullptr}, kNumberedDecimal},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const char* name : c.names) shown += std::string(name ? name : "(null)") + " ";
    EXPECT_EQ(fpGlyphProgramNumbering(c.names.data(), static_cast<int>(c.names.size())), c.style) << shown;
  }
  // A null list gives kNumberedNone even when the count claims entries, so the count must not be
  // trusted before the pointer is checked.
  EXPECT_EQ(fpGlyphProgramNumbering(nullptr, 5), kNumberedNone);
}

}  // namespace
