#include "core/filters/jbig2_segments_internal.h"

#include <algorithm>

namespace {

constexpr uint32_t kUnknown = 0xFFFFFFFF;

uint32_t bigEndian(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

struct Segment {
  int type;
  const uint8_t* data;
  std::size_t length;  // the bytes of its data that the stream holds
};

// Calls `visit` with each segment whose header is whole, in order. A segment
// of unknown length (allowed for a last generic region) gets the rest of the
// data and ends the walk. False when the data ends inside a segment.
template <typename Visit>
bool walkSegments(const uint8_t* data, std::size_t length, Visit visit) {
  std::size_t at = 0;
  while (at < length) {
    auto has = [&](std::size_t count) { return count <= length - at; };
    if (!has(6)) return false;
    uint32_t number = bigEndian(data + at, 4);
    int type = data[at + 4] & 0x3F;
    bool longPage = data[at + 4] & 0x40;
    at += 5;
    uint32_t referred = data[at] >> 5;
    if (referred == 7) {
      if (!has(4)) return false;
      referred = bigEndian(data + at, 4) & 0x1FFFFFFF;
      at += 4;
      if (!has((referred + 8) / 8)) return false;
      at += (referred + 8) / 8;
    } else {
      at += 1;
    }
    std::size_t numberSize = number <= 256 ? 1 : number <= 65536 ? 2 : 4;
    if (referred > length / numberSize || !has(referred * numberSize)) return false;
    at += referred * numberSize + (longPage ? 4 : 1);
    if (at > length || !has(4)) return false;
    uint32_t dataLength = bigEndian(data + at, 4);
    at += 4;
    if (dataLength == kUnknown) {
      visit(Segment{type, data + at, length - at});
      return true;
    }
    if (!has(dataLength)) return false;
    visit(Segment{type, data + at, dataLength});
    at += dataLength;
  }
  return true;
}

// Region segments drawn onto the page (text, halftone, generic, refinement);
// their data opens with the region's width, height, x and y.
bool drawsOnPage(int type) {
  switch (type) {
    case 6: case 7: case 22: case 23: case 38: case 39: case 42: case 43: return true;
    default: return false;
  }
}

}  // namespace

bool fpJBIG2EndsInsideSegment(const uint8_t* data, std::size_t length) {
  return !walkSegments(data, length, [](const Segment&) {});
}

uint64_t fpJBIG2DeclaredPageBytes(const uint8_t* data, std::size_t length) {
  bool found = false;
  uint32_t width = 0, height = 0, stripe = 0;
  uint64_t stripesEnd = 0, regionsEnd = 0;
  walkSegments(data, length, [&](const Segment& segment) {
    if (segment.type == 48 && segment.length >= 19 && !found) {
      found = true;
      width = bigEndian(segment.data, 4);
      height = bigEndian(segment.data + 4, 4);
      stripe = bigEndian(segment.data + 17, 2) & 0x7FFF;
    } else if (segment.type == 50 && segment.length >= 4) {
      stripesEnd = std::max<uint64_t>(stripesEnd, uint64_t{bigEndian(segment.data, 4)} + 1);
    } else if (drawsOnPage(segment.type) && segment.length >= 16) {
      regionsEnd = std::max<uint64_t>(regionsEnd,
                                      uint64_t{bigEndian(segment.data + 4, 4)} + bigEndian(segment.data + 12, 4));
    }
  });
  // An open page grows stripe by stripe, and a region past the last stripe
  // that ended makes it as tall as the region reaches.
  uint64_t rows = height != kUnknown ? height : stripesEnd + std::max<uint64_t>(stripe, regionsEnd);
  return (uint64_t{width} + 7) / 8 * std::min<uint64_t>(rows, kUnknown);
}
