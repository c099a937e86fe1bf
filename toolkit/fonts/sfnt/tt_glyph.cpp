// Reading one glyph's glyf data into the glyph cache.
#include "fonts/sfnt/tt_glyph.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "fonts/sfnt/tt_bytes_internal.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

// Bits of a simple glyph's point flags. The x and y bits come in matching pairs, so readAxis can
// serve both axes by taking the pair as arguments.
enum GlyphFlag : uint8_t {
  kOnCurve = 0x01,
  kXShort = 0x02,
  kYShort = 0x04,
  kRepeat = 0x08,
  kXSame = 0x10,
  kYSame = 0x20,
};

enum ComponentFlag : uint16_t {
  kArgsAreWords = 0x0001,
  kArgsAreXY = 0x0002,
  kHaveScale = 0x0008,
  kMoreComponents = 0x0020,
  kHaveXYScale = 0x0040,
  kHaveTwoByTwo = 0x0080,
  kScaledOffset = 0x0800,
};

int damaged() { return trvSetError(kErrParsing, "Damaged glyph data"); }

// A failed read only sets the flag and nothing here clears it, so a caller can do several reads
// and test once afterwards.
int16_t readS16(TTBytes* in, int* failed) {
  uint16_t value = 0;
  if (ttReadU16(in, &value) != 0) *failed = 1;
  return static_cast<int16_t>(value);
}

uint8_t readU8(TTBytes* in, int* failed) {
  uint8_t value = 0;
  if (ttReadU8(in, &value) != 0) *failed = 1;
  return value;
}

// The glyph's cache index: glyph 0 is entry 0, others go through the
// location table; -1 for an empty glyph or one outside the font.
int32_t cacheIndex(const TTTables* tt, int32_t glyph) {
  if (glyph < 0 || glyph >= tt->glyphCount || !tt->locations || !tt->glyphOffsets) return -1;
  if (glyph == 0) return tt->locations[0] == -1 ? -1 : 0;
  const int32_t index = tt->locations[glyph];
  // Index 0 belongs to glyph 0 alone, so another glyph must have a positive one; this also turns
  // away the -1 of an empty glyph. The offsets and the cache have separate lengths, hence both
  // tests.
  return index > 0 && index < tt->glyphOffsetCount && index < tt->glyphCacheCount ? index : -1;
}

// The entry takes the array as soon as it is allocated, so on an error ttGlyphRead releases it
// through ttGlyphDataFree.
int readComponents(TTBytes* in, TTGlyphData* entry, float unitsScale) {
  auto* components = static_cast<TTComponent*>(trvMalloc(sizeof(TTComponent) * kTTMaxComponents, "getCompoundGlyphData"));
  if (!components) return trvGetError();
  std::memset(components, 0, sizeof(TTComponent) * kTTMaxComponents);
  entry->components = components;
  int failed = 0;
  // Starting with the bit set lets the loop read the first component; after that each component's
  // own flags decide whether another follows.
  uint16_t flags = kMoreComponents;
  int count = 0;
  // Components beyond the limit are left unread, without an error.
  while ((flags & kMoreComponents) && count < kTTMaxComponents) {
    TTComponent& c = components[count];
    flags = static_cast<uint16_t>(readS16(in, &failed));
    c.glyph = static_cast<uint16_t>(readS16(in, &failed));
    c.xy = (flags & kArgsAreXY) != 0;
    int32_t a1, a2;
    if (flags & kArgsAreWords) {
      // Offsets are signed but point numbers are not: the word 0xFFFE is -2 as an offset and 65534
      // as a point number. The byte form below follows the same rule.
      a1 = c.xy ? readS16(in, &failed) : static_cast<uint16_t>(readS16(in, &failed));
      a2 = c.xy ? readS16(in, &failed) : static_cast<uint16_t>(readS16(in, &failed));
    } else {
      a1 = c.xy ? static_cast<int8_t>(readU8(in, &failed)) : readU8(in, &failed);
      a2 = c.xy ? static_cast<int8_t>(readU8(in, &failed)) : readU8(in, &failed);
    }
    // Only offsets are scaled. With 2048 units per em the scale is 2.048, so an offset of 1024
    // becomes 500, while point number 12 stays 12.
    c.arg1 = c.xy ? static_cast<float>(a1 / unitsScale) : static_cast<float>(a1);
    c.arg2 = c.xy ? static_cast<float>(a2 / unitsScale) : static_cast<float>(a2);
    // The identity matrix is the default; the other two elements are already 0 from the memset.
    c.matrix[0] = c.matrix[3] = 1;
    auto f2dot14 = [&] {
      // The high byte needs its own statement: C++ does not fix the order in which arguments are
      // evaluated, so two reads inside one call could swap the bytes.
      const uint8_t high = readU8(in, &failed);
      return ttReadF2Dot14(high, readU8(in, &failed));
    };
    if (flags & kHaveScale) {
      c.matrix[0] = c.matrix[3] = f2dot14();
    } else if (flags & kHaveXYScale) {
      c.matrix[0] = f2dot14();
      c.matrix[3] = f2dot14();
    } else if (flags & kHaveTwoByTwo) {
      for (float& m : c.matrix) m = f2dot14();
    }
    c.scaledOffset = (flags & kScaledOffset) != 0;
    // Tested before the component is counted and before the next turn, so flags from a failed read
    // never drive the loop.
    if (failed) return damaged();
    ++count;
  }
  // At least one component has been read here, which keeps the count apart from the 0 that marks a
  // simple glyph.
  entry->componentCount = static_cast<uint8_t>(count);
  return 0;
}

// Coordinates of one axis: short values are unsigned bytes signed by their
// same-or-positive bit, long values signed words, and a same bit without
// the short bit repeats the previous coordinate.
int readAxis(TTBytes* in, const uint8_t* flags, uint16_t count, uint8_t shortBit, uint8_t sameBit, float unitsScale,
             float* out) {
  int failed = 0;
  int32_t value = 0;
  for (uint16_t k = 0; k < count; ++k) {
    if (flags[k] & shortBit) {
      // With the short bit set, the byte 5 adds 5 when the same bit is set and subtracts 5 when it
      // is clear.
      const int32_t delta = readU8(in, &failed);
      value += (flags[k] & sameBit) ? delta : -delta;
    } else if (!(flags[k] & sameBit)) {
      value += readS16(in, &failed);
    }
    // The running sum stays in whole font units and is divided only for output, so rounding does
    // not build up from point to point.
    out[k] = static_cast<float>(value / unitsScale);
  }
  return failed ? damaged() : 0;
}

// Needs at least one contour, since the last contour end gives the point count. The entry's arrays
// are left to the caller on failure, while ends and flags are freed here.
int readSimple(TTBytes* in, TTGlyphData* entry, int16_t contours, float unitsScale) {
  int failed = 0;
  auto* ends = static_cast<uint16_t*>(trvMalloc(sizeof(uint16_t) * static_cast<std::size_t>(contours), "endPoints array"));
  if (!ends) return trvGetError();
  for (int16_t c = 0; c < contours; ++c) {
    ends[c] = static_cast<uint16_t>(readS16(in, &failed));
    // Contour ends rise strictly: a font that says otherwise is damaged.
    if (c > 0 && ends[c] <= ends[c - 1]) failed = 1;
  }
  const uint16_t instructions = static_cast<uint16_t>(readS16(in, &failed));
  // A last end of 0xFFFF would wrap the 16-bit point count to 0. The instructions are skipped
  // unread, as only the outline is wanted.
  if (failed || ends[contours - 1] == 0xFFFF || ttSkip(in, instructions) != 0) {
    std::free(ends);
    return damaged();
  }
  const uint16_t count = static_cast<uint16_t>(ends[contours - 1] + 1);
  entry->pointCount = count;
  entry->x = static_cast<float*>(trvMalloc(sizeof(float) * count, "glyphdata pts"));
  entry->y = static_cast<float*>(trvMalloc(sizeof(float) * count, "glyphdata pts"));
  entry->onCurve = static_cast<int32_t*>(trvMalloc(sizeof(int32_t) * count, "glyphdata onCurve"));
  entry->contourEnds = static_cast<int32_t*>(trvMalloc(sizeof(int32_t) * count, "glyphdata pts"));
  auto* flags = static_cast<uint8_t*>(trvMalloc(count, "glyph gFlags"));
  int rc = entry->x && entry->y && entry->onCurve && entry->contourEnds && flags ? 0 : trvGetError();
  for (uint16_t k = 0; rc == 0 && k < count;) {
    const uint8_t flag = readU8(in, &failed);
    // A repeat byte of 3 fills four points with the flag: the point itself and three more. A
    // repeat that runs past the last point is cut off there.
    uint16_t repeat = (flag & kRepeat) ? readU8(in, &failed) : 0;
    flags[k++] = flag;
    while (repeat-- > 0 && k < count) flags[k++] = flag;
    if (failed) rc = damaged();
  }
  // The order matters: all x values are stored before the first y value, and both calls advance
  // the same reader.
  if (rc == 0) rc = readAxis(in, flags, count, kXShort, kXSame, unitsScale, entry->x);
  if (rc == 0) rc = readAxis(in, flags, count, kYShort, kYSame, unitsScale, entry->y);
  if (rc == 0) {
    for (uint16_t k = 0; k < count; ++k) {
      entry->onCurve[k] = flags[k] & kOnCurve;
      entry->contourEnds[k] = 0;
    }
    // The ends rise strictly, so none exceeds the last one and every index is below the point
    // count.
    for (int16_t c = 0; c < contours; ++c) entry->contourEnds[ends[c]] = 1;
  }
  std::free(flags);
  std::free(ends);
  return rc;
}

}  // namespace

// The bytes 0x60 0x00 give 24576 / 16384 = 1.5, and 0xC0 0x00 gives -1.
float ttReadF2Dot14(uint8_t high, uint8_t low) { return static_cast<int16_t>(high << 8 | low) / 16384.0f; }

void ttGlyphDataFree(TTGlyphData* entry) {
  std::free(entry->x);
  std::free(entry->y);
  std::free(entry->onCurve);
  std::free(entry->contourEnds);
  std::free(entry->components);
  // Clearing the pointers makes a second call harmless, and the cleared loaded flag lets the glyph
  // be read again.
  std::memset(entry, 0, sizeof(TTGlyphData));
}

const TTGlyphData* ttGlyphRead(TTTables* tt, int32_t glyph) {
  const int32_t index = cacheIndex(tt, glyph);
  const TTTableEntry* glyf = ttFindTable(tt, "glyf");
  if (index < 0 || !glyf) return nullptr;
  // The cache is made when the first glyph is needed. It must start zeroed, because loaded has to
  // read 0 and ttGlyphDataFree may meet arrays that were not yet allocated.
  if (!tt->glyphCache) {
    tt->glyphCache = static_cast<TTGlyphData*>(ttCalloc(static_cast<std::size_t>(tt->glyphCacheCount), sizeof(TTGlyphData), "glyphdata"));
    if (!tt->glyphCache) return nullptr;
  }
  TTGlyphData* entry = &tt->glyphCache[index];
  if (entry->loaded) return entry;
  TTBytes in = ttTableOnlyReader(tt, glyf);
  int failed = 0;
  int16_t contours = 0;
  // glyphOffsets count from the start of the program, as the reader's positions do, so the glyf
  // offset must not be added again.
  int rc = ttSeek(&in, tt->glyphOffsets[index]);
  if (rc == 0) {
    contours = readS16(&in, &failed);
    entry->xMin = static_cast<float>(readS16(&in, &failed) / tt->unitsScale);
    // Skips the other three box values, yMin, xMax and yMax.
    if (failed || ttSkip(&in, 6) != 0) rc = damaged();
  }
  // A negative contour count marks a compound glyph. With 0 contours neither reader runs and the
  // entry is kept with no points.
  if (rc == 0 && contours < 0) rc = readComponents(&in, entry, tt->unitsScale);
  else if (rc == 0 && contours > 0) rc = readSimple(&in, entry, contours, tt->unitsScale);
  if (rc != 0) {
    ttGlyphDataFree(entry);
    return nullptr;
  }
  // Set only after a complete read, so a failed glyph is tried again at the next request.
  entry->loaded = 1;
  return entry;
}
