/*
 * Sorts by insertion over shrinking gaps, moving elements as raw bytes, so they must be trivially
 * copyable.
 */
#include "core/base/sort.h"

#include <cstring>

#include "core/base/error_status.h"

namespace {

// Shrinks the gap to about 5/11, ending at 1: 20 gives 9, then 4, then 1.
int nextGap(int gap) { return gap > 4 ? (5 * gap - 1) / 11 : 1; }

}  // namespace

int shellSort(void* elements, int count, int elementSize, ShellSortCompare compare) {
  if (elementSize < 1 || elementSize > kShellSortMaxElement) {
    trvSetError(kErrInvalidArgument, "shellSort element size %d", elementSize);
    return -1;
  }
  if (count < 2) return count;
  unsigned char* base = static_cast<unsigned char*>(elements);
  const std::size_t size = static_cast<std::size_t>(elementSize);
  auto at = [base, size](int index) { return base + static_cast<std::size_t>(index) * size; };
  unsigned char scratch[kShellSortMaxElement];
  int gap = count;
  do {
    gap = nextGap(gap);
    for (int i = gap; i < count; ++i) {
      std::memcpy(scratch, at(i), size);
      int j = i;
      // Larger elements shift up one gap until the scratch element fits; equal ones stay put.
      for (; j >= gap && compare(at(j - gap), scratch) > 0; j -= gap) std::memcpy(at(j), at(j - gap), size);
      std::memcpy(at(j), scratch, size);
    }
  } while (gap > 1);
  return count;
}
