#pragma once
// Ownership of the export library's malloc'ed blocks inside its functions.
#include <cstdlib>
#include <memory>

struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};

using UnitsPtr = std::unique_ptr<char16_t, FreeDeleter>;
using BytesPtr = std::unique_ptr<char, FreeDeleter>;
