/*
 * Turns the bytes of a PDF text string into new 16-bit text: bytestoistr converts them first, then
 * the PDFDocEncoding special codes are replaced in place.
 */
#include <cstdint>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/text/istr_convert.h"
#include "fonts/encoding/pdfdoc.h"

namespace {

bool hasByteOrderMark(const char* bytes, std::size_t count) {
  if (count < 2) return false;
  auto first = static_cast<uint8_t>(bytes[0]), second = static_cast<uint8_t>(bytes[1]);
  return (first == 0xFE && second == 0xFF) || (first == 0xFF && second == 0xFE);
}

}  // namespace

char16_t* fpICharFromPDFDoc(const char* bytes, std::size_t count) {
  if (!bytes) count = 0;
  // Keeps the size with its terminator from wrapping around to a small allocation.
  if (count >= SIZE_MAX / sizeof(char16_t)) {
    trvSetError(kErrOutOfMemory, "ICharFromPDFDoc");
    return nullptr;
  }
  auto* text = static_cast<char16_t*>(trvMalloc((count + 1) * sizeof(char16_t), "ICharFromPDFDoc"));
  if (!text) return nullptr;
  std::size_t units = bytestoistr(text, bytes ? bytes : "", count);
  // Units of UTF-16 text are already Unicode, so replacing those below 256 would corrupt them.
  // Without a mark, 0x80 becomes U+2022.
  if (hasByteOrderMark(bytes, count)) return text;
  // Each special text is one unit, so the text keeps its length.
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t* special = text[i] < 256 ? fpPDFDocSpecial(text[i]) : nullptr;
    if (special) text[i] = special[0];
  }
  return text;
}
