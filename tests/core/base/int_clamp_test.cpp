// Floating-point values held to the integer range before they are
// converted: the conversion of one outside it would be undefined.
#include "core/base/int_clamp.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(IntClamp, HoldsToTheRangeAndTruncatesWithin) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int32_t low, high, expected;
  } rows[] = {
      {2.9, INT32_MIN, INT32_MAX, 2},
      {-2.9, INT32_MIN, INT32_MAX, -2},
      {2e30, INT32_MIN, INT32_MAX, INT32_MAX},
      {-2e30, INT32_MIN, INT32_MAX, INT32_MIN},
      {2147483647.5, INT32_MIN, INT32_MAX, INT32_MAX},
      {inf, INT32_MIN, INT32_MAX, INT32_MAX},
      {-inf, 0, 10, 0},
      {nan, 0, 10, 0},
      {nan, -5, 10, -5},
      {12.5, 0, 10, 10},
      {-0.5, 0, 10, 0},
  };
  for (const auto& row : rows) EXPECT_EQ(trvClampToInt(row.value, row.low, row.high), row.expected) << row.value;
}

}  // namespace
