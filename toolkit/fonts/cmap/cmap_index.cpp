#include "fonts/cmap/cmap_index_internal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "core/objects/object.h"
#include "fonts/cmap/range_segments_internal.h"

// Codes below this are looked up in a table (a simple font's codes are all
// single bytes, and a page looks up each of its characters).
constexpr uint32_t kDirectCodes = 256;

struct CMapIndex {
  std::vector<RangeSegment> segments;  // sorted by lo, never overlapping; ids are entry indexes
  std::array<int32_t, kDirectCodes> direct;  // entry index of each small code, -1 for none
};

namespace {

// Entries in the order they claim codes: a CMap's own before those of the
// CMaps it uses (usecmap comes first in the text, its entries are overridden),
// then in order of definition.
std::vector<int32_t> entryPrecedence(const CMap* cmap) {
  std::vector<int32_t> order(static_cast<std::size_t>(cmap->entryCount));
  for (int32_t i = 0; i < cmap->entryCount; ++i) order[static_cast<std::size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(),
                   [cmap](int32_t a, int32_t b) { return cmap->entries[a].depth < cmap->entries[b].depth; });
  return order;
}

CMapIndex* buildIndex(const CMap* cmap) {
  try {
    std::vector<RangeSegment> ranges;
    for (int32_t i : entryPrecedence(cmap)) ranges.push_back({cmap->entries[i].low, cmap->entries[i].high, i});
    auto* index = new CMapIndex{firstRangeSegments(ranges), {}};
    const auto count = static_cast<int32_t>(index->segments.size());
    for (uint32_t code = 0; code < kDirectCodes; ++code) {
      const RangeSegment* found = findRangeSegment(index->segments.data(), count, code);
      index->direct[code] = found ? found->id : -1;
    }
    return index;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CMapIndex* indexOf(CMap* cmap) {
  if (!cmap->index) cmap->index = buildIndex(cmap);
  return cmap->index;
}

// Without memory for the structure, lookups scan the entries in order.
const FPCMapEntry* scanEntries(const CMap* cmap, uint32_t code) {
  const FPCMapEntry* found = nullptr;
  for (int32_t i = 0; i < cmap->entryCount; ++i) {
    const FPCMapEntry& entry = cmap->entries[i];
    if (entry.low <= code && code <= entry.high && (!found || entry.depth < found->depth)) found = &entry;
  }
  return found;
}

// The lowest code of segment `s` that gives exactly the one value `value`, or -1.
int64_t lowestCodeIn(const CMap* cmap, const RangeSegment& s, int value) {
  const FPCMapEntry& entry = cmap->entries[s.id];
  switch (entry.kind) {
    case kCMapEntryValue:
      return static_cast<uint16_t>(entry.v.value) == value ? s.lo : -1;
    case kCMapEntryRange: {
      int64_t code = entry.low + static_cast<uint16_t>(value - static_cast<int>(entry.v.value));
      return code >= s.lo && code <= s.hi ? code : -1;
    }
    case kCMapEntryString:
    case kCMapEntryStringRange: {
      // One unit: two bytes, or three whose last (the one a range counts
      // up) is no part of a unit.
      const FPSTRING* string = entry.v.string;
      if (string->length / 2 != 1) return -1;
      if (entry.kind == kCMapEntryStringRange && string->length == 2) return -1;
      return (string->bytes[0] << 8 | string->bytes[1]) == value ? s.lo : -1;
    }
    case kCMapEntryName:
      return value == 32 ? s.lo : -1;
    default:
      return -1;
  }
}

}  // namespace

const FPCMapEntry* cmapFindEntry(CMap* cmap, uint32_t code) {
  if (!cmap) return nullptr;
  CMapIndex* index = indexOf(cmap);
  if (!index) return scanEntries(cmap, code);
  if (code < kDirectCodes) return index->direct[code] >= 0 ? &cmap->entries[index->direct[code]] : nullptr;
  const RangeSegment* found =
      findRangeSegment(index->segments.data(), static_cast<int32_t>(index->segments.size()), code);
  return found ? &cmap->entries[found->id] : nullptr;
}

int cmapReverseLookup(CMap* cmap, int value) {
  CMapIndex* index = indexOf(cmap);
  if (!index) return -1;
  // Candidate codes, one interval per segment, in code order.
  std::vector<RangeSegment> found;
  try {
    for (const RangeSegment& s : index->segments) {
      int64_t code = lowestCodeIn(cmap, s, value);
      if (code < 0) continue;
      int64_t last = cmap->entries[s.id].kind == kCMapEntryRange ? code : s.hi;
      found.push_back({code, last, s.id});
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (int32_t r = 0; r < cmap->rangeCount; ++r) {
    const int64_t low = cmap->ranges[r].low, high = cmap->ranges[r].high;
    auto it = std::lower_bound(found.begin(), found.end(), low,
                               [](const RangeSegment& s, int64_t c) { return s.hi < c; });
    // Codes past the int range cannot be handed back.
    const int64_t code = it != found.end() ? std::max(it->lo, low) : high + 1;
    if (code <= high && code <= INT32_MAX) return static_cast<int>(code);
  }
  return -1;
}

void cmapIndexDrop(CMap* cmap) {
  delete cmap->index;
  cmap->index = nullptr;
}
