#pragma once
// The binary-search fields that TrueType puts before its sorted arrays (the
// table directory, the segments of a format 4 character map).
#include <cstdint>

// For `count` items (above 0) of `unitSize` bytes: searchRange (unitSize
// times the largest power of two not above count), entrySelector (its
// logarithm) and rangeShift (unitSize times count, less searchRange), in
// that order.
void ttSearchFields(uint32_t count, uint32_t unitSize, uint16_t fields[3]);
