/*
 * Writes 16-bit text in the form the process-wide settings ask for: an open converter comes first,
 * then the UTF-8 flag, then 8-bit text with escapes. The settings are read during each call, so
 * changing them between two writes changes the form in the middle of a file. istrWrittenBytes
 * makes the same choice in memory, sharing encodeNext with istrfputs so that their bytes agree.
 */
#include "core/text/istr_write.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/base/error_status.h"
#include "core/text/istr.h"
#include "core/text/istr_encoding.h"
#include "core/text/istr_escape.h"
#include "core/text/utf8_codec.h"

namespace {

constexpr std::size_t kPieceSize = 4096;

bool writeUtf8() { return istrEscapeFlag() & kEscapeUtf8; }

// The bytes of the unit (or surrogate pair) at `s` in the current 8-bit or
// UTF-8 form; advances `s`. Returns their length.
std::size_t encodeNext(const char16_t*& s, char* out) {
  if (writeUtf8()) return utf8EncodeNext(s, out);
  const char16_t unit = *s++;
  if (unit < 256) {
    out[0] = static_cast<char>(unit);
    return 1;
  }
  return istrFormatEscape(out, unit);
}

}  // namespace

long istrfputs(const char16_t* s, std::FILE* file) {
  if (istrConverterOpen()) return istrConvertToFile(s, istrlen(s), file);
  char piece[kPieceSize];
  std::size_t used = 0;
  long written = 0;
  for (;;) {
    const bool atEnd = *s == 0;
    // encodeNext does not check for room, so the piece is flushed once fewer than kEscapeTextSize
    // (128) bytes are left, that is, when `used` exceeds 3968. The end of the text flushes the
    // remainder.
    if (atEnd || used + kEscapeTextSize > kPieceSize) {
      if (used && std::fwrite(piece, 1, used, file) != used) {
        trvSetError(kErrWriteFailed, "%s", std::strerror(errno));
        return -1;
      }
      written += static_cast<long>(used);
      used = 0;
    }
    if (atEnd) return written;
    used += encodeNext(s, piece + used);
  }
}

int istrfputc(char16_t unit, std::FILE* file) {
  // The zero gives the unit an end, so a high surrogate finds no partner behind it.
  const char16_t single[2] = {unit, 0};
  if (istrConverterOpen()) return static_cast<int>(istrConvertToFile(single, 1, file));
  char text[kEscapeTextSize];
  if (writeUtf8()) {
    const char16_t* s = single;
    std::size_t length = utf8EncodeNext(s, text);
    return std::fwrite(text, 1, length, file) == length ? static_cast<int>(length) : 0;
  }
  // fputc returns the byte itself, which may be 0, so success is turned into the count 1.
  if (unit < 256) return std::fputc(unit, file) == EOF ? EOF : 1;
  std::size_t length = istrFormatEscape(text, unit);
  return std::fputs(text, file) < 0 ? EOF : static_cast<int>(length);
}

std::string istrWrittenBytes(const char16_t* s) {
  if (istrConverterOpen()) {
    // Room for the widest escape of every unit.
    std::vector<char> bytes(istrlen(s) * kEscapeTextSize + 1);
    const int length = istrConvert(s, bytes.data(), bytes.size());
    return length < 0 ? std::string() : std::string(bytes.data(), static_cast<std::size_t>(length));
  }
  std::string out;
  char piece[kEscapeTextSize];
  while (*s) out.append(piece, encodeNext(s, piece));
  return out;
}
