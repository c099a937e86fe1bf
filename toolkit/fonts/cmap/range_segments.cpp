/*
 * Each range, in the order given, adds segments for just the gaps that a map of already covered
 * intervals leaves open, and is then merged into that map; the final sort by lo gives the order
 * that the binary search of findRangeSegment depends on.
 */
#include "fonts/cmap/range_segments_internal.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace {

// Adds the codes of lo..hi that no earlier range holds as segments of `id`;
// `covered` holds the merged ranges of the earlier ones.
void addUncovered(std::map<int64_t, int64_t>& covered, const RangeSegment& range, std::vector<RangeSegment>& out) {
  auto it = covered.upper_bound(range.lo);
  // upper_bound passes over an interval that starts at or before range.lo, so step back when that
  // one still reaches into the range.
  if (it != covered.begin() && std::prev(it)->second >= range.lo) --it;
  int64_t cursor = range.lo, mergedLo = range.lo, mergedHi = range.hi;
  while (it != covered.end() && it->first <= range.hi) {
    if (it->first > cursor) out.push_back({cursor, it->first - 1, range.id});
    cursor = std::max(cursor, it->second + 1);
    mergedLo = std::min(mergedLo, it->first);
    mergedHi = std::max(mergedHi, it->second);
    // Swallowed intervals leave the map, which keeps it disjoint: with 5..10 covered, a range
    // 1..20 adds 1..4 and 11..20 and leaves the single interval 1..20.
    it = covered.erase(it);
  }
  if (cursor <= range.hi) out.push_back({cursor, range.hi, range.id});
  covered[mergedLo] = mergedHi;
}

}  // namespace

std::vector<RangeSegment> firstRangeSegments(const std::vector<RangeSegment>& ranges) {
  std::vector<RangeSegment> segments;
  std::map<int64_t, int64_t> covered;
  for (const RangeSegment& range : ranges)
    if (range.lo <= range.hi) addUncovered(covered, range, segments);
  std::sort(segments.begin(), segments.end(), [](const RangeSegment& a, const RangeSegment& b) { return a.lo < b.lo; });
  return segments;
}

const RangeSegment* findRangeSegment(const RangeSegment* segments, int32_t count, int64_t code) {
  const RangeSegment* end = segments + count;
  const RangeSegment* it =
      std::upper_bound(segments, end, code, [](int64_t c, const RangeSegment& s) { return c < s.lo; });
  if (it == segments) return nullptr;
  --it;
  return code <= it->hi ? it : nullptr;
}
