/*
 * Builds a PDF string from 16-bit text in two passes: the first counts the units that stay, so the
 * record is allocated at its exact size, and the second writes them. Both must leave out the same
 * units, or the bytes written would no longer agree with the stored length.
 */
#include "core/text/pdf_text.h"

#include <cstddef>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"

namespace {

std::size_t keptUnits(const char16_t* text) {
  std::size_t count = 0;
  for (; text && *text; ++text) count += *text != kWordSeparatorUnit;
  return count;
}

FPSTRING* allocString(TRVChain* chain, uint32_t length) {
  const std::size_t size = offsetof(FPSTRING, bytes) + length + 1;
  void* block = chain ? trvChainAllocr(chain, size) : trvMalloc(size, "moonshine makes you blind");
  if (!block) return nullptr;
  // Clearing the whole block also sets the zero after the last byte, which the writing loop never
  // touches.
  std::memset(block, 0, size);
  auto* string = static_cast<FPSTRING*>(block);
  string->length = length;
  return string;
}

}  // namespace

FPSTRING* istrToPDFText(TRVChain* chain, const char16_t* text) {
  const std::size_t units = keptUnits(text);
  // Dividing the limit instead of doubling the count keeps the test itself from overflowing.
  if (units > (kStringMaxLength - 2) / 2) {
    trvSetError(kErrOutOfRange, "String too large");
    return nullptr;
  }
  // Two kept units "Hi" give length 6: FE FF 00 48 00 69.
  FPSTRING* string = allocString(chain, static_cast<uint32_t>(2 + 2 * units));
  if (!string) return nullptr;
  uint8_t* out = string->bytes;
  *out++ = 0xFE;
  *out++ = 0xFF;
  for (; text && *text; ++text) {
    if (*text == kWordSeparatorUnit) continue;
    *out++ = static_cast<uint8_t>(*text >> 8);
    *out++ = static_cast<uint8_t>(*text & 0xFF);
  }
  return string;
}
