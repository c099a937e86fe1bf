#pragma once
// A bound on the memory an operation may take, through the toolkit's
// allocator: while the budget lives, allocations past `bytes` fail as if
// memory had run out, so a test of a bound fails at once instead of taking
// gigabytes first.
#include "core/base/alloc.h"

namespace folvo::test {

class AllocationBudget {
 public:
  explicit AllocationBudget(long long bytes) : start_(trvAllocatedBytes()) { trvSetAllocationBudget(bytes); }
  ~AllocationBudget() { trvSetAllocationBudget(-1); }
  AllocationBudget(const AllocationBudget&) = delete;
  AllocationBudget& operator=(const AllocationBudget&) = delete;

  // The bytes handed out since the budget began.
  unsigned long long used() const { return trvAllocatedBytes() - start_; }

 private:
  unsigned long long start_;
};

}  // namespace folvo::test
