#pragma once
// The W array of a CID font: its widths by CID grouped into ranges.
#include <cstdint>

// CIDs first..last: with `listed`, each its own width (the widths given to
// fontWidthRanges, from `first` on); otherwise all of them `width`.
struct FontWidthRange {
  int32_t first;
  int32_t last;
  int32_t width;
  int32_t listed;
};

// At most this many ranges are made.
constexpr int32_t kMaxWidthRanges = 65536;

// Groups `widths` (by CID, 0 for a CID without glyph) into a new heap array
// of ranges (tag "fpCIDFontAddWidthsArray widthRange", the caller frees it),
// `*count` of them: zero widths separate runs; within a run, five or more
// equal consecutive widths make one range of that width, the rest list
// their widths. Null with a count of 0 when no width is above 0 (no error)
// or with error 4; error 28 over kMaxWidthRanges ranges.
FontWidthRange* fontWidthRanges(const int32_t* widths, int32_t count, int32_t* rangeCount);
