/*
 * Converts between 8-bit text, UTF-8 and zero-terminated 16-bit text. The allocating functions
 * first measure with the same per-character step that the conversion uses, then fill the block, so
 * the sizes agree. 8-bit input is widened byte by byte unless it opens with a byte order mark,
 * which makes it UTF-16; units from 256 up leave as escapes whose form depends on istrEscapeFlag,
 * so that flag must not change between measuring and writing.
 */
#include "core/text/istr_convert.h"

#include <cstdint>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/text/istr_escape.h"
#include "core/text/utf8_codec.h"

namespace {

unsigned byteAt(const char* bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

// 1 for FE FF (big-endian), 2 for FF FE (little-endian), else 0.
int byteOrderMark(const char* bytes, std::size_t n) {
  if (n < 2) return 0;
  if (byteAt(bytes, 0) == 0xFE && byteAt(bytes, 1) == 0xFF) return 1;
  if (byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xFE) return 2;
  return 0;
}

// The 8-bit form of one unit into `out`, as istrtoc writes it; returns its length.
std::size_t unitText(char16_t unit, char* out) {
  if (unit < 256) {
    out[0] = static_cast<char>(unit);
    return 1;
  }
  // Decimal escapes show the unit as a signed 16-bit number: 0xFFFE becomes -2 there, and 65534
  // otherwise.
  const long value = istrEscapeFlag() & kEscapeDecimal ? static_cast<int16_t>(unit) : static_cast<long>(unit);
  return istrFormatEscape(out, value);
}

std::size_t utf8Length(const char16_t* s) {
  std::size_t length = 0;
  // The encoded bytes are discarded; only their count matters.
  char scratch[kUtf8MaxBytes];
  while (*s) length += utf8EncodeNext(s, scratch);
  return length;
}

std::size_t utf8Units(const char* text) {
  std::size_t units = 0;
  char16_t scratch[2];
  for (std::size_t n; (n = utf8DecodeNext(text, scratch)) != 0;) units += n;
  return units;
}

}  // namespace

std::size_t ctoistrLen(const char* text) {
  if (!text || !*text) return 0;
  std::size_t length = std::strlen(text);
  if (!byteOrderMark(text, length)) return length;
  // Marked text holds zero bytes inside its units, so strlen only serves to find the mark and the
  // end is the first zero pair at an even offset. FE FF 00 41 00 00 gives 4, mark included.
  std::size_t i = 2;
  while (text[i] || text[i + 1]) i += 2;
  return i;
}

std::size_t bytestoistr(char16_t* dst, const char* bytes, std::size_t n) {
  const int mark = n == 1 ? 0 : byteOrderMark(bytes, n);
  std::size_t units = 0;
  if (!mark) {
    for (; units < n; ++units) dst[units] = static_cast<char16_t>(byteAt(bytes, units));
  } else {
    // Offset of the high byte within each pair. FE FF 00 41 and FF FE 41 00 both give the single
    // unit 0x0041.
    const std::size_t high = mark == 1 ? 0 : 1;
    // Starts after the mark; an odd last byte has no partner and is dropped.
    for (std::size_t i = 2; i + 1 < n; i += 2)
      dst[units++] = static_cast<char16_t>(byteAt(bytes, i + high) << 8 | byteAt(bytes, i + 1 - high));
  }
  dst[units] = 0;
  return units;
}

std::size_t ctoistr(char16_t* dst, const char* text) {
  return bytestoistr(dst, text ? text : "", ctoistrLen(text));
}

char16_t* istrdupc(const char* text) {
  if (!text) return nullptr;
  // Two bytes for each input byte plus a terminator: exact for plain text, more than enough for
  // marked text, where two bytes make one unit.
  auto* s = static_cast<char16_t*>(trvMalloc(2 * ctoistrLen(text) + 2, "istrdupc"));
  if (!s) {
    trvSetError(kErrOutOfMemory, "istrFromC");
    return nullptr;
  }
  ctoistr(s, text);
  return s;
}

int istrtoc(char* dst, std::size_t size, const char16_t* s) {
  if (size == 0) return trvSetError(kErrBufferTooSmall, "istrtoc");
  std::size_t pos = 0;
  char text[kEscapeTextSize];
  for (; *s; ++s) {
    std::size_t length = unitText(*s, text);
    // One byte is reserved for the terminator, and an escape is never cut in half. With size 4,
    // "abcd" ends as "abc" and returns 0, whereas an escape that does not fit is an error.
    if (pos + length > size - 1) {
      dst[pos] = '\0';
      return length == 1 ? 0 : trvSetError(kErrBufferTooSmall, "istrtoc");
    }
    std::memcpy(dst + pos, text, length);
    pos += length;
  }
  dst[pos] = '\0';
  return 0;
}

std::size_t istrtocLen(const char16_t* s) {
  std::size_t length = 0;
  char text[kEscapeTextSize];
  for (; *s; ++s) length += unitText(*s, text);
  return length;
}

char* istrtocAlloc(const char16_t* s) {
  if (!s) return nullptr;
  const std::size_t size = istrtocLen(s) + 2;
  char* text = static_cast<char*>(trvMalloc(size, "istrtocAlloc"));
  if (text) istrtoc(text, size, s);
  return text;
}

char* istrtoUTF8Alloc(const char16_t* s) {
  if (!s) return nullptr;
  // One byte is added for the terminator, which utf8Length does not count.
  char* text = static_cast<char*>(trvMalloc(utf8Length(s) + 1, "istrtoUTF8Alloc"));
  if (!text) return nullptr;
  char* out = text;
  while (*s) out += utf8EncodeNext(s, out);
  *out = '\0';
  return text;
}

std::size_t utf8toistr(char16_t* dst, const char* text) {
  std::size_t units = 0;
  // Each step writes one or two units, two for a surrogate pair; a count of 0 marks the end of the
  // text.
  for (std::size_t n; (n = utf8DecodeNext(text, dst + units)) != 0;) units += n;
  dst[units] = 0;
  return units;
}

char16_t* utf8toistrAlloc(const char* text) {
  if (!text) return nullptr;
  auto* s = static_cast<char16_t*>(trvMalloc((utf8Units(text) + 1) * sizeof(char16_t), "utf8toistrAlloc"));
  if (s) utf8toistr(s, text);
  return s;
}
