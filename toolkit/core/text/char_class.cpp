/*
 * Classifies and converts single character codes by fixed ranges, independent of the C locale. The
 * wider classes are built from the narrower ones, so a change to the upper, lower or digit ranges
 * also moves letters, alphanumerics and punctuation.
 */
#include "core/text/char_class.h"

namespace {

bool inRange(int c, int low, int high) { return c >= low && c <= high; }

}  // namespace

int isUpperChar(int c) {
  return inRange(c, 'A', 'Z') || inRange(c, 149, 153) || inRange(c, 192, 214) || inRange(c, 216, 222);
}

int isLowerChar(int c) {
  return inRange(c, 'a', 'z') || c == 134 || c == 147 || c == 148 || inRange(c, 224, 246) ||
         inRange(c, 248, 255) || inRange(c, 0xFB00, 0xFB06) || (inRange(c, 256, 383) && (c & 1));
}

int isLetterChar(int c) { return isUpperChar(c) || isLowerChar(c); }

int isDigitChar(int c) {
  return inRange(c, '0', '9') || c == 178 || c == 179 || c == 185 || inRange(c, 188, 190);
}

int isAlnumChar(int c) { return isLetterChar(c) || isDigitChar(c); }

int isSpaceChar(int c) { return c == 9 || c == 10 || c == 13 || c == 32 || c == 0xFFFE; }

int isHyphenChar(int c) { return c == '-' || c == 173 || inRange(c, 0x2010, 0x2015); }

int isApostropheChar(int c) { return c == '\'' || c == 180 || c == 0x2019 || c == 0x2032; }

int isPunctuationChar(int c) { return !isSpaceChar(c) && !isAlnumChar(c); }

int toUpperChar(int c) {
  // 233 becomes 201. 247 is the division sign, and 255 has no capital within Latin-1, so both
  // stay.
  return inRange(c, 'a', 'z') || inRange(c, 224, 246) || inRange(c, 248, 254) ? c - 32 : c;
}

int toLowerChar(int c) {
  // 215, the multiplication sign, lies between the two ranges and stays.
  return inRange(c, 'A', 'Z') || inRange(c, 192, 214) || inRange(c, 216, 222) ? c + 32 : c;
}

// The range check keeps 16-bit codes from indexing past the 256 entries.
int hexDigitValue(int c) { return c >= 0 && c < 256 ? kHexByteValues.values[c] : -1; }

int isHexDigit(char16_t unit) { return hexDigitValue(unit) >= 0; }
