#pragma once
// FPCharString: the positioned characters of a text node, a 32-bit count
// followed by that many entries. Records are sized with fpCharStringSize and
// never by sizeof.
#include <cstddef>
#include <cstdint>

// One character: its code (one to four bytes of the font's encoding, as a
// big-endian number) and its start and end points in page space.
struct FPCharEntry {
  uint32_t code;
  float x0, y0, x1, y1;
};

// `entries` runs on for `count` entries beyond its declared one.
struct FPCharString {
  int32_t count;
  FPCharEntry entries[1];
};

// Bytes of `count` entries (none for a negative count).
inline std::size_t fpCharEntriesSize(int32_t count) {
  return count > 0 ? static_cast<std::size_t>(count) * sizeof(FPCharEntry) : 0;
}

// Bytes of a whole record of `count` entries.
inline std::size_t fpCharStringSize(int32_t count) {
  return offsetof(FPCharString, entries) + fpCharEntriesSize(count);
}
