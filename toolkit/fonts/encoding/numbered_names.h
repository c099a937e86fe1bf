#pragma once
// Numbered glyph names such as "G20" or "c41": some producers name a font's
// glyphs after their codes, in hexadecimal or decimal, instead of after their
// characters. These tests recognise such names in a font's 256 names and in
// the glyph names of a font program.

// Numbering styles. A font's names are read as hexadecimal (1) or decimal
// (2); a program whose numbers are hexadecimal below 24 (4), or decimal
// below 24 or above 255 (8), does not number its glyphs by code.
enum FPNumberedStyle {
  kNumberedNone = 0,
  kNumberedHex = 1,
  kNumberedDecimal = 2,
  kNumberedHexNotCodes = 4,
  kNumberedDecimalNotCodes = 8,
};

// The code a numbered name stands for: 2 to 5 characters, "C", "G", "c" or
// "g" followed by hexadecimal digits when `style` is kNumberedHex, else by
// decimal digits, with a value below 256. -1 for any other name or null.
int fpGlyphNumberedValue(const char* name, int style);

// The numbered-name style of a font's 256 names (null entries skipped), by
// names of 2 to 5 characters starting with "C", "G", "X", "c", "g" or "x":
// kNumberedHex at the first whose number has a letter A-F and is below 256,
// or whose decimal digits read as hexadecimal equal its code; else
// kNumberedDecimal when one has decimal digits below 256; else kNumberedNone.
int fpGlyphNamesNumberedStyle(const char* const names[256]);

// The numbering style of a font program's `count` glyph names (names that
// are null or start with "." skipped): kNumberedNone unless every name is 2
// to 4 characters of "C", "G", "c" or "g" and hexadecimal digits, with no
// letter A-F in a number of 256 or more; then hexadecimal when the longest
// name is shorter than 4 and some number has a letter, else decimal, each
// turned into its "not codes" style by a number outside the code range.
int fpGlyphProgramNumbering(const char* const* names, int count);
