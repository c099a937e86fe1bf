// The post table: fixed pitch, and the glyph names of format 2.0.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"
#include "fonts/sfnt/tt_mac_names_internal.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

constexpr uint32_t kFormat1 = 0x00010000;
constexpr uint32_t kFormat2 = 0x00020000;

// Up to `wanted` Pascal strings from the reader on: their count, and their
// bytes with terminators written into `pool` (when not null); `*bytes`
// receives the bytes they take in the table.
int32_t scanNames(TTBytes in, int32_t wanted, char* pool, std::size_t* bytes) {
  int32_t count = 0;
  const uint32_t start = in.pos;
  for (uint8_t length = 0; count < wanted && ttReadU8(&in, &length) == 0 && length <= ttRemaining(&in); ++count) {
    if (pool) {
      std::memcpy(pool, in.data + in.pos, length);
      pool[length] = '\0';
      pool += length + 1;
    }
    in.pos += length;
  }
  if (bytes) *bytes = in.pos - start;
  return count;
}

}  // namespace

int fpTTGetFormat2GlyphNames(TTTables* tt, TTBytes* in) {
  uint16_t ignored = 0;
  if (ttReadU16(in, &ignored) != 0) return trvSetError(kErrParsing, "Cannot parse font file");
  const int32_t glyphs = tt->glyphCount;
  if (ttRemaining(in) / 2 < static_cast<uint32_t>(glyphs)) return trvSetError(kErrParsing, "Cannot parse font file");
  const uint32_t indexStart = in->pos;
  // Only the names up to the highest index a glyph uses are kept: a table
  // of many empty names must not cost a pointer for each of them.
  uint16_t highest = 0;
  for (int32_t glyph = 0; glyph < glyphs; ++glyph) highest = std::max(highest, ttReadU16Value(in));
  const int32_t wanted = highest >= kTTMacGlyphCount ? highest - kTTMacGlyphCount + 1 : 0;
  std::size_t nameBytes = 0;
  const int32_t nameCount = scanNames(*in, wanted, nullptr, &nameBytes);
  const std::size_t pointers = sizeof(char*) * (static_cast<std::size_t>(glyphs) + 1 + nameCount);
  const std::size_t poolSize = nameBytes + static_cast<std::size_t>(nameCount);
  auto* block = static_cast<char*>(ttCalloc(1, pointers + poolSize, "fpTTGetFormat2GlyphNames glyphNames"));
  if (!block) return kErrOutOfMemory;
  auto** names = reinterpret_cast<const char**>(block);
  const char** fresh = names + glyphs + 1;
  char* pool = block + pointers;
  scanNames(*in, nameCount, pool, nullptr);
  for (int32_t k = 0; k < nameCount; ++k, pool += std::strlen(pool) + 1) fresh[k] = pool;
  in->pos = indexStart;
  for (int32_t glyph = 0; glyph < glyphs; ++glyph) {
    uint16_t index = ttReadU16Value(in);
    if (index < kTTMacGlyphCount) {
      names[glyph] = ttMacGlyphName(index);
    } else if (index - kTTMacGlyphCount < nameCount) {
      names[glyph] = fresh[index - kTTMacGlyphCount];
    } else {
      std::free(block);
      return trvSetError(kErrOutOfRange, "invalid post table index");
    }
  }
  names[glyphs] = nullptr;
  tt->glyphNames = names;
  return 0;
}

int fpGetPostTable(TTTables* tt, const TTTableEntry* table, int* fixedPitch) {
  TTBytes in = ttTableOnlyReader(tt, table);
  int failed = 0;
  uint32_t format = ttReadU32(&in, &failed);
  if (failed || ttSkip(&in, 8) != 0) return kErrParsing;  // italicAngle, underline position and thickness
  *fixedPitch = ttReadU32(&in, &failed) != 0;
  if (failed || ttSkip(&in, 16) != 0) return kErrParsing;  // memory use fields
  if (format == kFormat1) tt->standardOrder = 1;
  if (format == kFormat2) return fpTTGetFormat2GlyphNames(tt, &in);
  return 0;
}
