/*
 * Builds PostScript tokens at the end of a caller's string, mostly without separators, which the
 * caller adds; psFinish then copies the finished text into the output buffer in one step.
 */
#include "doc/fonts/ps_font_text.h"

#include <charconv>

#include "doc/write/writer.h"

namespace {

constexpr std::size_t kHexBytesPerLine = 36;
constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

void psAppendName(std::string* out, const char* name) { *out += fpNameEscape(name ? name : ""); }

void psAppendFixed(std::string* out, double value, int decimals) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  // A number too long for the 64 characters appends nothing rather than a cut-off part.
  out->append(text, result.ec == std::errc{} ? result.ptr : text);
}

void psAppendInt(std::string* out, long value) {
  char text[24];
  auto result = std::to_chars(text, text + sizeof text, value);
  // Needs no error check: a 64-bit long takes at most 20 characters, sign included.
  out->append(text, result.ptr);
}

void psAppendHexString(std::string* out, const uint8_t* bytes, std::size_t length, bool pad) {
  *out += "    <\n    ";
  const std::size_t total = length + (pad ? 1 : 0);
  for (std::size_t k = 0; k < total; ++k) {
    if (k > 0 && k % kHexBytesPerLine == 0) *out += "\n    ";
    // The pad byte sits at index `length`, past the input, so it is never read from `bytes`.
    const uint8_t byte = k < length ? bytes[k] : 0;
    out->push_back(kHexDigits[byte >> 4]);
    out->push_back(kHexDigits[byte & 15]);
  }
  *out += total > 0 && total % kHexBytesPerLine == 0 ? "\n    >\n" : ">\n";
}

TRVBuffer* psFinish(const std::string& text, TRVBuffer* out) {
  if (trvBufferAdd(out, text.data(), text.size()) == 0) return out;
  trvBufferFree(out);
  return nullptr;
}
