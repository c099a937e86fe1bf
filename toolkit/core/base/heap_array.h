#pragma once
// A vector's values handed out as a tagged heap array that its caller frees.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/base/alloc.h"

// A heap copy of `values` (tag `tag`) with its length in `*count`; null with
// count 0 for no values, null with error 4 when the block cannot be had.
template <typename T>
T* trvHeapArray(const std::vector<T>& values, const char* tag, int32_t* count) {
  *count = 0;
  if (values.empty()) return nullptr;
  auto* copy = static_cast<T*>(trvMalloc(values.size() * sizeof(T), tag));
  if (!copy) return nullptr;
  std::memcpy(copy, values.data(), values.size() * sizeof(T));
  *count = static_cast<int32_t>(values.size());
  return copy;
}
