#pragma once
// Growth checks: an operation run on a generated input of size n and of size
// 4n must take at most about four times the memory (bytes the toolkit's
// allocator handed out) and four times the work (the toolkit's work count)
// of the smaller run, plus a fixed allowance for what any run takes. Counts,
// never wall-clock time, so a slow machine cannot fail them.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/base/alloc.h"
#include "core/base/work_counter.h"

namespace folvo::test {

struct GrowthSample {
  uint64_t bytes;
  uint64_t work;
};

// What `run` took, as bytes handed out and units of work.
template <typename Run>
GrowthSample measureGrowth(Run&& run) {
  const std::size_t bytes = trvHeapBytesRequested();
  const uint64_t work = trvWorkDone();
  run();
  return {trvHeapBytesRequested() - bytes, trvWorkDone() - work};
}

// Runs `run(n)` and `run(4 * n)` and expects linear growth of both counts:
// the larger at most 4.5 times the smaller plus `slackBytes` and `slackWork`.
template <typename Run>
void expectLinearGrowth(int n, Run&& run, uint64_t slackBytes = 1 << 16, uint64_t slackWork = 1000) {
  GrowthSample small = measureGrowth([&] { run(n); });
  GrowthSample large = measureGrowth([&] { run(4 * n); });
  EXPECT_LE(large.bytes, small.bytes * 9 / 2 + slackBytes) << "bytes at n: " << small.bytes << ", at 4n: " << large.bytes;
  EXPECT_LE(large.work, small.work * 9 / 2 + slackWork) << "work at n: " << small.work << ", at 4n: " << large.work;
}

}  // namespace folvo::test
