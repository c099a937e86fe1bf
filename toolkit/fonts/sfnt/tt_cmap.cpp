// The cmap table: one character map subtable is chosen and read.
#include <algorithm>
#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

constexpr const char* kCannotParse = "Cannot parse font file";
// Codes are 16-bit: a map that covers more (overlapping segments) is cut here.
constexpr int32_t kMaxCoveredCodes = 65536;

int cannotParse() { return trvSetError(kErrParsing, "%s", kCannotParse); }

// The subtable to read: the first (3,1); else the last platform-0; else the
// last (3,0); else the first (1,0); else the last.
int chooseSubtable(const TTTables* tt) {
  int chosen = -1;
  for (int k = 0; k < tt->subtableCount; ++k) {
    int platform = tt->subtableIds[k][0], encoding = tt->subtableIds[k][1];
    if (platform == 3 && encoding == 1) return k;
    bool chosenUnicode = chosen >= 0 && tt->subtableIds[chosen][0] == 0;
    if (platform == 0)
      chosen = k;
    else if (platform == 3 && encoding == 0 && !chosenUnicode)
      chosen = k;
    else if (platform == 1 && encoding == 0 && chosen < 0)
      chosen = k;
  }
  return chosen >= 0 ? chosen : tt->subtableCount - 1;
}

uint16_t* newCodeTable(int32_t size) {
  return static_cast<uint16_t*>(ttCalloc(static_cast<std::size_t>(size), sizeof(uint16_t), "glyph codes table"));
}

int readFormat0(TTTables* tt, TTBytes* in) {
  // The format word is already read, so the skip passes the length and the language. The 256 glyph
  // bytes are then taken straight from the data, without the checks of the read functions, so
  // their presence is tested here.
  if (ttSkip(in, 4) != 0 || ttRemaining(in) < 256) return cannotParse();
  int32_t size = tt->glyphCount > 256 ? tt->glyphCount : 256;
  uint16_t* table = newCodeTable(size);
  if (!table) return kErrOutOfMemory;
  for (int code = 0; code < 256; ++code) table[code] = in->data[in->pos + code];
  tt->codeTable = table;
  tt->codeTableSize = size;
  return 0;
}

int readFormat6(TTTables* tt, TTBytes* in) {
  uint16_t firstCode = 0, entryCount = 0;
  if (ttSkip(in, 4) != 0 || ttReadU16(in, &firstCode) != 0 || ttReadU16(in, &entryCount) != 0) return cannotParse();
  // One past the map's last code: first code 32 with 224 entries gives 256. A font of 100 glyphs
  // with this as its only map then gets size 257, and the raised glyphCount stays in `tt`.
  int32_t last = (firstCode + entryCount) % 65536;
  int32_t size = tt->glyphCount;
  // A font whose only map runs past its glyph count is taken to have a
  // glyph for every code of the map.
  if (tt->subtableCount == 1 && last > tt->glyphCount) size = tt->glyphCount = last + 1;
  uint16_t* table = newCodeTable(size);
  if (!table) return kErrOutOfMemory;
  // Codes from `size` up are left out: first code 32 and size 100 store codes 32 to 99 at most.
  for (int32_t k = 0, code = firstCode; k < entryCount && code < size; ++k, ++code) {
    if (ttReadU16(in, &table[code]) != 0) {
      std::free(table);
      return cannotParse();
    }
  }
  tt->codeTable = table;
  tt->codeTableSize = size;
  return 0;
}

template <typename T>
T* readArray(TTBytes* in, int32_t count, const char* tag) {
  // Halving the bytes left, instead of doubling the count, cannot overflow. The test also keeps
  // the 0 that ttReadU16Value gives at the end from passing as data. Null is returned for too few
  // bytes and for a failed allocation alike.
  if (ttRemaining(in) / 2 < static_cast<uint32_t>(count)) {
    cannotParse();
    return nullptr;
  }
  auto* values = static_cast<T*>(ttCalloc(static_cast<std::size_t>(count), sizeof(T), tag));
  for (int32_t k = 0; values && k < count; ++k) values[k] = static_cast<T>(ttReadU16Value(in));
  return values;
}

void freeSegments(TTTables* tt) {
  std::free(tt->endCodes);
  std::free(tt->endCodeReach);
  std::free(tt->startCodes);
  std::free(tt->deltas);
  std::free(tt->rangeOffsets);
  std::free(tt->coveredCodes);
  // Null pointers and zero counts let this run again on the same tables: readFormat4 calls it
  // before reading and after a failure.
  tt->endCodes = tt->endCodeReach = tt->startCodes = tt->rangeOffsets = nullptr;
  tt->deltas = nullptr;
  tt->coveredCodes = nullptr;
  tt->segmentCount = tt->segmentsRead = tt->rangeOffsetCount = tt->coveredCodeCount = 0;
}

int listCoveredCodes(TTTables* tt) {
  // Both ends count, so 65 to 90 gives 26 codes; a segment that ends before it starts gives none.
  // A code in two overlapping segments is counted and listed twice.
  int64_t total = 0;
  for (int32_t k = 0; k < tt->segmentCount; ++k)
    if (tt->endCodes[k] >= tt->startCodes[k]) total += tt->endCodes[k] - tt->startCodes[k] + 1;
  if (total > kMaxCoveredCodes) total = kMaxCoveredCodes;
  auto* codes = static_cast<uint32_t*>(ttCalloc(static_cast<std::size_t>(total) + 1, sizeof(uint32_t),
                                                "load Alternate Format4 table"));
  if (!codes) return kErrOutOfMemory;
  int32_t count = 0;
  // `code` is wider than the 16-bit end codes, so the loop can end when a segment reaches 65535; a
  // 16-bit counter would wrap to 0.
  for (int32_t k = 0; k < tt->segmentCount; ++k)
    for (uint32_t code = tt->startCodes[k]; code <= tt->endCodes[k] && count < total; ++code) codes[count++] = code;
  tt->coveredCodes = codes;
  tt->coveredCodeCount = count;
  return 0;
}

int readFormat4(TTTables* tt, TTBytes* in) {
  // The format word has been read already, and the subtable's length counts from that word.
  const uint32_t start = in->pos - 2;
  uint16_t length = 0, segCountX2 = 0;
  if (ttReadU16(in, &length) != 0 || ttSkip(in, 2) != 0 || ttReadU16(in, &segCountX2) != 0 || ttSkip(in, 6) != 0)
    return cannotParse();
  const int32_t segments = segCountX2 / 2;
  // The four arrays of the segments must fit in the subtable's length, and
  // the subtable in the program.
  const int32_t rest = (length - 16) / 2 - 3 * segments;
  // The 16 bytes are the fixed fields and the two-byte pad after the end codes. Length 40 with 2
  // segments gives rest = 12 - 6 = 6: two range offsets and the four glyph indices behind them.
  if (length < 16 || rest < segments || length > in->size - start)
    return trvSetError(kErrParsing, "Bad format 4 character map");
  freeSegments(tt);
  // The reads follow the subtable's layout, each made only when the one before succeeded, so a
  // null rangeOffsets stands for a failure at any step. That array takes `rest` entries because
  // range offsets point into the glyph indices stored right behind them.
  tt->endCodes = readArray<uint16_t>(in, segments, "cmap endCount");
  if (tt->endCodes) tt->endCodeReach = static_cast<uint16_t*>(ttCalloc(segments, sizeof(uint16_t), "cmap endCount"));
  if (tt->endCodeReach && ttSkip(in, 2) == 0) {
    tt->startCodes = readArray<uint16_t>(in, segments, "cmap startCount");
    if (tt->startCodes) tt->deltas = readArray<int16_t>(in, segments, "cmap idDelta");
    if (tt->deltas) tt->rangeOffsets = readArray<uint16_t>(in, rest, "cmap rangeOffset");
  }
  if (!tt->rangeOffsets) {
    int rc = trvGetError();
    freeSegments(tt);
    return rc;
  }
  // A running maximum: end codes 90, 80, 122 give 90, 90, 122, so the reach never falls even where
  // the font's end codes are out of order.
  for (int32_t k = 0; k < segments; ++k)
    tt->endCodeReach[k] = k == 0 ? tt->endCodes[0] : std::max(tt->endCodeReach[k - 1], tt->endCodes[k]);
  tt->segmentsRead = segments;
  tt->rangeOffsetCount = rest;
  tt->segmentCount = segments;
  // A last segment starting at 0xFFFF is the format's end mark. segmentsRead still counts it,
  // while segmentCount and the covered codes leave it out.
  if (segments > 0 && tt->startCodes[segments - 1] == 0xFFFF) --tt->segmentCount;
  return listCoveredCodes(tt);
}

int readSubtableIds(TTTables* tt, TTBytes* in, uint32_t* offsets) {
  uint16_t numTables = 0;
  if (ttSkip(in, 2) != 0 || ttReadU16(in, &numTables) != 0) return cannotParse();
  tt->subtableCount = numTables < kTTMaxSubtables ? numTables : kTTMaxSubtables;
  for (int k = 0; k < tt->subtableCount; ++k) {
    int failed = 0;
    // At the end of the data these two give 0 without an error, but the offset read after them
    // then fails too and ends the loop.
    tt->subtableIds[k][0] = static_cast<uint8_t>(ttReadU16Value(in));
    tt->subtableIds[k][1] = static_cast<uint8_t>(ttReadU16Value(in));
    offsets[k] = ttReadU32(in, &failed);
    if (failed) return kErrParsing;
  }
  return 0;
}

}  // namespace

int ttReadCmap(TTTables* tt, const TTTableEntry* table) {
  TTBytes in = ttTableReader(tt, table);
  uint32_t offsets[kTTMaxSubtables] = {};
  if (int rc = readSubtableIds(tt, &in, offsets)) return rc;
  if (tt->subtableCount == 0) return 0;
  int chosen = chooseSubtable(tt);
  tt->platform = tt->subtableIds[chosen][0];
  tt->encoding = tt->subtableIds[chosen][1];
  uint16_t format = 0;
  // Subtable offsets count from the start of the cmap table. For a table that begins inside the
  // data, the first test keeps the sum passed to ttSeek from wrapping around 32 bits.
  if (offsets[chosen] > tt->dataSize - table->offset || ttSeek(&in, table->offset + offsets[chosen]) != 0 ||
      ttReadU16(&in, &format) != 0)
    return cannotParse();
  tt->cmapFormat = static_cast<int16_t>(format);
  switch (format) {
    case 0:
      return readFormat0(tt, &in);
    case 4:
      return readFormat4(tt, &in);
    case 6:
      return readFormat6(tt, &in);
    default:
      return 0;  // format 2 and the rest: no table; lookups use other ways
  }
}
