#include "core/base/alloc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"

namespace {
long gAllocationsLeft = -1;
unsigned long long gBytesHandedOut = 0;
bool gBudgetSet = false;
unsigned long long gBudgetEnd = 0;  // the bytes handed out at which the budget is used up

bool allocationAllowed(std::size_t size) {
  if (gBudgetSet && size > gBudgetEnd - std::min(gBudgetEnd, gBytesHandedOut)) return false;
  if (gAllocationsLeft < 0) return true;
  if (gAllocationsLeft == 0) return false;
  --gAllocationsLeft;
  return true;
}
}  // namespace

void trvSetAllocationLimit(long count) { gAllocationsLeft = count; }

unsigned long long trvAllocatedBytes() { return gBytesHandedOut; }

void trvSetAllocationBudget(long long bytes) {
  gBudgetSet = bytes >= 0;
  gBudgetEnd = gBudgetSet ? gBytesHandedOut + static_cast<unsigned long long>(bytes) : 0;
}

void* trvMalloc(std::size_t size, const char* tag) {
  void* block = allocationAllowed(size) ? std::malloc(size ? size : 1) : nullptr;
  if (!block) {
    trvSetError(kErrOutOfMemory, "%s", tag ? tag : "");
    return nullptr;
  }
  gBytesHandedOut += size;
  return block;
}

char* trvStrdup(const char* text) {
  if (!text) return nullptr;
  std::size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(trvMalloc(size, "trvStrdup"));
  if (!copy) {
    trvSetError(kErrOutOfMemory, "No memory for string dup");
    return nullptr;
  }
  std::memcpy(copy, text, size);
  return copy;
}
