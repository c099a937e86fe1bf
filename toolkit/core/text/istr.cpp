/*
 * Provides the C string operations for zero-terminated 16-bit text. Most comparisons go through
 * compareMapped, which takes a limit and a mapping, so exact, case-insensitive and
 * unit-against-byte variants differ only in their arguments. Copying functions trust the caller's
 * buffer; istrdup is the one that allocates.
 */
#include "core/text/istr.h"

#include <cstring>

#include "core/base/alloc.h"
#include "core/text/char_class.h"

namespace {

// Compares at most `n` units mapped through `map`; returns the difference of
// the first pair that is unequal or reaches a terminator.
template <typename A, typename B, typename Map>
int compareMapped(const A* a, const B* b, std::size_t n, Map map) {
  for (std::size_t i = 0; i < n; ++i, ++a, ++b) {
    int x = map(*a), y = map(*b);
    // Equal zeros end the comparison with 0; a text that ends early gives the difference between
    // zero and the other unit.
    if (x != y || x == 0) return x - y;
  }
  return 0;
}

// The largest size_t, so only a terminator or a difference ends the loop.
constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

int code(char16_t u) { return u; }
// Unsigned, so the byte 0xE9 equals the unit 0x00E9.
int code(char c) { return static_cast<unsigned char>(c); }

const auto plain = [](auto c) { return code(c); };
const auto lower = [](auto c) { return toLowerChar(code(c)); };

}  // namespace

std::size_t istrlen(const char16_t* s) {
  const char16_t* p = s;
  while (*p) ++p;
  return static_cast<std::size_t>(p - s);
}

std::size_t istrcpy(char16_t* dst, const char16_t* src) {
  std::size_t n = istrlen(src);
  // memmove allows `src` and `dst` to overlap; the extra unit is the terminator.
  std::memmove(dst, src, (n + 1) * sizeof(char16_t));
  return n;
}

std::size_t istrncpy(char16_t* dst, const char16_t* src, std::size_t n) {
  std::size_t i = 0;
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  // With n = 3, "ab" is terminated and returns 2, while "abcd" leaves three units without a
  // terminator.
  if (i < n) dst[i] = 0;
  return i;
}

char16_t* istrcat(char16_t* dst, const char16_t* src) {
  istrcpy(dst + istrlen(dst), src);
  return dst;
}

char16_t* istrdup(const char16_t* s) {
  if (!s) return nullptr;
  std::size_t bytes = (istrlen(s) + 1) * sizeof(char16_t);
  auto* copy = static_cast<char16_t*>(trvMalloc(bytes, "istrdup"));
  if (copy) std::memcpy(copy, s, bytes);
  return copy;
}

const char16_t* istrchrc(const char16_t* s, char c) {
  for (; *s; ++s)
    if (*s == code(c)) return s;
  return nullptr;
}

const char16_t* istrstr(const char16_t* s, const char16_t* pattern) {
  std::size_t length = istrlen(s), patternLength = istrlen(pattern);
  if (patternLength == 0 || patternLength > length) return nullptr;
  // Adding on the left avoids an unsigned subtraction; the last start tried is the one where the
  // pattern ends exactly at the end of the text.
  for (std::size_t i = 0; i + patternLength <= length; ++i)
    if (istrncmp(s + i, pattern, patternLength) == 0) return s + i;
  return nullptr;
}

int istrcmp(const char16_t* a, const char16_t* b) { return compareMapped(a, b, kNoLimit, plain); }

int istrcmpc(const char16_t* a, const char* b) { return compareMapped(a, b, kNoLimit, plain); }

int istrncmp(const char16_t* a, const char16_t* b, std::size_t n) { return compareMapped(a, b, n, plain); }

int istrcasecmp(const char16_t* a, const char16_t* b) { return compareMapped(a, b, kNoLimit, lower); }

int istrncasecmpc(const char16_t* a, const char* b, std::size_t n) { return compareMapped(a, b, n, lower); }

// Digit runs are skipped before each pair is compared, so "fig12a" and "fig3a" give 0.
int istrcmpSkipDigits(const char16_t* a, const char16_t* b) {
  while (*a && *b) {
    while (isDigitChar(*a)) ++a;
    while (isDigitChar(*b)) ++b;
    if (*a != *b || *a == 0) return *a - *b;
    ++a;
    ++b;
  }
  return 0;
}

int istrExtCmp(const char16_t* a, const char16_t* b) {
  // Two empty texts return here, before a + 1 could step past the terminator.
  if (*a != *b || *a == 0) return *a - *b;
  return istrcasecmp(a + 1, b + 1);
}

char16_t* istrlwr(char16_t* s) {
  for (char16_t* p = s; *p; ++p) *p = static_cast<char16_t>(toLowerChar(*p));
  return s;
}

// From "12  (abc" the result points at "abc"; a text without spaces yields its terminator.
const char16_t* istrSkipWord(const char16_t* s) {
  while (*s && *s != u' ') ++s;
  while (*s == u' ') ++s;
  if (*s == u'(') ++s;
  return s;
}
