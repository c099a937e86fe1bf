/*
 * Cuts shown strings into character codes and turns codes into Unicode values or CIDs through a
 * reference-counted CMap. Splitting uses the codespace ranges, while lookup uses the mapped
 * entries, so a code can be split off correctly and still have no mapping. Lookup then returns the
 * code itself, and fpCMapIsMapped tells the two cases apart. A CMap being built is held in one
 * global slot, which is emptied when it is taken.
 */
#include "fonts/cmap/cmap.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/buffer.h"
#include "core/base/chain.h"
#include "fonts/cmap/cmap_index_internal.h"

namespace {
// The CMap that `begincmap` made and the loaders take out when its text has run.
CMap* gCurrentCMap = nullptr;
// The big-endian units of a destination string, at most `capacity`, its
// last byte counted up by `step` (wrapping as a byte does).
int stringUnits(const FPSTRING* string, uint8_t step, char16_t* out, int capacity) {
  int units = std::min(static_cast<int>(string->length / 2), capacity);
  for (int i = 0; i < units; ++i) {
    uint8_t high = string->bytes[2 * i], low = string->bytes[2 * i + 1];
    // Only the string's last unit is stepped: bytes 30 42 with step 3 give 0x3045. If capacity
    // cuts the string short, that unit is not copied and nothing is stepped.
    if (2 * static_cast<uint32_t>(i) + 2 == string->length) low = static_cast<uint8_t>(low + step);
    out[i] = static_cast<char16_t>(high << 8 | low);
  }
  return units;
}

}  // namespace

// Empties the slot as it hands the CMap over, so a second call returns null. The reference count
// is not touched.
CMap* fpCMapTakeCurrent() {
  CMap* cmap = gCurrentCMap;
  gCurrentCMap = nullptr;
  return cmap;
}

void fpCMapSetCurrent(CMap* cmap) { gCurrentCMap = cmap; }

CMap* fpCMapCurrent() { return gCurrentCMap; }

// Drops one reference and frees the CMap with the last one. The structure goes last because the
// pointers to its chain and buffer are read from it.
void fpCMapFree(CMap* cmap) {
  if (!cmap || --cmap->refs > 0) return;
  cmapIndexDrop(cmap);
  trvChainFree(cmap->chain);
  trvBufferFree(cmap->buffer);
  std::free(cmap);
}

CMap* fpCMapAddRef(CMap* cmap) {
  if (cmap) ++cmap->refs;
  return cmap;
}

FPDict* fpCMapGetDict(CMap* cmap) { return cmap ? cmap->dict : nullptr; }

int fpCMapIsMapped(CMap* cmap, uint32_t code) { return cmapFindEntry(cmap, code) != nullptr; }

int fpCMapAnyMapped(CMap* cmap, const FPCharString* codes) {
  if (!cmap || !codes) return 0;
  for (int32_t i = 0; i < codes->count; ++i)
    if (fpCMapIsMapped(cmap, codes->entries[i].code)) return 1;
  return 0;
}

// Returns how many units were written to `out`. An unmapped code counts as a success with one
// unit, the code cut to 16 bits; 0 comes only from a capacity of 0 or less or a destination string
// shorter than two bytes.
int fpCMapLookup(CMap* cmap, char16_t* out, int capacity, uint32_t code) {
  if (capacity <= 0) return 0;
  const FPCMapEntry* entry = cmapFindEntry(cmap, code);
  if (!entry) {
    out[0] = static_cast<char16_t>(code);
    return 1;
  }
  switch (entry->kind) {
    case kCMapEntryValue:
      out[0] = static_cast<char16_t>(entry->v.value);
      return 1;
    case kCMapEntryRange:
      // With low 0x20 and value 0x41, code 0x22 gives 0x43.
      out[0] = static_cast<char16_t>(entry->v.value + (code - entry->low));
      return 1;
    case kCMapEntryString:
      return stringUnits(entry->v.string, 0, out, capacity);
    case kCMapEntryStringRange:
      // The distance from the start of the range becomes the step added to the string's last byte.
      return stringUnits(entry->v.string, static_cast<uint8_t>(code - entry->low), out, capacity);
    default:  // a glyph name stands for a space
      out[0] = u' ';
      return 1;
  }
}

int fpCMapReverse(CMap* cmap, int value) { return cmap ? cmapReverseLookup(cmap, value) : 0; }

namespace {

// Byte `i` (0 first) of a big-endian code of `bytes` bytes.
uint32_t byteOf(uint32_t code, int bytes, int i) { return code >> (8 * (bytes - 1 - i)) & 0xFF; }

// Each byte must lie within its own bounds; comparing whole numbers would not do. For 0x8140 to
// 0x9FFC, code 0x8230 is numerically inside but fails, as 0x30 is below 0x40.
bool rangeHolds(const FPCodespaceRange& range, uint32_t code) {
  for (int i = 0; i < range.bytes; ++i) {
    const uint32_t b = byteOf(code, range.bytes, i);
    if (b < byteOf(range.low, range.bytes, i) || b > byteOf(range.high, range.bytes, i)) return false;
  }
  return true;
}

bool anyRangeHolds(const CMap* cmap, uint32_t code, int bytes) {
  for (int32_t i = 0; i < cmap->rangeCount; ++i)
    if (cmap->ranges[i].bytes == bytes && rangeHolds(cmap->ranges[i], code)) return true;
  return false;
}

// The bytes of the code starting at `bytes` (`available` of them): the
// shortest range holding them, else the first byte's length, cut short by
// the string's end.
int codeLengthAt(const CMap* cmap, const uint8_t* bytes, uint32_t available, uint32_t* code) {
  // The flags kept for the lead byte settle the common one-byte and two-byte codes without a walk
  // over the ranges. At least one byte must be available.
  const uint8_t lead = cmap->leads[bytes[0]];
  if (lead & kLeadOneByte) {
    *code = bytes[0];
    return 1;
  }
  if ((lead & kLeadAnySecond) && available >= 2) {
    *code = static_cast<uint32_t>(bytes[0]) << 8 | bytes[1];
    return 2;
  }
  uint32_t value = 0;
  for (int n = 1; n <= kCMapMaxCodeBytes && static_cast<uint32_t>(n) <= available; ++n) {
    value = value << 8 | bytes[n - 1];
    if (anyRangeHolds(cmap, value, n)) {
      *code = value;
      return n;
    }
  }
  // No range holds these bytes, so the first byte alone decides how many to skip, which keeps the
  // codes after it aligned.
  const int length = std::min(static_cast<uint32_t>(cmapCodeLength(cmap, bytes[0])), available);
  *code = 0;
  for (int n = 0; n < length; ++n) *code = *code << 8 | bytes[n];
  return length;
}

}  // namespace

// The first range whose lead byte bounds hold `first` gives the length; the other bytes are not
// looked at. Two bytes is the answer without a CMap or a matching range.
int cmapCodeLength(const CMap* cmap, int first) {
  if (!cmap) return 2;
  for (int32_t i = 0; i < cmap->rangeCount; ++i) {
    const FPCodespaceRange& range = cmap->ranges[i];
    const auto byte = static_cast<uint32_t>(first);
    if (byteOf(range.low, range.bytes, 0) <= byte && byte <= byteOf(range.high, range.bytes, 0)) return range.bytes;
  }
  return 2;
}

int cmapCodeBytes(const CMap* cmap, uint32_t code) {
  for (int n = 1; cmap && n <= kCMapMaxCodeBytes; ++n) {
    // A code fits n bytes if nothing is left above them. The longest length is accepted before the
    // shift, which could otherwise reach the full 32 bits of the code.
    const bool fits = n == kCMapMaxCodeBytes || code >> (8 * n) == 0;
    // The shortest length wins, so 0x41 gives 1 if a one-byte range holds it, even when a two-byte
    // range holds 0x0041.
    if (fits && anyRangeHolds(cmap, code, n)) return n;
  }
  return 0;
}

// With a null `out` it only counts. Otherwise `out` needs room for one entry per byte, the most a
// string can give. Without a CMap every byte is a code.
int32_t fpStringCountCodes(FPCharEntry* out, const FPSTRING* string, const CMap* cmap) {
  if (!string) return 0;
  int32_t count = 0;
  for (uint32_t i = 0; i < string->length; ++count) {
    uint32_t code = string->bytes[i];
    const int length = cmap ? codeLengthAt(cmap, string->bytes + i, string->length - i, &code) : 1;
    i += static_cast<uint32_t>(length);
    if (out) out[count] = {code, 0, 0, 0, 0};
  }
  return count;
}
