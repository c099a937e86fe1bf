/*
 * Copies character records and turns their codes into text. Sizes come from the record's count,
 * and new blocks are taken from the chain when there is one, otherwise from the heap.
 */
#include "core/objects/char_string_ops.h"

#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

// `tag` is used for heap blocks only.
void* allocate(TRVChain* chain, std::size_t size, const char* tag) {
  return chain ? trvChainAllocr(chain, size) : trvMalloc(size, tag);
}

}  // namespace

FPCharString* fpCharStringChainCopy(const FPCharString* charString, TRVChain* chain) {
  if (!charString) return nullptr;
  auto* copy = static_cast<FPCharString*>(
      allocate(chain, fpCharStringSize(charString->count), "fpCharStringChainCopy"));
  if (copy) fpCharStringCopy(copy, charString);
  return copy;
}

std::size_t fpCharStringCopy(FPCharString* dst, const FPCharString* charString) {
  const std::size_t size = fpCharStringSize(charString->count);
  std::memcpy(dst, charString, size);
  return size;
}

std::size_t fpCharStringCopyEntries(FPCharEntry* dst, const FPCharEntry* src, int32_t n) {
  const std::size_t size = fpCharEntriesSize(n);
  // With nothing to copy the pointers are not touched, so they may be null when `n` is 0 or
  // negative.
  if (size) std::memcpy(dst, src, size);
  return size;
}

char16_t* istrdupcs(const FPCharString* charString, TRVChain* chain) {
  if (!charString) return nullptr;
  const int32_t count = charString->count > 0 ? charString->count : 0;
  auto* s = static_cast<char16_t*>(allocate(chain, (static_cast<std::size_t>(count) + 1) * sizeof(char16_t), "istrdupcs"));
  if (!s) {
    trvSetError(kErrOutOfMemory, "istrdupcs");
    return nullptr;
  }
  // A code of 0 would end the text early, so the codes 65, 0, 66 give "A B", still one unit per
  // entry.
  for (int32_t i = 0; i < count; ++i) s[i] = charString->entries[i].code ? charString->entries[i].code : u' ';
  s[count] = 0;
  return s;
}
