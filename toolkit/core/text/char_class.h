#pragma once
// Character classes shared by 8-bit and 16-bit texts. Codes are plain integers;
// 128 to 255 are read as Latin-1 (with a few Windows punctuation codes counted
// as letters), and a handful of Unicode ligatures, hyphens and quotes are known.
// Each test returns 1 or 0.

int isUpperChar(int c);
int isLowerChar(int c);
int isLetterChar(int c);
int isDigitChar(int c);   // 0-9 and the Latin-1 superscripts and fractions
int isAlnumChar(int c);
int isSpaceChar(int c);   // TAB, LF, CR, space and U+FFFE
int isHyphenChar(int c);  // '-', soft hyphen and U+2010 to U+2015
int isApostropheChar(int c);
int isPunctuationChar(int c);  // neither space nor letter nor digit

// Case changes of ASCII and Latin-1 letters; every other code is returned unchanged.
int toUpperChar(int c);
int toLowerChar(int c);

// 0-15 for a hexadecimal digit of either case, -1 otherwise.
int hexDigitValue(int c);

// The same for a byte, by a table: for loops that read hex text a digit at
// a time (a content stream's text is mostly hex strings).
struct HexByteValues {
  signed char values[256];
  constexpr HexByteValues() : values() {
    for (int c = 0; c < 256; ++c)
      values[c] = static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                  : -1);
  }
};
inline constexpr HexByteValues kHexByteValues;
inline int hexByteValue(char c) { return kHexByteValues.values[static_cast<unsigned char>(c)]; }
int isHexDigit(char16_t unit);
