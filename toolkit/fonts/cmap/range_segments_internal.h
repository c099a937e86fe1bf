#pragma once
// Ranges of codes where the first range holding a code decides (CMap
// mappings, CID widths), flattened once into sorted segments that never
// overlap, so that a lookup is a binary search however many ranges overlap.
#include <cstdint>
#include <vector>

// Codes are 64-bit so that four-byte codes keep their order.
struct RangeSegment {
  int64_t lo;
  int64_t hi;
  int32_t id;  // the range that decides for lo..hi
};

// The segments of `ranges` (each {lo, hi, id}, given in the order in which
// they claim codes; one with hi below lo claims nothing), sorted by lo. May
// throw std::bad_alloc.
std::vector<RangeSegment> firstRangeSegments(const std::vector<RangeSegment>& ranges);

// The segment holding `code` among sorted segments, or null.
const RangeSegment* findRangeSegment(const RangeSegment* segments, int32_t count, int64_t code);
