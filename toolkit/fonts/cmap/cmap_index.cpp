#include "fonts/cmap/cmap_index_internal.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <new>
#include <vector>

#include "core/objects/object.h"

// Codes lo..hi take their values from entry `entry`.
struct CMapSegment {
  int lo;
  int hi;
  int32_t entry;
};

struct CMapIndex {
  std::vector<CMapSegment> segments;  // sorted by lo, never overlapping
};

namespace {

// Adds the codes of lo..hi that no earlier entry holds as segments of
// `entry`; `covered` holds the merged ranges of the earlier entries.
void addUncovered(std::map<int, int>& covered, int lo, int hi, int32_t entry, std::vector<CMapSegment>& out) {
  auto it = covered.upper_bound(lo);
  if (it != covered.begin() && std::prev(it)->second >= lo) --it;
  int cursor = lo, mergedLo = lo, mergedHi = hi;
  while (it != covered.end() && it->first <= hi) {
    if (it->first > cursor) out.push_back({cursor, it->first - 1, entry});
    cursor = std::max(cursor, it->second + 1);
    mergedLo = std::min(mergedLo, it->first);
    mergedHi = std::max(mergedHi, it->second);
    it = covered.erase(it);
  }
  if (cursor <= hi) out.push_back({cursor, hi, entry});
  covered[mergedLo] = mergedHi;
}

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
    auto* index = new CMapIndex;
    std::map<int, int> covered;
    for (int32_t i : entryPrecedence(cmap)) {
      const FPCMapEntry& entry = cmap->entries[i];
      if (entry.low <= entry.high) addUncovered(covered, entry.low, entry.high, i, index->segments);
    }
    std::sort(index->segments.begin(), index->segments.end(),
              [](const CMapSegment& a, const CMapSegment& b) { return a.lo < b.lo; });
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
const FPCMapEntry* scanEntries(const CMap* cmap, int code) {
  const FPCMapEntry* found = nullptr;
  for (int32_t i = 0; i < cmap->entryCount; ++i) {
    const FPCMapEntry& entry = cmap->entries[i];
    if (entry.low <= code && code <= entry.high && (!found || entry.depth < found->depth)) found = &entry;
  }
  return found;
}

// The lowest code of segment `s` that gives exactly the one value `value`, or -1.
int lowestCodeIn(const CMap* cmap, const CMapSegment& s, int value) {
  const FPCMapEntry& entry = cmap->entries[s.entry];
  switch (entry.kind) {
    case kCMapEntryValue:
      return static_cast<uint16_t>(entry.v.value) == value ? s.lo : -1;
    case kCMapEntryRange: {
      int code = entry.low + static_cast<uint16_t>(value - static_cast<int>(entry.v.value));
      return code >= s.lo && code <= s.hi ? code : -1;
    }
    case kCMapEntryString: {
      const FPSTRING* string = entry.v.string;
      if (string->length / 2 != 1) return -1;
      return (string->bytes[0] << 8 | string->bytes[1]) == value ? s.lo : -1;
    }
    case kCMapEntryName:
      return value == 32 ? s.lo : -1;
    default:
      return -1;
  }
}

}  // namespace

const FPCMapEntry* cmapFindEntry(CMap* cmap, int code) {
  if (!cmap || code < 0 || code > 0xFFFF) return nullptr;
  CMapIndex* index = indexOf(cmap);
  if (!index) return scanEntries(cmap, code);
  const auto& segments = index->segments;
  auto it = std::upper_bound(segments.begin(), segments.end(), code,
                             [](int c, const CMapSegment& s) { return c < s.lo; });
  if (it == segments.begin()) return nullptr;
  --it;
  return code <= it->hi ? &cmap->entries[it->entry] : nullptr;
}

int cmapReverseLookup(CMap* cmap, int value) {
  CMapIndex* index = indexOf(cmap);
  if (!index) return -1;
  // Candidate codes, one interval per segment, in code order.
  std::vector<CMapSegment> found;
  try {
    for (const CMapSegment& s : index->segments) {
      int code = lowestCodeIn(cmap, s, value);
      if (code < 0) continue;
      int last = cmap->entries[s.entry].kind == kCMapEntryRange ? code : s.hi;
      found.push_back({code, last, s.entry});
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (int32_t r = 0; r < cmap->rangeCount; ++r) {
    int low = cmap->ranges[r].low, high = cmap->ranges[r].high;
    auto it = std::lower_bound(found.begin(), found.end(), low,
                               [](const CMapSegment& s, int c) { return s.hi < c; });
    if (it != found.end() && std::max(it->lo, low) <= high) return std::max(it->lo, low);
  }
  return -1;
}

void cmapIndexDrop(CMap* cmap) {
  delete cmap->index;
  cmap->index = nullptr;
}
