/*
 * Turns a text size into a band number by cutting the ranges above and below the body size into
 * equal steps. Sizes within half a unit of the body size get the normal band.
 */
#include "export/style/font_band.h"

#include <algorithm>
#include <cmath>

#include "analysis/layout/layout_doc.h"
#include "export/style/trv_style.h"

namespace {

constexpr float kSameSize = 0.5f;

}  // namespace

int fontBandForSize(const TRVDoc* doc, const TRVStyle* style, float size) {
  // A style without bands counts as a scale of one.
  return fontBandInScale(doc, style->bands ? style->bands->count : 1, style->bands ? style->bands->normal : 1, size);
}

int fontBandInScale(const TRVDoc* doc, int count, int normal, float size) {
  const float body = doc->bodySize, largest = doc->largestHeadingSize, smallest = doc->smallestSize;
  const float s = std::min(size, largest);
  int band = normal;
  if (s > body + kSameSize) {
    const float step = normal == 0 ? largest - body : (largest - body) / static_cast<float>(normal);
    // With body 10, largest 22 and normal band 4 the step is 3, so size 16 gives 4 - 2 = band 2.
    // Size 22 gives 0, which the clamp raises to 1.
    if (step != 0) band = normal - static_cast<int>(std::trunc((s - body) / step));
  } else if (s < body - kSameSize) {
    const float step = (body - smallest) / static_cast<float>(count - normal + 1);
    // With smallest 4, body 10, 6 bands and normal 4 the step is 2, so size 7 gives 6 - 1 = band
    // 5.
    band = step == 0 ? count : count - static_cast<int>(std::trunc((s - smallest) / step));
  }
  return std::clamp(band, 1, std::max(count, 1));
}
