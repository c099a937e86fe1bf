/*
 * Classifies, parses, searches and edits zero-terminated byte texts with plain forward scans. The
 * in-place edits run a write pointer behind a read pointer, which works because no step writes
 * more than it has read. Character tests and case folding come partly from the local helpers and
 * partly from the shared character class functions.
 */
#include "core/text/text_utils.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "core/text/char_class.h"

namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipSign(const char* text) { return *text == '+' || *text == '-' ? text + 1 : text; }

bool isPrintable(unsigned char c) { return c >= 32 && c <= 126; }

bool isVisible(unsigned char c) { return c > 32 && c <= 126; }

// Keeps the bytes for which `keep` holds, in place.
template <typename Keep>
void keepBytes(char* text, Keep keep) {
  char* out = text;
  for (const char* in = text; *in; ++in)
    if (keep(*in)) *out++ = *in;
  *out = '\0';
}

bool unitsEqual(char a, char b, bool caseSensitive) {
  // The casts hand bytes of 128 and above to toLowerChar as positive codes, where a signed char
  // would give negative ones.
  unsigned char x = static_cast<unsigned char>(a), y = static_cast<unsigned char>(b);
  return caseSensitive ? x == y : toLowerChar(x) == toLowerChar(y);
}

// True when `prefix` (possibly empty) starts `text`.
bool startsWith(const char* text, const char* prefix, bool caseSensitive) {
  // A text that ends before the prefix does is a mismatch, so nothing past its terminator is read.
  for (; *prefix; ++prefix, ++text)
    if (!*text || !unitsEqual(*text, *prefix, caseSensitive)) return false;
  return true;
}

template <typename Unit>
Unit* foldCrLf(Unit* text) {
  // Only an exact pair is folded: CR CR LF becomes CR CR, and a lone LF stays. Looking at in[1] is
  // within bounds because in[0] is not the terminator.
  Unit* out = text;
  for (const Unit* in = text; *in; ++in) {
    *out++ = *in;
    if (in[0] == '\r' && in[1] == '\n') ++in;
  }
  *out = 0;
  return out;
}

}  // namespace

int trvStricmp(const void* a, const void* b) {
  return strcasecmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

NumberTextKind numberTextKind(const char* text) {
  if (!text || !*text) return kNotNumber;
  int points = 0;
  // "-12" is an integer and "3.5" a real, while "1.2.3" and "1e5" are neither. The kind says
  // nothing about whether the value fits a numeric type.
  for (const char* p = skipSign(text); *p; ++p) {
    if (*p == '.')
      ++points;
    else if (!isAsciiDigit(*p))
      return kNotNumber;
  }
  if (points == 0) return kIntegerText;
  return points == 1 ? kRealText : kNotNumber;
}

int isRealText(const char* text) { return numberTextKind(text) == kRealText; }

int isIntegerText(const char* text) { return numberTextKind(text) == kIntegerText; }

int32_t hexToInt(const char* text) {
  // Unsigned arithmetic makes overflow drop the high digits: "123456789" leaves 0x23456789. A text
  // with no leading hex digit gives 0.
  uint32_t value = 0;
  for (int digit; (digit = hexDigitValue(static_cast<unsigned char>(*text))) >= 0; ++text)
    value = value * 16 + static_cast<uint32_t>(digit);
  return static_cast<int32_t>(value);
}

int stripNonPrinting(char* buffer, int length) {
  // The leading skip uses the stricter test, which also rejects a space, so " a b " of length 5
  // becomes "a b " and returns 4: inner and trailing spaces survive.
  int in = 0;
  while (in < length && !isVisible(static_cast<unsigned char>(buffer[in]))) ++in;
  int out = 0;
  for (; in < length; ++in)
    if (isPrintable(static_cast<unsigned char>(buffer[in]))) buffer[out++] = buffer[in];
  // When nothing was dropped, the terminator would fall outside the `length` bytes, so it is not
  // written.
  if (out < length) buffer[out] = '\0';
  return out;
}

void removeSpaces(char* text) {
  keepBytes(text, [](char c) { return c != ' '; });
}

void keepLetters(char* text) {
  // Bytes of 128 and above are negative codes here, so only ASCII letters stay.
  keepBytes(text, [](char c) { return isLetterChar(static_cast<signed char>(c)) != 0; });
}

const char* strFindSpace(const char* text) {
  while (*text && *text != ' ') ++text;
  return text;
}

// Casting const away is sound here because the argument came in as a writable text.
char* strFindSpace(char* text) { return const_cast<char*>(strFindSpace(static_cast<const char*>(text))); }

char* crlfToCr(char* text) { return foldCrLf(text); }

char16_t* crlfToCr(char16_t* text) { return foldCrLf(text); }

int strFindPos(const char* pattern, const char* text, int offset, int caseSensitive) {
  // The clamp keeps the start within the pattern. With pattern "endobj" and offset 3, a text
  // starting "obj" matches at 0.
  const std::size_t skip = offset > 0 ? std::min(static_cast<std::size_t>(offset), std::strlen(pattern)) : 0;
  if (startsWith(text, pattern + skip, caseSensitive)) return 0;
  // Testing the byte before `start` keeps text + start from passing the terminator.
  for (int start = 1; text[start - 1]; ++start)
    if (startsWith(text + start, pattern, caseSensitive)) return start;
  return -1;
}
