#include "core/base/heap_reuse.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace {

constexpr int kKeptBytes = 64 * 1024 * 1024;
constexpr int kGrowthBytes = 16 * 1024 * 1024;
constexpr std::size_t kLargeBlock = 32 << 20;
constexpr std::uintptr_t kHugePage = 2 << 20;

}  // namespace

void fpKeepFreedHeap() {
#if defined(__GLIBC__)
  static const bool done = [] {
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
    mallopt(M_TOP_PAD, kGrowthBytes);
    return true;
  }();
  (void)done;
#endif
}

void fpKeepLargeBlocksInHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock));
  fpKeepFreedHeap();
  void* step = std::malloc(kLargeBlock - kHugePage);
  if (!step) return;
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(step) + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kHugePage - 1);
  // Only a step the heap's break ends just after (another allocator, as
  // under a sanitizer, keeps its blocks elsewhere).
  if (end > begin && end - begin <= 2 * kLargeBlock)
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  std::free(step);
#endif
}
