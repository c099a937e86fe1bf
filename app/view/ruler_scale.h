#pragma once
// The ruler's arithmetic without a window: its unit for the preference,
// twips (twentieths of a point) to pixels and back at a zoom, the tick
// marks of the scale, and the indent record exchanged with the text being
// edited.
#include <cstdint>
#include <vector>

struct RulerMeasure;

// The unit entry of ruler-unit index `unit` (0 inches, 1 centimetres,
// 2 points, 3 picas); any index outside the table (-1 for an unknown
// preference among them) falls back to inches.
const RulerMeasure& rulerMeasure(int unit);

// n twips in pixels at `zoom` (pixels per inch = zoom x 72), by integer
// multiply-divide: n x (ppi x 10000) / 14400000.
int64_t twipsToPixels(int64_t twips, float zoom);
// The inverse: pixels x 14400000 / (ppi x 10000); 0 at a zoom of 0.
int64_t pixelsToTwips(int64_t pixels, float zoom);

// One mark of the scale: its place in twips from the left margin, its
// height (2 small, 5 medium, 0 for a labelled large step) and its label.
struct RulerTick {
  int64_t twips;
  int height;
  int label;  // the number shown at a large step, else -1
};
// The marks from 0 up to `width` twips (the right margin's place left out).
std::vector<RulerTick> rulerTicks(const RulerMeasure& unit, int64_t width);

// The indents of the edited paragraph, in points, and the ruler's record of
// them in twips: first-line position = (start + text indent) x 20, right
// indent = end x 20, text indent field = text indent x -20.
struct ParagraphIndents {
  float start;
  float end;
  float firstLine;  // the paragraph's "TextIndent"
};
struct RulerIndents {
  int32_t firstLine;
  int32_t right;
  int32_t textIndent;
};
RulerIndents rulerIndentsFromParagraph(const ParagraphIndents& indents);
ParagraphIndents paragraphFromRulerIndents(const RulerIndents& ruler);
