#include "core/base/heap_reuse.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kKeptBytes = 64 * 1024 * 1024;
constexpr int kGrowthBytes = 16 * 1024 * 1024;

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
