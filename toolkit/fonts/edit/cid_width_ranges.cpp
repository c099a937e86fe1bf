#include "fonts/edit/cid_width_ranges.h"

#include <algorithm>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

// More equal pairs than this (five equal widths) make a same-width range.
constexpr int kEqualPairsForRange = 3;

int32_t widthAt(const int32_t* widths, int32_t count, int32_t cid) { return cid < count ? widths[cid] : 0; }

// The range that starts at CID `i` (a non-zero width); `*next` is where the
// following one may start.
FontWidthRange rangeFrom(const int32_t* widths, int32_t count, int32_t i, int32_t* next) {
  int32_t j = i, equalPairs = 0;
  while (true) {
    const int32_t following = widthAt(widths, count, j + 1);
    if (widths[j] == following) {
      ++equalPairs;
      ++j;
      continue;
    }
    if (equalPairs > kEqualPairsForRange) break;  // a stretch of equal widths ends at j
    equalPairs = 0;
    if (following == 0) {  // the run ends at j without such a stretch
      *next = j + 1;
      return {i, j, 0, 1};
    }
    ++j;
  }
  const int32_t stretch = j - equalPairs;
  if (stretch == i) {
    *next = j + 1;
    return {i, j, widths[i], 0};
  }
  *next = stretch;
  return {i, stretch - 1, 0, 1};
}

}  // namespace

FontWidthRange* fontWidthRanges(const int32_t* widths, int32_t count, int32_t* rangeCount) {
  *rangeCount = 0;
  std::vector<FontWidthRange> ranges;
  for (int32_t i = 0; i < count;) {
    if (widths[i] == 0) {
      ++i;
      continue;
    }
    if (static_cast<int32_t>(ranges.size()) == kMaxWidthRanges) {
      trvSetError(kErrLimitCheck, "More than %d width ranges", kMaxWidthRanges);
      return nullptr;
    }
    ranges.push_back(rangeFrom(widths, count, i, &i));
  }
  if (ranges.empty()) return nullptr;
  auto* out = static_cast<FontWidthRange*>(
      trvMalloc(sizeof(FontWidthRange) * ranges.size(), "fpCIDFontAddWidthsArray widthRange"));
  if (!out) return nullptr;
  std::copy(ranges.begin(), ranges.end(), out);
  *rangeCount = static_cast<int32_t>(ranges.size());
  return out;
}
