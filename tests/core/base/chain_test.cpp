/*
 * Checks a chain of memory blocks that hands out aligned pieces and takes them back in bulk, by a
 * reset or by a mark. Space taken back shows when the same address is handed out again, so the
 * tests compare returned addresses, block indexes and ownership. trvChainMark only notes the mark
 * and the next allocation carries it out, which makes the order of calls matter. The allocation
 * limit is shared state: 0 makes the next allocation fail and -1 lifts it.
 */
#include "core/base/chain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "support/growth.h"

namespace {

constexpr std::size_t A = kChainAlign;

// Frees the chain and lifts the allocation limit at the end of the scope, also when an ASSERT ends
// the test early, so a limit cannot reach the next test.
struct ChainHolder {
  explicit ChainHolder(std::size_t size) : chain(trvChainCreate(size)) {}
  ~ChainHolder() {
    trvChainFree(chain);
    trvSetAllocationLimit(-1);
  }
  TRVChain* chain;
};

unsigned char* alloc(TRVChain* chain, std::size_t count) {
  return static_cast<unsigned char*>(trvChainAllocr(chain, count));
}

// `address` + `offset` without forming an out-of-bounds pointer in C++ terms.
const void* offsetAddress(const void* address, std::size_t offset) {
  return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(address) + offset);
}

}  // namespace

TEST(Chain, RequestsLandInTheExpectedBlocks) {
  struct Case {
    std::size_t createSize;
    std::vector<std::size_t> requests;
    std::vector<int> blocks;  // block index of each result
  };
  // In the second case 2 * A + 4 rounds up to three units; the requests 5, 8 and 1 take one each,
  // so the fourth opens block 1. In the third, 6 * A + 1 rounds to 7 * A and block 2 is as large:
  // seven requests of A fill it and the eighth moves to block 3.
  const Case cases[] = {
      // Size 10 gives one aligned unit: 5 bytes fill it, 8 more need a second block of the same size.
      {10, {5, 8, A}, {0, 1, 2}},
      {2 * A + 4, {5, 8, 1, 1}, {0, 0, 0, 1}},
      // A request larger than every block gets a block of exactly its rounded size;
      // later blocks take the larger of that and the request.
      {A, {6 * A + 1, A, A, A, A, A, A, A, A}, {1, 2, 2, 2, 2, 2, 2, 2, 3}},
      // Space skipped over in an earlier block stays unused until a reset.
      {2 * A, {A, 2 * A, A}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    ChainHolder holder(c.createSize);
    ASSERT_NE(holder.chain, nullptr);
    for (std::size_t i = 0; i < c.requests.size(); ++i) {
      unsigned char* p = alloc(holder.chain, c.requests[i]);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % A, 0u);
      EXPECT_EQ(trvChainBlockIndex(holder.chain, p), c.blocks[i])
          << "create " << c.createSize << ", request #" << i << " of " << c.requests[i];
    }
  }
}

TEST(Chain, BlockDataRangeIncludesItsEnd) {
  ChainHolder holder(10);
  unsigned char* start = alloc(holder.chain, 1);
  // The block holds one unit, so start + A is its end and still gives block 0.
  EXPECT_EQ(trvChainBlockIndex(holder.chain, offsetAddress(start, A)), 0);
  EXPECT_EQ(trvChainBlockIndex(holder.chain, offsetAddress(start, A + 1)), -1);
  EXPECT_EQ(trvChainBlockIndex(holder.chain, nullptr), -1);
  EXPECT_EQ(trvChainBlockIndex(nullptr, start), -1);
  int local = 0;
  EXPECT_EQ(trvChainBlockIndex(holder.chain, &local), -1);
}

TEST(Chain, ResetRewindsAndReusesBlocks) {
  ChainHolder holder(2 * A);
  std::vector<unsigned char*> first;
  for (int i = 0; i < 5; ++i) first.push_back(alloc(holder.chain, A));
  EXPECT_EQ(trvChainBlockIndex(holder.chain, first.back()), 2);
  // This mark is still pending when the reset comes; the five addresses must nevertheless return
  // in their first order, from the start of block 0.
  trvChainMark(holder.chain, first[3]);
  trvChainReset(holder.chain);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(alloc(holder.chain, A), first[i]) << i;
}

TEST(Chain, MarkRollsBackTheNextAllocation) {
  ChainHolder holder(8 * A);
  unsigned char* a = alloc(holder.chain, A);
  unsigned char* b = alloc(holder.chain, A);
  unsigned char* c = alloc(holder.chain, A);
  // Ownership follows the mark before any rollback: b, the marked address itself, still counts as
  // owned, c above it does not.
  EXPECT_EQ(trvChainMark(holder.chain, b), 0);
  EXPECT_EQ(trvChainOwns(holder.chain, a), 1);
  EXPECT_EQ(trvChainOwns(holder.chain, b), 1);
  EXPECT_EQ(trvChainOwns(holder.chain, c), 0);
  EXPECT_EQ(alloc(holder.chain, A), b);
  EXPECT_EQ(alloc(holder.chain, A), c);
  EXPECT_EQ(trvChainOwns(holder.chain, c), 1);
}

TEST(Chain, MarkInAnEarlierBlockEmptiesLaterBlocks) {
  ChainHolder holder(A);
  unsigned char* a = alloc(holder.chain, A);
  unsigned char* b = alloc(holder.chain, A);
  unsigned char* c = alloc(holder.chain, A);
  ASSERT_EQ(trvChainBlockIndex(holder.chain, c), 2);
  // Each block holds one unit, so a, b and c sit in blocks 0, 1 and 2. The rollback empties blocks
  // 1 and 2 but keeps them in the chain: b and c come back, and only a fourth piece needs block 3.
  trvChainMark(holder.chain, a);
  EXPECT_EQ(trvChainOwns(holder.chain, b), 0);  // in a later block than the mark
  EXPECT_EQ(alloc(holder.chain, A), a);
  EXPECT_EQ(alloc(holder.chain, A), b);
  EXPECT_EQ(alloc(holder.chain, A), c);
  EXPECT_EQ(trvChainBlockIndex(holder.chain, alloc(holder.chain, A)), 3);
}

TEST(Chain, EarlierOfTwoMarksIsKept) {
  ChainHolder holder(A);
  unsigned char* a = alloc(holder.chain, A);
  unsigned char* b = alloc(holder.chain, A);
  unsigned char* c = alloc(holder.chain, A);
  (void)a;
  // Either order of marking c and b leaves b, returning the new address's block.
  EXPECT_EQ(trvChainMark(holder.chain, c), 0);
  // With a mark pending, the result is the block of the address just passed, 1 for b; the first
  // mark gave 0 although c lies in block 2.
  EXPECT_EQ(trvChainMark(holder.chain, b), 1);
  EXPECT_EQ(alloc(holder.chain, A), b);

  // Takes the space of c again, so that both pieces are in use for the opposite order of marks.
  alloc(holder.chain, A);
  EXPECT_EQ(trvChainMark(holder.chain, b), 0);
  EXPECT_EQ(trvChainMark(holder.chain, c), 2);
  EXPECT_EQ(alloc(holder.chain, A), b);
}

// Undo records are let go latest first, each marked as the place to roll
// back to: n of them, spread over many blocks, cost about n steps, not n
// times the blocks; the rollback still lands on the earliest.
TEST(Chain, MarkingAllocationsLatestFirstGrowsWithTheirCount) {
  folvo::test::expectLinearGrowth(
      400,
      [](int n) {
        ChainHolder holder(8 * A);
        std::vector<unsigned char*> taken;
        for (int i = 0; i < n; ++i) taken.push_back(alloc(holder.chain, A));
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) trvChainMark(holder.chain, *it);
        EXPECT_EQ(alloc(holder.chain, A), taken.front());
      },
      1 << 16, 200);
}

TEST(Chain, MarkOutsideTheChainFailsOnceAndIsDropped) {
  ChainHolder holder(4 * A);
  unsigned char* a = alloc(holder.chain, A);
  int local = 0;
  trvChainMark(holder.chain, a);
  EXPECT_EQ(trvChainMark(holder.chain, &local), -1);  // block -1 wins over a
  trvClearError();
  // The failed allocation uses up the mark, and with it the earlier one at a: the next call
  // returns a + A, not a.
  EXPECT_EQ(trvChainAllocr(holder.chain, A), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "data not in chain");
  EXPECT_EQ(alloc(holder.chain, A), a + A);
}

TEST(Chain, MarkAboveTheFreePointChangesNothing) {
  ChainHolder holder(4 * A);
  unsigned char* a = alloc(holder.chain, A);
  // The free point is a + A, so this address lies in the block but was not handed out. Rolling
  // back to it would move the free point forward and skip a unit.
  trvChainMark(holder.chain, a + 2 * A);
  EXPECT_EQ(trvChainOwns(holder.chain, a + 2 * A), 0);
  EXPECT_EQ(alloc(holder.chain, A), a + A);
}

TEST(Chain, CopiesAndStrings) {
  ChainHolder holder(64);
  const char bytes[] = {1, 2, 3, 0, 5};
  auto* copy = static_cast<char*>(trvChainAllocCopy(holder.chain, bytes, sizeof bytes));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, bytes, sizeof bytes), 0);
  char* text = trvChainStrdup(holder.chain, "hello");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "hello");
  EXPECT_EQ(trvChainOwns(holder.chain, text), 1);
  EXPECT_EQ(trvChainStrdup(holder.chain, nullptr), nullptr);
  // Without a chain the string copy gives null, unlike trvChainAllocr, which turns to the heap.
  EXPECT_EQ(trvChainStrdup(nullptr, "x"), nullptr);
}

TEST(Chain, NullChainAllocatesFromTheHeap) {
  void* block = trvChainAllocr(nullptr, 7);
  ASSERT_NE(block, nullptr);
  std::free(block);
  trvSetAllocationLimit(0);
  EXPECT_EQ(trvChainAllocr(nullptr, 7), nullptr);
  trvSetAllocationLimit(-1);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "trvChainAllocr(NULL)");
}

TEST(Chain, OutOfMemoryIsReportedAsChainBlock) {
  trvSetAllocationLimit(0);
  trvClearError();
  EXPECT_EQ(trvChainCreate(64), nullptr);
  trvSetAllocationLimit(-1);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "Chain block");

  ChainHolder holder(A);
  unsigned char* a = alloc(holder.chain, A);
  trvSetAllocationLimit(0);
  trvClearError();
  // Block 0 is full, so this request needs a new block and fails. The chain must stay usable: with
  // the limit lifted, the same request gets block 1 and a is still owned.
  EXPECT_EQ(trvChainAllocr(holder.chain, A), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Chain block");
  trvSetAllocationLimit(-1);
  EXPECT_EQ(trvChainBlockIndex(holder.chain, alloc(holder.chain, A)), 1);
  EXPECT_EQ(trvChainOwns(holder.chain, a), 1);
}

TEST(Chain, SizesThatOverflowAreRefused) {
  trvClearError();
  EXPECT_EQ(trvChainCreate(SIZE_MAX - 1), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  ChainHolder holder(A);
  // Rounding SIZE_MAX up to a multiple of A would wrap to 0 and look like a tiny request. The
  // other two still round to values that fit, so they have to be refused after the rounding.
  for (std::size_t count : {SIZE_MAX, SIZE_MAX - A, SIZE_MAX - 2 * A}) {
    trvClearError();
    EXPECT_EQ(trvChainAllocr(holder.chain, count), nullptr) << count;
    EXPECT_STREQ(trvGetErrorMsg(), "Chain block") << count;
  }
}
