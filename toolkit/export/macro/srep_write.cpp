/*
 * Appends 16-bit or byte text to an expansion's output, advancing the caller's cursor only when
 * the whole text fits, so a refused write leaves the output as it was.
 */
#include "export/macro/srep_write.h"

#include <cstddef>
#include <cstring>

#include "core/base/error_status.h"
#include "core/text/istr.h"

int macroRoomRanOut() { return trvSetError(kErrBufferTooSmall, nullptr); }

int macroPut(char16_t** cur, char16_t* end, const char16_t* text) {
  const std::size_t length = istrlen(text);
  if (static_cast<std::ptrdiff_t>(length) > end - *cur) return macroRoomRanOut();
  std::memcpy(*cur, text, length * sizeof(char16_t));
  *cur += length;
  return 0;
}

int macroPutAscii(char16_t** cur, char16_t* end, const char* text) {
  const std::size_t length = std::strlen(text);
  if (static_cast<std::ptrdiff_t>(length) > end - *cur) return macroRoomRanOut();
  // The cast stops sign extension: byte 0xE9 becomes unit 0x00E9, not 0xFFE9.
  for (std::size_t i = 0; i < length; ++i) (*cur)[i] = static_cast<unsigned char>(text[i]);
  *cur += length;
  return 0;
}

