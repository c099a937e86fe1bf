// The hmtx table: advance widths and side bearings in 1000 units per em.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/base/error_status.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

// `perEm` is 1000 / unitsPerEm, kept in double so that whole widths stay whole.
int readPair(TTBytes* in, double perEm, TTMetric* metric) {
  uint16_t advance = 0, bearing = 0;
  if (ttReadU16(in, &advance) != 0 || ttReadU16(in, &bearing) != 0)
    return trvSetError(kErrParsing, "Cannot parse font file");
  metric->advance = static_cast<float>(advance * perEm);
  metric->sideBearing = static_cast<float>(static_cast<int16_t>(bearing) * perEm);
  return 0;
}

// The left side bearings of every glyph: those of the long metrics, then
// the array that follows them for the rest. Glyphs past the table's end
// keep a side bearing of 0.
void readSideBearings(const TTTables* tt, const TTTableEntry* table, int32_t longMetrics, double perEm,
                      TTMetric* metrics) {
  TTBytes in = ttTableOnlyReader(tt, table);
  for (int32_t glyph = 0; glyph < tt->glyphCount; ++glyph) {
    const int64_t inTable =
        glyph < longMetrics ? int64_t{glyph} * 4 + 2 : int64_t{longMetrics} * 4 + (glyph - longMetrics) * 2;
    const int64_t at = int64_t{table->offset} + inTable;
    uint16_t bearing = 0;
    if (at > UINT32_MAX || ttSeek(&in, static_cast<uint32_t>(at)) != 0 || ttReadU16(&in, &bearing) != 0) break;
    metrics[glyph].sideBearing = static_cast<float>(static_cast<int16_t>(bearing) * perEm);
  }
}

}  // namespace

int ttReadHmtx(TTTables* tt, const TTTableEntry* table, int32_t longMetrics, int fixedPitch) {
  auto* metrics = static_cast<TTMetric*>(ttCalloc(static_cast<std::size_t>(tt->glyphCount), sizeof(TTMetric), "long Metric"));
  if (!metrics) return kErrOutOfMemory;
  int32_t read = fixedPitch ? 1 : std::min(longMetrics, tt->glyphCount);
  if (table) {
    TTBytes in = ttTableReader(tt, table);
    const double perEm = 1000.0 / std::lround(tt->unitsScale * 1000.0);
    for (int32_t glyph = 0; glyph < read; ++glyph) {
      if (int rc = readPair(&in, perEm, &metrics[glyph])) {
        std::free(metrics);
        return rc;
      }
    }
    // Glyphs past the long metrics share the last advance (the monospaced
    // tail of a font).
    float advance = fixedPitch ? metrics[0].advance : std::trunc(metrics[read - 1].advance);
    for (int32_t glyph = read; glyph < tt->glyphCount; ++glyph) metrics[glyph].advance = advance;
    readSideBearings(tt, table, std::max(longMetrics, 1), perEm, metrics);
  }
  tt->metrics = metrics;
  return 0;
}
