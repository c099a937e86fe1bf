#pragma once
// A bound on the memory an operation may take, through the toolkit's
// allocator: while the budget lives, allocations past `bytes` fail as if
// memory had run out, so a test of a bound fails at once instead of taking
// gigabytes first.
#include <cstddef>

#include "core/base/alloc.h"

namespace folvo::test {

class AllocationBudget {
 public:
  explicit AllocationBudget(long long bytes) : start_(trvHeapBytesRequested()) { trvSetAllocationBudget(bytes); }
  ~AllocationBudget() { trvSetAllocationBudget(-1); }
  AllocationBudget(const AllocationBudget&) = delete;
  AllocationBudget& operator=(const AllocationBudget&) = delete;

  // The bytes handed out since the budget began.
  std::size_t used() const { return trvHeapBytesRequested() - start_; }

 private:
  std::size_t start_;
};

}  // namespace folvo::test
