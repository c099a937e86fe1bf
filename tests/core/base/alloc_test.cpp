// The allocator's test hooks: the count of bytes handed out and the budget
// that makes allocations past it fail.
#include "core/base/alloc.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/base/error_status.h"
#include "support/alloc_budget.h"

namespace {

TEST(AllocationBudgetTest, AllocationsPastTheBudgetFailWithTheirTag) {
  folvo::test::AllocationBudget budget(1000);
  void* fits = trvMalloc(600, "first");
  ASSERT_NE(fits, nullptr);
  EXPECT_EQ(budget.used(), 600u);
  EXPECT_EQ(trvMalloc(401, "second"), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "second");
  void* rest = trvMalloc(400, "third");
  EXPECT_NE(rest, nullptr);
  EXPECT_EQ(budget.used(), 1000u);  // a failed allocation takes nothing
  std::free(fits);
  std::free(rest);
}

TEST(AllocationBudgetTest, WithoutABudgetEveryAllocationIsCounted) {
  const std::size_t before = trvHeapBytesRequested();
  void* block = trvMalloc(123, "counted");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(trvHeapBytesRequested() - before, 123u);
  std::free(block);
}

}  // namespace
