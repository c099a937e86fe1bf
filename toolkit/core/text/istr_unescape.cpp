/*
 * Decodes backslash escapes with a reading and a writing position in the same buffer. This works
 * because no escape yields more units than it occupies: "\n" takes two and gives two, the others
 * shrink.
 */
#include "core/text/istr_unescape.h"

#include "core/text/char_class.h"

namespace {

bool isDigit(char16_t u) { return u >= u'0' && u <= u'9'; }

// Reads up to `limit` units of `in` as digits of `base`, advancing `in`.
unsigned readNumber(const char16_t*& in, int limit, unsigned base) {
  unsigned value = 0;
  for (int i = 0; i < limit; ++i, ++in) {
    int digit = base == 16 ? hexDigitValue(*in) : isDigit(*in) ? *in - u'0' : -1;
    // The unit that stops the number is not consumed and is then handled as ordinary text.
    if (digit < 0) break;
    value = value * base + static_cast<unsigned>(digit);
  }
  return value;
}

bool isLineEnd(char16_t u) { return u == u'\r' || u == u'\n'; }

}  // namespace

char16_t* istrUnescape(char16_t* s) {
  char16_t* out = s;
  const char16_t* in = s;
  while (*in) {
    if (*in != u'\\') {
      *out++ = *in++;
      continue;
    }
    // A backslash at the very end meets the terminator here, matches no branch and is dropped.
    ++in;
    if (isDigit(*in)) {
      *out++ = static_cast<char16_t>(readNumber(in, 3, 8) % 256);
    } else if (isLineEnd(*in)) {
      while (isLineEnd(*in)) ++in;
    } else if (*in == u'x') {
      ++in;
      *out++ = static_cast<char16_t>(readNumber(in, 4, 16));
    } else if (*in == u'n') {
      *out++ = u'\r';
      *out++ = u'\n';
      ++in;
    } else if (*in == u'r' || *in == u't') {
      *out++ = *in == u'r' ? u'\r' : u'\t';
      ++in;
    } else if (*in) {
      *out++ = *in++;  // "\\" and any other escaped unit stand for themselves
    }
  }
  *out = 0;
  return s;
}
