// The head, maxp and hhea tables.
#include "core/base/error_status.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

int16_t toSigned(uint16_t value) { return static_cast<int16_t>(value); }

}  // namespace

// Returns the location format as stored, or -1 on failure. The caller takes any negative result as
// failure, while locationFormat keeps just 0 for short and 1 for long offsets.
int ttReadHead(TTTables* tt, const TTTableEntry* table) {
  TTBytes in = ttTableReader(tt, table);
  // One test covers everything below, which consumes 52 bytes, so the single reads and skips need
  // no checks of their own.
  if (ttRemaining(&in) < 54) {
    trvSetError(kErrParsing, "Cannot parse font file");
    return -1;
  }
  tt->version = ttReadFixed(&in);
  tt->revision = ttReadFixed(&in);
  ttSkip(&in, 10);  // checkSumAdjustment, magicNumber, flags
  uint16_t unitsPerEm = ttReadU16Value(&in);
  // Every metric is divided by the scale: a font without one is refused.
  if (unitsPerEm == 0) {
    trvSetError(kErrParsing, "Font has no units per em");
    return -1;
  }
  // With 2048 units per em the scale is 2.048; dividing a font value by it gives thousandths of an
  // em.
  tt->unitsScale = unitsPerEm * 0.001f;
  ttSkip(&in, 16);  // created, modified
  tt->xMin = toSigned(ttReadU16Value(&in));
  tt->yMin = toSigned(ttReadU16Value(&in));
  tt->xMax = toSigned(ttReadU16Value(&in));
  tt->yMax = toSigned(ttReadU16Value(&in));
  ttSkip(&in, 6);  // macStyle, lowestRecPPEM, fontDirectionHint
  int16_t format = toSigned(ttReadU16Value(&in));
  tt->locationFormat = format == 0 ? 0 : 1;
  return format;
}

// A result of 0 means failure, whether the table is cut short or names no glyphs, and an error is
// set in both cases.
int32_t ttReadMaxp(TTTables* tt, const TTTableEntry* table) {
  TTBytes in = ttTableReader(tt, table);
  uint16_t numGlyphs = 0;
  if (ttSkip(&in, 4) != 0 || ttReadU16(&in, &numGlyphs) != 0) {
    trvSetError(kErrParsing, "Cannot parse font file");
    return 0;
  }
  if (numGlyphs == 0) trvSetError(kErrParsing, "Font has no glyphs");
  return numGlyphs;
}

int32_t ttReadHhea(const TTTables* tt, const TTTableEntry* table) {
  TTBytes in = ttTableReader(tt, table);
  uint16_t longMetrics = 0;
  // The number of long metrics is the last field of the table, at byte 34; the fields before it
  // are not used here.
  if (ttSkip(&in, 34) != 0 || ttReadU16(&in, &longMetrics) != 0) {
    trvSetError(kErrParsing, "Cannot parse font file");
    return 0;
  }
  if (longMetrics == 0) trvSetError(kErrParsing, "Font has no horizontal metrics");
  return longMetrics;
}
