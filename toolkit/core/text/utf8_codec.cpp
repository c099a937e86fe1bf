/*
 * Converts one character per call between UTF-16 units and UTF-8 bytes, moving the caller's
 * pointer past what was used, so a caller loops and gathers the output itself. Both directions
 * rely on a terminator to bound their look-ahead.
 */
#include "core/text/utf8_codec.h"

namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

char continuation(unsigned value) { return static_cast<char>(0x80 | (value & 0x3F)); }

// The sequence length announced by a lead byte.
int sequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

}  // namespace

// Zero gets no special treatment: it is written as one zero byte and `s` moves beyond it, so the
// caller must test for the end first.
std::size_t utf8EncodeNext(const char16_t*& s, char* out) {
  unsigned u = *s++;
  if (u < 0x80) {
    out[0] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    out[0] = static_cast<char>(0xC0 | (u >> 6));
    out[1] = continuation(u);
    return 2;
  }
  if (isHighSurrogate(static_cast<char16_t>(u)) && isLowSurrogate(*s)) {
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
    unsigned code = 0x10000 + ((u - 0xD800) << 10) + (*s++ - 0xDC00u);
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = continuation(code >> 12);
    out[2] = continuation(code >> 6);
    out[3] = continuation(code);
    return 4;
  }
  out[0] = static_cast<char>(0xE0 | (u >> 12));
  out[1] = continuation(u >> 6);
  out[2] = continuation(u);
  return 3;
}

std::size_t utf8DecodeNext(const char*& text, char16_t* out) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  if (!*p) return 0;
  const int length = sequenceLength(*p);
  // The shift leaves the payload bits of the lead byte: mask 0x1F for two bytes, 0x0F for three,
  // 0x07 for four.
  unsigned code = length == 1 ? *p : *p & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // The terminator is no continuation byte, so this test also stops the loop from reading past
    // the end.
    if (!isContinuation(p[i])) {
      if (!p[i] && i > 1) {
        text += i;
        return 0;
      }
      // A lead byte that no continuation byte follows stands alone, as a
      // stray continuation byte does (Latin-1 text): the letter after it
      // stays a letter.
      text += 1;
      out[0] = *p;
      return 1;
    }
    code = code << 6 | (p[i] & 0x3F);
  }
  text += length;
  if (code < 0x10000) {
    out[0] = static_cast<char16_t>(code);
    return 1;
  }
  // Four bytes can spell more than UTF-16 can hold: F4 90 80 80 is 0x110000 and becomes the
  // replacement character.
  if (code > 0x10FFFF) {
    out[0] = 0xFFFD;
    return 1;
  }
  code -= 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (code >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  return 2;
}
