#pragma once
// A block the toolkit hands out for its caller to release with std::free
// (texts, item lists, sample rows; trvMalloc's blocks too), held for a scope:
//   ScopedFree<char16_t> text(utf8toistrAlloc(utf8));
#include <cstdlib>
#include <memory>

struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};

template <typename T>
using ScopedFree = std::unique_ptr<T, FreeDeleter>;
