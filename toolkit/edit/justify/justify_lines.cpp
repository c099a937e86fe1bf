// The lines of a configuration: their measure, their words and baselines.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/base/trace.h"
#include "edit/justify/justify_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/paragraphs.h"

namespace {

float galleyWidth(const JustifyState* js, const TextGalley* galley) {
  const JGalleyBoxes boxes = galleyBoxes(js, galley);
  if (!boxes.hasUpright) return js->firstLine->box.right - js->firstLine->box.left;
  return boxes.upright.right - boxes.upright.left;
}

// The next galley of the story after `galley` whose height holds `size`.
TextGalley* nextGalleyWithRoom(const JustifyState* js, const TextGalley* galley, float size) {
  TLine* line = galley ? galleyBoxes(js, galley).lastLine : nullptr;
  for (line = line ? line->next : nullptr; line; line = galleyBoxes(js, line->galley).lastLine->next) {
    if (!line->galley) return nullptr;
    const JGalleyBoxes boxes = galleyBoxes(js, line->galley);
    if (boxes.hasUpright && boxes.upright.top - boxes.upright.bottom >= size) return line->galley;
  }
  return nullptr;
}

// Line `index` set from the top of `galley` for words of `size`.
void hangFromTop(JustifyState* js, size_t index, TextGalley* galley, float size) {
  JLine& line = js->lines[index];
  FPRect box = galleyBoxes(js, galley).upright;
  line.galley = galley;
  line.galleyTop = 1;
  line.tline = nullptr;
  line.baseline = box.top - size;
  line.measure = lineMeasure(js, galley, index == 0 && js->startsParagraph);
}

// A paragraph's first line that stands below the line before it in its
// galley (or heads the galley) stays where it is: an edit moves only the
// lines it must. A line made just now shares its neighbour's baseline and
// is placed by the leading.
bool keepsItsPlace(const TLine* tline) {
  const TLine* prev = tline->prev;
  if (!prev || prev->galley != tline->galley) return true;
  return prev->baseline - tline->baseline > 0.01f;
}

// Where a line laid out at `baseline` stands: where the paragraph's line
// of its place stood, when that is within a pixel of it in the same galley
// and the paragraph's leading is still one its lines showed. Pages set
// on a pixel grid space their lines a pixel apart here and there, which
// the one leading of the paragraph evens out: the lines an edit leaves in
// their places keep them, and so does the text after them.
float placeKept(const JustifyState* js, size_t index, float baseline) {
  constexpr float kPixel = 0.8f;  // a pixel at 96 per inch, and a little
  if (!js->leadingShown || index >= js->placesBefore.size()) return baseline;
  const JPlace& place = js->placesBefore[index];
  const bool same = place.galley == js->lines[index].galley && std::fabs(place.baseline - baseline) <= kPixel;
  return same ? place.baseline : baseline;
}

}  // namespace

// The line before it (or the paragraph's start) less the leading; the
// first line of a galley keeps its own, or hangs from the galley's top.
float nextBaseline(const JustifyState* js, size_t index, float size) {
  const JLine& line = js->lines[index];
  const float tallest = std::fmax(line.maxFontSize, size);
  if (line.galleyTop) {
    const JGalleyBoxes boxes = galleyBoxes(js, line.galley);
    if (boxes.hasUpright) return boxes.upright.top - tallest;
  }
  if (index == 0 && line.tline && keepsItsPlace(line.tline))
    return line.tline->baseline - std::fmax(0.0f, leadingFor(js, tallest) - leadingFor(js, line.tline->size));
  const float previous = index == 0 ? js->sentinelBaseline : js->lines[index - 1].baseline;
  return placeKept(js, index, previous - leadingFor(js, tallest));
}

JGalleyBoxes galleyBoxes(const JustifyState* js, const TextGalley* galley) {
  for (const JGalleyBoxes& known : js->galleys)
    if (known.galley == galley) return known;
  JGalleyBoxes boxes{};
  boxes.galley = galley;
  boxes.hasUpright = fpGalleyGetUprightBox(galley, &boxes.upright);
  boxes.hasRoom = fpGalleyGetRoomBox(galley, &boxes.room);
  boxes.lastLine = galley ? fpGalleyLastLine(galley) : nullptr;
  js->galleys.push_back(boxes);
  return js->galleys.back();
}

bool fitsVertically(const JustifyState* js, size_t index, float size) {
  const JGalleyBoxes boxes = galleyBoxes(js, js->lines[index].galley);
  if (!boxes.hasRoom) return true;
  return nextBaseline(js, index, size) >= boxes.room.bottom;
}

bool relocateToNextGalley(JustifyState* js, size_t index, float size) {
  TextGalley* next = nextGalleyWithRoom(js, js->lines[index].galley, size);
  if (!next) return false;
  hangFromTop(js, index, next, size);
  trvTrace("Relocating jline to next galley '%s'", std::to_string(reinterpret_cast<std::uintptr_t>(next)).c_str());
  return true;
}

float leadingFor(const JustifyState* js, float size) {
  if (js->leading == 0) return 1.2f * size;
  return fpTLLeadingFor(size, js->leadingMode, js->leading);
}

float lineMeasure(const JustifyState* js, const TextGalley* galley, bool isFirst) {
  const TLine* own = js->firstLine;
  if (own->ownLimits && galley == own->galley) return own->rightLimit - own->leftLimit;
  const float width = galleyWidth(js, galley);
  float measure = width - js->startIndent - js->endIndent;
  if (measure <= 0) measure = width;
  if (isFirst && js->textIndent < measure) measure -= js->textIndent;
  return measure;
}

JLine createJLine(const JustifyState* js, TLine* tline, bool isFirst) {
  JLine line{};
  line.galley = tline ? tline->galley : js->firstLine->galley;
  line.measure = lineMeasure(js, line.galley, isFirst);
  line.wordSqueeze = line.charSqueeze = 1.0f;
  line.baseline = tline ? tline->baseline : 0;
  line.indent = isFirst ? js->startIndent + js->textIndent : js->startIndent;
  line.tline = tline;
  return line;
}

void addJCWordToLine(JustifyState* js, size_t index, const JCWord& word, const JWordMetrics& m) {
  JLine& line = js->lines[index];
  line.words.push_back(word);
  addWordSums(&line.sums, m, line.words.size() > 1);
  const float width = js->minCharSqueeze > 1 ? m.width * js->minCharSqueeze : m.width;
  const float trailing = js->minWordSqueeze > 1 ? m.trailing * js->minWordSqueeze : m.trailing;
  line.used += width + trailing;
  line.tightest += m.width * std::fmin(js->minCharSqueeze, 1.0f) + m.trailing * std::fmin(js->minWordSqueeze, 1.0f);
  line.baseline = nextBaseline(js, index, m.size);
  line.maxFontSize = std::fmax(line.maxFontSize, m.size);
}

// Below the line when its galley has room there; else from the top of the
// next galley of the story that holds `size`; with none, below the line
// past the galley's foot (the text overflows).
void newJLineAfter(JustifyState* js, size_t index, float size) {
  const float baseline = js->lines[index].baseline - leadingFor(js, std::fmax(js->lines[index].maxFontSize, size));
  JLine next = createJLine(js, nullptr, false);
  next.galley = js->lines[index].galley;
  next.measure = lineMeasure(js, next.galley, false);
  next.baseline = baseline;
  js->lines.resize(index + 1);
  next.before = prefixAfter(js, js->lines[index]);
  js->lines.push_back(std::move(next));
  const JGalleyBoxes boxes = galleyBoxes(js, js->lines[index].galley);
  if (!boxes.hasRoom || baseline >= boxes.room.bottom) return;
  if (TextGalley* galley = nextGalleyWithRoom(js, js->lines[index].galley, size))
    hangFromTop(js, index + 1, galley, size);
}
