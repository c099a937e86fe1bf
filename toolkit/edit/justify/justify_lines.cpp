// The lines of a configuration: their measure, their words and baselines.
#include <cmath>

#include "edit/justify/justify_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/paragraphs.h"

namespace {

float galleyWidth(const JustifyState* js) {
  FPRect box;
  if (!fpGalleyGetUprightBox(js->firstLine->galley, &box)) return js->firstLine->box.right - js->firstLine->box.left;
  return box.right - box.left;
}

// The baseline of line `index` for words of `size`: the line before it
// (or the paragraph's start) less the leading; the first line of a galley
// keeps its own.
float nextBaseline(const JustifyState* js, size_t index, float size) {
  const JLine& line = js->lines[index];
  if (index == 0 && line.tline && line.tline->galley && line.tline->galley->firstLine == line.tline)
    return line.tline->baseline;
  const float previous = index == 0 ? js->sentinelBaseline : js->lines[index - 1].baseline;
  return previous - leadingFor(js, std::fmax(line.maxFontSize, size));
}

}  // namespace

float leadingFor(const JustifyState* js, float size) {
  if (js->leading == 0) return 1.2f * size;
  return fpTLLeadingFor(size, js->leadingMode, js->leading);
}

float lineMeasure(const JustifyState* js, bool isFirst) {
  const TLine* own = js->firstLine;
  if (own->ownLimits) return own->rightLimit - own->leftLimit;
  const float width = galleyWidth(js);
  float measure = width - js->startIndent - js->endIndent;
  if (measure <= 0) measure = width;
  if (isFirst && js->textIndent < measure) measure -= js->textIndent;
  return measure;
}

JLine createJLine(const JustifyState* js, TLine* tline, bool isFirst) {
  JLine line{};
  line.measure = lineMeasure(js, isFirst);
  line.wordSqueeze = line.charSqueeze = 1.0f;
  line.baseline = tline ? tline->baseline : 0;
  line.indent = isFirst ? js->startIndent + js->textIndent : js->startIndent;
  line.tline = tline;
  return line;
}

void addJCWordToLine(JustifyState* js, size_t index, const JCWord& word, const JWordMetrics& m) {
  JLine& line = js->lines[index];
  line.words.push_back(word);
  const float width = js->minCharSqueeze > 1 ? m.width * js->minCharSqueeze : m.width;
  const float trailing = js->minWordSqueeze > 1 ? m.trailing * js->minWordSqueeze : m.trailing;
  line.used += width + trailing;
  line.tightest += m.width * std::fmin(js->minCharSqueeze, 1.0f) + m.trailing * std::fmin(js->minWordSqueeze, 1.0f);
  line.baseline = nextBaseline(js, index, m.size);
  line.maxFontSize = std::fmax(line.maxFontSize, m.size);
}

void newJLineAfter(JustifyState* js, size_t index, float size) {
  const float baseline = js->lines[index].baseline - leadingFor(js, std::fmax(js->lines[index].maxFontSize, size));
  JLine next = createJLine(js, nullptr, false);
  next.baseline = baseline;
  js->lines.resize(index + 1);
  js->lines.push_back(std::move(next));
}
