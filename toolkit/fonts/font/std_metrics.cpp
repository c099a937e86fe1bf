#include "fonts/font/std_metrics.h"

#include <cstring>

const StdFontMetrics* fpStdMetricsFind(const char* name) {
  if (!name) return nullptr;
  for (int i = 0; i < kStdFontMetricsCount; ++i)
    if (std::strcmp(kStdFontMetrics[i].name, name) == 0) return &kStdFontMetrics[i];
  return nullptr;
}
