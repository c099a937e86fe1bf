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
    if (2 * static_cast<uint32_t>(i) + 2 == string->length) low = static_cast<uint8_t>(low + step);
    out[i] = static_cast<char16_t>(high << 8 | low);
  }
  return units;
}

}  // namespace

CMap* fpCMapTakeCurrent() {
  CMap* cmap = gCurrentCMap;
  gCurrentCMap = nullptr;
  return cmap;
}

void fpCMapSetCurrent(CMap* cmap) { gCurrentCMap = cmap; }

CMap* fpCMapCurrent() { return gCurrentCMap; }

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

int fpCMapIsMapped(CMap* cmap, int code) { return cmapFindEntry(cmap, code) != nullptr; }

int fpCMapAnyMapped(CMap* cmap, const FPCharString* codes) {
  if (!cmap || !codes) return 0;
  for (int32_t i = 0; i < codes->count; ++i)
    if (fpCMapIsMapped(cmap, codes->entries[i].code)) return 1;
  return 0;
}

int fpCMapLookup(CMap* cmap, char16_t* out, int capacity, int code) {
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
      out[0] = static_cast<char16_t>(entry->v.value + static_cast<uint32_t>(code - entry->low));
      return 1;
    case kCMapEntryString:
      return stringUnits(entry->v.string, 0, out, capacity);
    case kCMapEntryStringRange:
      return stringUnits(entry->v.string, static_cast<uint8_t>(code - entry->low), out, capacity);
    default:  // a glyph name stands for a space
      out[0] = u' ';
      return 1;
  }
}

int fpCMapReverse(CMap* cmap, int value) { return cmap ? cmapReverseLookup(cmap, value) : 0; }

int cmapCodeLength(const CMap* cmap, int first) {
  if (!cmap) return 2;
  for (int32_t i = 0; i < cmap->rangeCount; ++i) {
    const FPCodespaceRange& range = cmap->ranges[i];
    if (range.low <= first && first <= range.high) return range.high < 256 ? 1 : 2;
  }
  return 2;
}

int32_t fpStringCountCodes(FPCharEntry* out, const FPSTRING* string, const CMap* cmap) {
  if (!string) return 0;
  int32_t count = 0;
  for (uint32_t i = 0; i < string->length; ++count) {
    int code = string->bytes[i];
    bool twoBytes = cmap && i + 1 < string->length && cmapCodeLength(cmap, code) == 2;
    if (twoBytes) code = code << 8 | string->bytes[i + 1];
    i += twoBytes ? 2 : 1;
    if (out) out[count] = {static_cast<uint16_t>(code), 0, 0, 0, 0};
  }
  return count;
}
