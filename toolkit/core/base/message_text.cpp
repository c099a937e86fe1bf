/*
 * Turns 16-bit texts and character codes into printable ASCII for messages. Both public functions
 * start a MessageWriter on their own static buffer and feed it units until the input ends or one
 * does not fit. The buffer is terminated after each unit, so the text is complete wherever the
 * loop stops.
 */
#include "core/base/message_text.h"

#include <charconv>
#include <cstddef>
#include <cstring>

namespace {

constexpr std::size_t kMessageSize = 500;

// Collects the rendering of units into one static buffer.
class MessageWriter {
 public:
  explicit MessageWriter(char* buffer) : buffer_(buffer) { buffer_[0] = '\0'; }

  // Appends the rendering of `unit`; false once a unit did not fit.
  bool add(unsigned unit) {
    char text[8];
    std::size_t length = render(unit, text);
    // One byte stays free for the terminator, and a unit goes in whole or not at all.
    if (length_ + length > kMessageSize - 1) return false;
    std::memcpy(buffer_ + length_, text, length);
    length_ += length;
    buffer_[length_] = '\0';
    return true;
  }

  const char* text() const { return buffer_; }

 private:
  static std::size_t render(unsigned unit, char* out) {
    if (unit >= 32 && unit <= 126) {
      out[0] = static_cast<char>(unit);
      return 1;
    }
    const bool wide = unit >= 256;
    std::size_t digits = wide ? 4 : 3;
    out[0] = wide ? '<' : '\\';
    // to_chars writes no leading zeros, so the digits are moved right and the gap filled: 10 gives
    // "12", then "\012".
    char* end = std::to_chars(out + 1, out + 1 + digits, unit, wide ? 16 : 8).ptr;
    std::size_t written = static_cast<std::size_t>(end - (out + 1));
    std::memmove(out + 1 + digits - written, out + 1, written);
    std::memset(out + 1, '0', digits - written);
    if (wide) out[1 + digits++] = '>';
    return 1 + digits;
  }

  char* buffer_;
  std::size_t length_ = 0;
};

// Separate buffers let one message use a result of each function.
char gIstrMessage[kMessageSize];
char gCharStringMessage[kMessageSize];

}  // namespace

const char* istrtocStatic(const char16_t* s) {
  MessageWriter writer(gIstrMessage);
  for (; s && *s && writer.add(*s); ++s) {
  }
  return writer.text();
}

const char* fpCharStringtocStatic(const FPCharString* charString) {
  MessageWriter writer(gCharStringMessage);
  for (int32_t i = 0; charString && i < charString->count && writer.add(charString->entries[i].code); ++i) {
  }
  return writer.text();
}
