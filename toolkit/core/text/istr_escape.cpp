/*
 * Formats numbers as escape texts from one process-wide set of settings: a flag word, a start and
 * an end sequence. istrSetEscape stores them and istrFormatEscape reads them afresh on each call,
 * so a change applies from the next escape on. The length limit on the sequences is what keeps a
 * formatted escape within kEscapeTextSize.
 */
#include "core/text/istr_escape.h"

#include <charconv>
#include <cstring>

#include "core/base/error_status.h"

namespace {

struct EscapeSettings {
  int flag;
  char start[kEscapeSequenceSize];
  char end[kEscapeSequenceSize];
};

EscapeSettings gEscape = {2, "", ""};

int setSequence(char* target, const char* text) {
  if (!text) text = "";
  std::size_t length = std::strlen(text);
  // The longest sequence accepted has 19 bytes, which leaves the last byte of the array for the
  // terminator.
  if (length >= kEscapeSequenceSize) return trvSetError(kErrBufferTooSmall, "Escape start sequence too long");
  std::memcpy(target, text, length + 1);
  return 0;
}

char* append(char* out, const char* text) {
  std::size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  return out + length;
}

char* appendNumber(char* out, long value) {
  char digits[24];
  const bool decimal = gEscape.flag & kEscapeDecimal;
  char* digitsEnd = std::to_chars(digits, digits + sizeof digits, value, decimal ? 10 : 16).ptr;
  // Hexadecimal alone is padded: 0xE9 gives "00e9", while 0x1F600 already has five digits, so
  // `pad` is negative and the loop does not run.
  for (std::ptrdiff_t pad = decimal ? 0 : 4 - (digitsEnd - digits); pad > 0; --pad) *out++ = '0';
  std::memcpy(out, digits, static_cast<std::size_t>(digitsEnd - digits));
  return out + (digitsEnd - digits);
}

char* appendEscape(char* out, long value) {
  out = append(out, gEscape.start);
  out = appendNumber(out, value);
  return append(out, gEscape.end);
}

// A 16-bit unit as the signed number it is read back as.
long signed16(long unit) { return unit > 0x7FFF ? unit - 0x10000 : unit; }

}  // namespace

int istrSetEscape(int flag, const char* start, const char* end) {
  gEscape.flag = flag;
  if (int error = setSequence(gEscape.start, start)) return error;
  return setSequence(gEscape.end, end);
}

void istrGetEscape(int* flag, char* start, char* end) {
  if (flag) *flag = gEscape.flag;
  if (start) std::strcpy(start, gEscape.start);
  if (end) std::strcpy(end, gEscape.end);
}

std::size_t istrFormatEscape(char* out, long value) {
  char* p = out;
  if (!(gEscape.flag & kEscapeSigned16)) {
    p = appendEscape(p, value);
  } else if (value > 0xFFFF && value <= 0x10FFFF) {
    // For 0x1F600 the offset is 0xF600, giving the surrogates 0xD83D and 0xDE00, which are written
    // as -10179 and -8704 in decimal.
    const long offset = value - 0x10000;
    p = appendEscape(p, signed16(0xD800 + (offset >> 10)));
    p = appendEscape(p, signed16(0xDC00 + (offset & 0x3FF)));
  } else {
    p = appendEscape(p, signed16(value & 0xFFFF));
  }
  *p = '\0';
  return static_cast<std::size_t>(p - out);
}

int istrEscapeFlag() { return gEscape.flag; }
