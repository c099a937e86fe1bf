/*
 * Makes positioned-character records, either blank, from existing entries or from the codes of a
 * string. The other makers go through fpCharStringAlloc, which checks the count, picks chain or
 * heap and zeroes the record, so they only have to fill in the entries.
 */
#include "core/objects/char_string_alloc.h"

#include <cstring>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/objects/char_string_ops.h"
#include "core/base/error_status.h"

namespace {
// Text nodes hold at most one string's codes.
constexpr int32_t kCharStringMaxCount = static_cast<int32_t>(kStringMaxLength);
}  // namespace

FPCharString* fpCharStringAlloc(TRVChain* chain, int32_t count) {
  if (count < 0 || count > kCharStringMaxCount) {
    trvSetError(kErrOutOfRange, "Character count %d", count);
    return nullptr;
  }
  std::size_t size = fpCharStringSize(count);
  void* block = chain ? trvChainAllocr(chain, size) : trvMalloc(size, "fpCharStringAlloc");
  if (!block) return nullptr;
  std::memset(block, 0, size);
  auto* chars = static_cast<FPCharString*>(block);
  chars->count = count;
  return chars;
}

FPCharString* fpCharStringDup(TRVChain* chain, const FPCharEntry* entries, int32_t count) {
  FPCharString* chars = fpCharStringAlloc(chain, count);
  if (chars) fpCharStringCopyEntries(chars->entries, entries, count);
  return chars;
}

// Bytes left over after the last whole code are ignored: 5 bytes at width 2 give 2 entries. The
// bytes 0x01 0x41 become the code 0x0141. `width` is not checked here, so the caller must pass 1
// or 2.
int32_t fpStringFillCharEntries(FPCharEntry* out, const FPSTRING* string, int width) {
  const auto count = static_cast<int32_t>(string->length / static_cast<uint32_t>(width));
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* code = string->bytes + i * width;
    out[i] = {static_cast<uint16_t>(width == 1 ? code[0] : code[0] << 8 | code[1]), 0, 0, 0, 0};
  }
  return count;
}

FPCharString* fpStringToCharString(TRVChain* chain, const FPSTRING* string, int width) {
  // Tested before the division below, which a width of 0 would break.
  if (width != 1 && width != 2) return nullptr;
  FPCharString* chars = fpCharStringAlloc(chain, static_cast<int32_t>(string->length / static_cast<uint32_t>(width)));
  if (chars) fpStringFillCharEntries(chars->entries, string, width);
  return chars;
}
