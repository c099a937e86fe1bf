/*
 * Checks shellSort, which sorts raw memory by element size and a comparison function and returns
 * the count, or -1 when an element is too large. The integer tests log every pair compared, so
 * they can also see the order of the work.
 */
#include "core/base/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/error_status.h"
#include "core/text/text_utils.h"

namespace {

// Global because the comparison function receives only the two elements. Tests that read it clear
// it first.
std::vector<std::pair<int, int>> gCompared;

int compareInts(const void* a, const void* b) {
  int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  gCompared.emplace_back(x, y);
  // The difference cannot overflow with the small values used here.
  return x - y;
}

}  // namespace

TEST(ShellSort, SortsAnyCount) {
  for (int count : {2, 3, 4, 5, 6, 11, 12, 57, 200}) {
    std::vector<int> values(count);
    // Scatters values between -50 and 50; they repeat after 101 elements, so the count of 200 also
    // covers duplicates.
    for (int i = 0; i < count; ++i) values[i] = (i * 7919) % 101 - 50;
    std::vector<int> expected = values;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shellSort(values.data(), count, sizeof(int), compareInts), count);
    EXPECT_EQ(values, expected) << count;
  }
}

TEST(ShellSort, FewerThanTwoElementsAreLeftAlone) {
  int values[] = {3, 1};
  gCompared.clear();
  EXPECT_EQ(shellSort(values, 0, sizeof(int), compareInts), 0);
  EXPECT_EQ(shellSort(values, 1, sizeof(int), compareInts), 1);
  EXPECT_TRUE(gCompared.empty());
  EXPECT_EQ(values[0], 3);
}

TEST(ShellSort, FiveElementsRunGapTwoThenOne) {
  int values[] = {5, 4, 3, 2, 1};
  gCompared.clear();
  shellSort(values, 5, sizeof(int), compareInts);
  ASSERT_FALSE(gCompared.empty());
  // The first pass compares elements two apart: 5 (index 0) with 3 (index 2).
  EXPECT_EQ(gCompared.front(), std::make_pair(5, 3));
  EXPECT_EQ(std::vector<int>(values, values + 5), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(ShellSort, SortsTextRecordsWithStricmp) {
  char names[4][16] = {"delta", "Alpha", "charlie", "BRAVO"};
  // Whole 16-byte rows are moved, so each name travels with its terminator.
  shellSort(names, 4, sizeof names[0], trvStricmp);
  EXPECT_STREQ(names[0], "Alpha");
  EXPECT_STREQ(names[1], "BRAVO");
  EXPECT_STREQ(names[2], "charlie");
  EXPECT_STREQ(names[3], "delta");
}

TEST(ShellSort, ElementOfLargestSizeAndBeyond) {
  struct Big {
    char bytes[kShellSortMaxElement];
  };
  Big records[3];
  for (int i = 0; i < 3; ++i) std::memset(records[i].bytes, 'c' - i, sizeof records[i].bytes);
  // trvStricmp reads up to a terminator, so each record needs one in its last byte.
  records[0].bytes[kShellSortMaxElement - 1] = '\0';
  records[1].bytes[kShellSortMaxElement - 1] = '\0';
  records[2].bytes[kShellSortMaxElement - 1] = '\0';
  EXPECT_EQ(shellSort(records, 3, sizeof(Big), trvStricmp), 3);
  EXPECT_EQ(records[0].bytes[0], 'a');
  EXPECT_EQ(records[2].bytes[kShellSortMaxElement - 2], 'c');

  trvClearError();
  // One byte over the limit is refused before anything moves.
  EXPECT_EQ(shellSort(records, 3, kShellSortMaxElement + 1, trvStricmp), -1);
  EXPECT_EQ(trvGetError(), kErrInvalidArgument);
  EXPECT_EQ(records[0].bytes[0], 'a');
}
