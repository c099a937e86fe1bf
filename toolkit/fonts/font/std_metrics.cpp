/*
 * Finds a built-in metrics record by exact name and reads widths from its entries, by glyph first
 * and then by code, with linear walks that stop at the entry whose code is 0.
 */
#include "fonts/font/std_metrics.h"

#include <cstring>

const StdFontMetrics* fpStdMetricsFind(const char* name) {
  if (!name) return nullptr;
  for (int i = 0; i < kStdFontMetricsCount; ++i)
    if (std::strcmp(kStdFontMetrics[i].name, name) == 0) return &kStdFontMetrics[i];
  return nullptr;
}

float fpStdMetricsWidth(const FPWidthEntry* entries, int glyph, int code) {
  if (!entries) return 0;
  // Entries for unencoded glyphs have code -1, which does not end the walk, so their widths can
  // still be found by glyph index.
  for (const FPWidthEntry* entry = entries; glyph >= 0 && entry->code != 0; ++entry)
    if (entry->glyph == glyph) return entry->width;
  for (const FPWidthEntry* entry = entries; entry->code != 0; ++entry)
    if (entry->code == code) return entry->width;
  return 0;
}
