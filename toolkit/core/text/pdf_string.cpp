#include "core/text/pdf_string.h"

#include <cstddef>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/text/char_class.h"
#include "core/base/error_status.h"
#include "core/text/istr_convert.h"

FPSTRING* fpStringAlloc(TRVChain* chain, uint32_t length) {
  if (length > kStringMaxLength) {
    trvSetError(kErrOutOfRange, "String too large");
    return nullptr;
  }
  std::size_t size = offsetof(FPSTRING, bytes) + length + 1;
  void* block = chain ? trvChainAllocr(chain, size) : trvMalloc(size, "FPSTRING");
  if (!block) return nullptr;
  std::memset(block, 0, size);
  auto* string = static_cast<FPSTRING*>(block);
  string->length = length;
  return string;
}

FPSTRING* fpStringCreate(TRVChain* chain, const void* bytes, uint32_t length) {
  FPSTRING* string = fpStringAlloc(chain, length);
  if (!string) return nullptr;
  if (length) std::memcpy(string->bytes, bytes, length);
  return string;
}

FPSTRING* fpHexStringCreate(TRVChain* chain, const char* digits, uint32_t count) {
  uint32_t length = count / 2 + count % 2;
  FPSTRING* string = fpStringAlloc(chain, length);
  if (!string) return nullptr;
  string->isHex = 1;
  for (uint32_t i = 0; i < count; ++i) {
    int value = hexDigitValue(static_cast<unsigned char>(digits[i]));
    int shift = (i % 2) ? 1 : 16;
    string->bytes[i / 2] = static_cast<uint8_t>(string->bytes[i / 2] + value * shift);
  }
  return string;
}

char16_t* fpString2ichar(const FPSTRING* string) {
  std::size_t size = (static_cast<std::size_t>(string->length) + 1) * sizeof(char16_t);
  auto* text = static_cast<char16_t*>(trvMalloc(size, "fpString2ichar"));
  if (text) bytestoistr(text, reinterpret_cast<const char*>(string->bytes), string->length);
  return text;
}
