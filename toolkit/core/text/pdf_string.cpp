#include "core/text/pdf_string.h"

#include <cstddef>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/text/char_class.h"
#include "core/base/error_status.h"
#include "core/text/istr_convert.h"

namespace {

// A string of `length` bytes whose header and ending zero are set and whose
// bytes are left for the caller to fill: clearing bytes that are written
// next cost a content parse a good share of its string reading.
FPSTRING* allocUnfilled(TRVChain* chain, uint32_t length) {
  if (length > kStringMaxLength) {
    trvSetError(kErrOutOfRange, "String too large");
    return nullptr;
  }
  const std::size_t header = offsetof(FPSTRING, bytes);
  const std::size_t size = header + length + 1;
  void* block = chain ? trvChainAllocr(chain, size) : trvMalloc(size, "FPSTRING");
  if (!block) return nullptr;
  std::memset(block, 0, header);
  auto* string = static_cast<FPSTRING*>(block);
  string->length = length;
  string->bytes[length] = 0;
  return string;
}

}  // namespace

FPSTRING* fpStringAlloc(TRVChain* chain, uint32_t length) {
  FPSTRING* string = allocUnfilled(chain, length);
  if (string) std::memset(string->bytes, 0, length);
  return string;
}

FPSTRING* fpStringCreate(TRVChain* chain, const void* bytes, uint32_t length) {
  FPSTRING* string = allocUnfilled(chain, length);
  if (!string) return nullptr;
  if (length) std::memcpy(string->bytes, bytes, length);
  return string;
}

FPSTRING* fpHexStringCreate(TRVChain* chain, const char* digits, uint32_t count) {
  FPSTRING* string = allocUnfilled(chain, count / 2 + count % 2);
  if (!string) return nullptr;
  string->isHex = 1;
  // A digit pair makes a byte; a last digit alone is its high half.
  uint32_t i = 0;
  for (; i + 1 < count; i += 2)
    string->bytes[i / 2] = static_cast<uint8_t>(hexByteValue(digits[i]) * 16 + hexByteValue(digits[i + 1]));
  if (i < count) string->bytes[i / 2] = static_cast<uint8_t>(hexByteValue(digits[i]) * 16);
  return string;
}

char16_t* fpString2ichar(const FPSTRING* string) {
  std::size_t size = (static_cast<std::size_t>(string->length) + 1) * sizeof(char16_t);
  auto* text = static_cast<char16_t*>(trvMalloc(size, "fpString2ichar"));
  if (text) bytestoistr(text, reinterpret_cast<const char*>(string->bytes), string->length);
  return text;
}
