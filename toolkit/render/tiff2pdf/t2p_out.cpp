/*
 * Sends PDF text and data to the output while keeping the byte offset from which object positions
 * are recorded. The formatting helpers all end in t2pWrite, which either hands the bytes to the
 * compressor or writes them and advances the offset. The first failed file write marks the output
 * failed and later writes return 0, so callers can add up results without testing each one.
 */
#include <charconv>
#include <cstring>
#include <string>

#include "render/tiff2pdf/t2p_internal.h"

uint64_t t2pWrite(T2POut* out, const void* data, std::size_t length) {
  if (out->failed) return 0;
  if (out->deflate) return t2pDeflateWrite(out, data, length);
  if (length && std::fwrite(data, 1, length, out->file) != length) {
    out->failed = true;
    return 0;
  }
  out->offset += length;
  return length;
}

uint64_t t2pWriteText(T2POut* out, const char* text) { return t2pWrite(out, text, std::strlen(text)); }

uint64_t t2pWriteUnsigned(T2POut* out, uint64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return t2pWrite(out, buffer, static_cast<std::size_t>(result.ptr - buffer));
}

uint64_t t2pWriteSigned(T2POut* out, int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return t2pWrite(out, buffer, static_cast<std::size_t>(result.ptr - buffer));
}

uint64_t t2pWriteFixed(T2POut* out, double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  // to_chars fails when the number needs more than the buffer, as 1e100 would with its 101 digits.
  if (result.ec != std::errc()) return t2pWriteText(out, "0.0000");
  return t2pWrite(out, buffer, static_cast<std::size_t>(result.ptr - buffer));
}

uint64_t t2pWritePdfString(T2POut* out, const char* text, std::size_t length) {
  std::string escaped = "(";
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 32 || byte >= 127) {
      // Three octal digits are written even for small values, so a digit that follows cannot join
      // the escape: byte 233 becomes \351.
      char octal[5] = {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                       static_cast<char>('0' + (byte & 7)), 0};
      escaped += octal;
      continue;
    }
    if (byte == '(' || byte == ')' || byte == '\\') escaped += '\\';
    escaped += static_cast<char>(byte);
  }
  escaped += ')';
  return t2pWrite(out, escaped.data(), escaped.size());
}

uint64_t t2pBeginObject(T2P* t2p, T2POut* out) {
  t2p->objectCount++;
  // Object n keeps its offset in slot n - 1; a number past the table is written but not recorded.
  if (t2p->objectCount <= t2p->offsets.size()) t2p->offsets[t2p->objectCount - 1] = out->offset;
  return t2pWriteUnsigned(out, t2p->objectCount) + t2pWriteText(out, " 0 obj\r");
}

uint64_t t2pEndObject(T2POut* out) { return t2pWriteText(out, "endobj\r"); }

uint64_t t2pWriteReference(T2POut* out, uint64_t number) {
  return t2pWriteUnsigned(out, number) + t2pWriteText(out, " 0 R ");
}
