/*
 * Puts a gate in front of malloc: a request first passes the three limits kept in the variables
 * below, and a refusal takes the same error path as a real failure of malloc. Successful requests
 * add to a running total that is never lowered, and the byte budget is measured against that
 * total.
 */
#include "core/base/alloc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"

namespace {
long gAllocationsLeft = -1;
std::size_t gHeapRequested = 0;
bool gBudgetSet = false;
std::size_t gBudgetEnd = 0;  // the bytes requested at which the budget is used up
long long gMaxBlock = -1;    // the largest allocation allowed, or -1

bool allocationAllowed(std::size_t size) {
  // The min keeps the unsigned difference from wrapping below zero. With an end of 1000 and 900
  // requested, 100 bytes pass and 101 fail.
  if (gBudgetSet && size > gBudgetEnd - std::min(gBudgetEnd, gHeapRequested)) return false;
  if (gMaxBlock >= 0 && size > static_cast<unsigned long long>(gMaxBlock)) return false;
  if (gAllocationsLeft < 0) return true;
  if (gAllocationsLeft == 0) return false;
  // Only a request that passed both size checks uses up the count. Once it reaches 0 it stays
  // there, so later requests fail too until a new limit is set.
  --gAllocationsLeft;
  return true;
}
}  // namespace

void trvSetAllocationLimit(long count) { gAllocationsLeft = count; }

void trvSetAllocationMaxBlock(long long bytes) { gMaxBlock = bytes; }

std::size_t trvHeapBytesRequested() { return gHeapRequested; }

void trvSetAllocationBudget(long long bytes) {
  gBudgetSet = bytes >= 0;
  gBudgetEnd = gBudgetSet ? gHeapRequested + static_cast<std::size_t>(bytes) : 0;
}

void* trvMalloc(std::size_t size, const char* tag) {
  // A request for zero bytes still asks malloc for one, so that null can only mean failure.
  void* block = allocationAllowed(size) ? std::malloc(size ? size : 1) : nullptr;
  if (!block) {
    trvSetError(kErrOutOfMemory, "%s", tag ? tag : "");
    return nullptr;
  }
  gHeapRequested += size;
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
