#pragma once
// The built-in metrics of standard fonts: per-character widths in glyph space
// units of 1/1000 with their glyph names. The records of the Symbol and
// ZapfDingbats fonts double as those fonts' encodings.
#include <cstdint>

// One character of a font: its code (-1 when the font does not encode it),
// its width and its index in the glyph-name list (0 when made from a Widths
// array).
struct FPWidthEntry {
  int32_t code;
  float width;
  int32_t glyph;
};

// A standard font's metrics. `count` is that of its code range (LastChar -
// FirstChar + 1), as a Widths array would hold; the entries, one per glyph
// (the encoded ones and the unencoded Latin ones), end at the one whose code
// is 0, which every walk stops at.
struct StdFontMetrics {
  const char* name;
  int32_t firstChar;
  int32_t lastChar;
  int32_t count;
  const FPWidthEntry* entries;
};

// The records in search order, generated into std_metrics_data.cpp.
extern const StdFontMetrics kStdFontMetrics[];
extern const int kStdFontMetricsCount;

// The record named `name` (exact, case-sensitive, in search order), constant
// data; null when no record has that name or `name` is null.
const StdFontMetrics* fpStdMetricsFind(const char* name);

// Among built-in entries (up to their closing entry), the width of glyph
// `glyph` (an index of the glyph-name list; none when negative), else of the
// entry encoding `code`; 0 when neither is there.
float fpStdMetricsWidth(const FPWidthEntry* entries, int glyph, int code);
