/*
 * Recognises glyph names made of a letter and a number, and decides in which base the number is
 * written. fpGlyphNumberedValue reads one name in a style already known; the other two functions
 * find that style from a whole set of names, one for a font's 256 codes and one for a program's
 * glyph list.
 */
#include "fonts/encoding/numbered_names.h"

#include <algorithm>
#include <cstring>

namespace {

// Numbers this large are no codes; parsing stops growing there.
constexpr long kValueCap = 1L << 20;

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Above both bases in use, so one "less than base" test also rejects characters that are no
  // digits.
  return 99;
}

// The value of the digits of `base` that start `text` (0 when none).
long leadingValue(const char* text, int base) {
  long value = 0;
  // The cap is applied at each digit, so a long number cannot overflow and still compares as too
  // large for a code.
  for (; *text && digitValue(*text) < base; ++text) value = std::min(value * base + digitValue(*text), kValueCap);
  return value;
}

// True when `text` is one or more digits of `base`.
bool allDigits(const char* text, int base) {
  if (!*text) return false;
  for (; *text; ++text)
    if (digitValue(*text) >= base) return false;
  return true;
}

bool hasHexLetter(const char* text) {
  for (; *text; ++text)
    if (digitValue(*text) >= 10 && digitValue(*text) < 16) return true;
  return false;
}

bool startsWithOneOf(const char* name, const char* letters) {
  // strchr also finds the terminator, so an empty name would match without the first test.
  return name[0] != '\0' && std::strchr(letters, name[0]) != nullptr;
}

// A name of a program's numbered glyph: 2 to 4 characters, a letter of
// "CGcg" and hexadecimal digits.
bool isProgramNumberedName(const char* name) {
  std::size_t length = std::strlen(name);
  return length >= 2 && length <= 4 && startsWithOneOf(name, "CGcg") && allDigits(name + 1, 16);
}

bool skippedProgramName(const char* name) { return !name || name[0] == '.'; }

}  // namespace

int fpGlyphNumberedValue(const char* name, int style) {
  if (!name) return -1;
  std::size_t length = std::strlen(name);
  if (length < 2 || length > 5 || !startsWithOneOf(name, "CGcg")) return -1;
  // "G41" gives 65 in hexadecimal style and 41 in any other.
  int base = style == kNumberedHex ? 16 : 10;
  if (!allDigits(name + 1, base)) return -1;
  long value = leadingValue(name + 1, base);
  return value < 256 ? static_cast<int>(value) : -1;
}

int fpGlyphNamesNumberedStyle(const char* const names[256]) {
  int style = kNumberedNone;
  for (int code = 0; code < 256; ++code) {
    const char* name = names[code];
    if (!name) continue;
    std::size_t length = std::strlen(name);
    if (length < 2 || length > 5 || !startsWithOneOf(name, "CGXcgx") || !allDigits(name + 1, 16)) continue;
    const char* number = name + 1;
    if (hasHexLetter(number)) {
      if (leadingValue(number, 16) < 256) return kNumberedHex;
      // A number such as "1FF" is too large for a code and says nothing about the style, so the
      // search goes on.
      continue;
    }
    // "G41" at code 65 matches here, as 0x41 is 65; at code 41 it only suggests decimal.
    if (leadingValue(number, 16) == code) return kNumberedHex;
    // Decimal stays provisional: a later name can still prove hexadecimal and return at once.
    if (leadingValue(number, 10) < 256) style = kNumberedDecimal;
  }
  return style;
}

int fpGlyphProgramNumbering(const char* const* names, int count) {
  if (!names) return kNumberedNone;
  std::size_t longest = 0;
  bool anyLetter = false;
  for (int i = 0; i < count; ++i) {
    if (skippedProgramName(names[i])) continue;
    if (!isProgramNumberedName(names[i])) return kNumberedNone;
    if (hasHexLetter(names[i] + 1)) {
      if (leadingValue(names[i] + 1, 16) >= 256) return kNumberedNone;
      anyLetter = true;
    }
    longest = std::max(longest, std::strlen(names[i]));
  }
  // A program with no numbered name at all does not number its glyphs.
  if (longest == 0) return kNumberedNone;
  // The base depends on all names, hence a second pass for the range tests. "G1F" and "G41"
  // together give hexadecimal, while a single four-character name such as "G123" makes the whole
  // set decimal.
  int style = longest < 4 && anyLetter ? kNumberedHex : kNumberedDecimal;
  for (int i = 0; i < count; ++i) {
    if (skippedProgramName(names[i])) continue;
    // "G0A" is 10, below 24, and changes the style; after that neither range test applies to later
    // names.
    if (style == kNumberedHex && leadingValue(names[i] + 1, 16) < 24) style = kNumberedHexNotCodes;
    long decimal = leadingValue(names[i] + 1, 10);
    if (style == kNumberedDecimal && (decimal < 24 || decimal > 255)) style = kNumberedDecimalNotCodes;
  }
  return style;
}
