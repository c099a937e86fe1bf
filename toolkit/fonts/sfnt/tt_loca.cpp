// The loca and glyf tables: where each glyph's data lies.
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

// Raw loca offsets (in bytes within glyf) for `count` entries.
int readOffsets(TTBytes* in, int longFormat, int32_t* offsets, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    if (longFormat) {
      int failed = 0;
      uint32_t value = ttReadU32(in, &failed);
      if (failed) return kErrParsing;
      // glyf lies inside the program, which is below 2^31 bytes.
      if (value > 0x7FFFFFFFu) return trvSetError(kErrParsing, "Glyph location outside the font");
      offsets[k] = static_cast<int32_t>(value);
    } else {
      uint16_t value = 0;
      if (ttReadU16(in, &value) != 0) return trvSetError(kErrParsing, "Cannot parse font file");
      // Short entries hold half the offset: a stored 150 means byte 300.
      offsets[k] = value * 2;
    }
  }
  return 0;
}

}  // namespace

// Copies one entry more than there are glyphs, since loca closes with the end of the last glyph.
// The caller owns the copy.
int32_t* fpCopyLocaTable(const int32_t* locations, int32_t glyphCount) {
  std::size_t bytes = sizeof(int32_t) * (static_cast<std::size_t>(glyphCount) + 1);
  auto* copy = static_cast<int32_t*>(trvMalloc(bytes, "fpCopyLocaTable"));
  if (copy) std::memcpy(copy, locations, bytes);
  return copy;
}

int ttReadLoca(TTTables* tt, const TTTableEntry* table, int32_t* nonEmpty) {
  const uint32_t entrySize = tt->locationFormat == 0 ? 2 : 4;
  // Without maxp the table's length gives the count: 20 bytes of short entries are 10 locations,
  // so 9 glyphs.
  if (tt->glyphCount == 0) tt->glyphCount = static_cast<int32_t>(table->length / entrySize) - 1;
  // A table too short for every glyph locates only the glyphs it covers.
  int32_t entries = static_cast<int32_t>(table->length / entrySize);
  // One glyph already needs two entries, its start and its end. This also stops the -1 that an
  // empty table gives in the count above.
  if (entries < 2) return trvSetError(kErrParsing, "Font has no glyph locations");
  if (entries - 1 < tt->glyphCount) tt->glyphCount = entries - 1;
  int32_t count = tt->glyphCount + 1;
  auto* locations = static_cast<int32_t*>(trvMalloc(sizeof(int32_t) * count, "loca table"));
  if (!locations) return kErrOutOfMemory;
  TTBytes in = ttTableOnlyReader(tt, table);
  if (int rc = readOffsets(&in, tt->locationFormat, locations, count)) {
    std::free(locations);
    return rc;
  }
  *nonEmpty = 1;
  // A glyph that starts where the next one starts is empty and gets -1. Offsets 0, 100, 100, 250
  // become 0, -1, 100, 250 with nonEmpty 3, one more than the glyphs with data. previous keeps the
  // offset as read, since its entry may have been overwritten.
  int32_t previous = locations[0];
  for (int32_t k = 1; k < count; ++k) {
    int32_t current = locations[k];
    if (current == previous)
      locations[k - 1] = -1;
    else
      ++*nonEmpty;
    previous = current;
  }
  // The copy is taken now because ttReadGlyf replaces the byte offsets in locations by cache
  // indexes. It already carries the -1 marks.
  tt->fileLocations = fpCopyLocaTable(locations, tt->glyphCount);
  if (!tt->fileLocations) {
    std::free(locations);
    return kErrOutOfMemory;
  }
  tt->locations = locations;
  return 0;
}

// Numbers the glyphs with data from 1 and stores where each starts in the program. For the
// locations 0, -1, 100, 250 of three glyphs, glyph 2 gets index 1, so glyphOffsetCount is 2 and
// glyphCacheCount 3.
int ttReadGlyf(TTTables* tt, const TTTableEntry* table, int32_t nonEmpty) {
  auto* offsets = static_cast<uint32_t*>(
      ttCalloc(static_cast<std::size_t>(nonEmpty) + 1, sizeof(uint32_t), "GlyphData glyphsParsed two"));
  if (!offsets) return kErrOutOfMemory;
  int32_t* locations = tt->locations;
  // Every glyph's data starts inside glyf; glyf itself lies inside the program.
  auto place = [&](int32_t location, uint32_t* out) {
    if (static_cast<uint32_t>(location) > table->length) return false;
    *out = table->offset + static_cast<uint32_t>(location);
    return true;
  };
  // Entry 0 is kept for glyph 0 even when it is empty; its location is not changed, so cacheIndex
  // can still see the -1.
  bool inside = place(locations[0] == -1 ? 0 : locations[0], &offsets[0]);
  int32_t k = 0;
  for (int32_t glyph = 1; inside && glyph < tt->glyphCount; ++glyph) {
    if (locations[glyph] == -1) continue;
    // The array has nonEmpty + 1 entries, so the index may reach nonEmpty but not pass it.
    if (k + 1 > nonEmpty) break;
    inside = place(locations[glyph], &offsets[++k]);
    locations[glyph] = k;
  }
  if (!inside) {
    std::free(offsets);
    return trvSetError(kErrParsing, "Glyph location outside the font");
  }
  // The table block takes the array only once every location has passed; before that a failure
  // frees it here.
  tt->glyphOffsets = offsets;
  tt->glyphOffsetCount = k + 1;
  tt->glyphCacheCount = 2 + k;
  return 0;
}
