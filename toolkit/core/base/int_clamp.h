#pragma once
// Floating-point values from a file (coordinates, sizes, counts worked out
// from them) made integers: a value outside the integer's range would be
// undefined behaviour to convert, so it is held to the range first.
#include <cstdint>

// `value` truncated toward zero and held to `low` .. `high`; NaN gives `low`.
inline int32_t trvClampToInt(double value, int32_t low = INT32_MIN, int32_t high = INT32_MAX) {
  if (!(value > static_cast<double>(low))) return low;
  if (value >= static_cast<double>(high)) return high;
  return static_cast<int32_t>(value);
}
