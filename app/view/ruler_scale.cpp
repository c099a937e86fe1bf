/*
 * Converts between twips, pixels and points, and lists the scale's marks. Both pixel conversions
 * share one scaled integer for the zoom, and their divisions cut toward zero, so a round trip can
 * lose a fraction.
 */
#include "view/ruler_scale.h"

#include "shell/app_tables.h"

namespace {

// 1440 twips to the inch times 10000, matching the scaled pixels per inch: at zoom 1, 1440 *
// 720000 / 14400000 = 72 pixels.
constexpr int64_t kTwipsScale = 14400000;

int64_t pixelsPerInchTimes10000(float zoom) { return static_cast<int64_t>(zoom * 72.0f * 10000.0f + 0.5f); }

}  // namespace

const RulerMeasure& rulerMeasure(int unit) {
  return unit >= 0 && unit < kRulerUnitCount ? kRulerMeasures[unit] : kRulerMeasures[0];
}

int64_t twipsToPixels(int64_t twips, float zoom) { return twips * pixelsPerInchTimes10000(zoom) / kTwipsScale; }

int64_t pixelsToTwips(int64_t pixels, float zoom) {
  const int64_t ppi = pixelsPerInchTimes10000(zoom);
  return ppi > 0 ? pixels * kTwipsScale / ppi : 0;
}

std::vector<RulerTick> rulerTicks(const RulerMeasure& unit, int64_t width) {
  std::vector<RulerTick> ticks;
  if (unit.smallDivision <= 0 || unit.twipsPerUnit <= 0) return ticks;
  // Starts one step in, so the zero point gets no mark.
  for (int64_t at = unit.smallDivision; at < width; at += unit.smallDivision) {
    if (at % unit.largeDivision == 0) {
      ticks.push_back({at, 0, static_cast<int>(at / unit.twipsPerUnit)});
    } else {
      ticks.push_back({at, at % unit.mediumDivision == 0 ? 5 : 2, -1});
    }
  }
  return ticks;
}

RulerIndents rulerIndentsFromParagraph(const ParagraphIndents& indents) {
  // Start 36 with a first line of -18 gives a position of 360 and a text indent of 360.
  return {static_cast<int32_t>((indents.start + indents.firstLine) * 20), static_cast<int32_t>(indents.end * 20),
          static_cast<int32_t>(indents.firstLine * -20)};
}

ParagraphIndents paragraphFromRulerIndents(const RulerIndents& ruler) {
  // Undoes the conversion above: (360 + 360) * 0.05 = 36, and 360 * -0.05 = -18.
  return {static_cast<float>(ruler.firstLine + ruler.textIndent) * 0.05f, static_cast<float>(ruler.right) * 0.05f,
          static_cast<float>(ruler.textIndent) * -0.05f};
}
