// The depth-first search over line endings: at each line end the next word
// is squeezed in, hyphenated or put on the next line; the best complete
// configuration is kept, and the search stops once nothing better has been
// found for the time limit.
#include <algorithm>
#include <chrono>

#include "core/base/work_counter.h"
#include "core/base/engine_settings.h"
#include "core/base/trace.h"
#include "edit/justify/justify_internal.h"
#include "edit/layout/tline.h"

namespace {

FPJustifyClock gClock = nullptr;

// The search steps a paragraph may take, per line of its best configuration.
// The paragraphs of the layout tests find their best within eight a line;
// a long one may go on finding better ones for hundreds a line, and a
// Replace All lays it out again at every match.
constexpr int64_t kJustifyStepsPerLine = 16;

struct LineSpan {
  int32_t start, end;
};

LineSpan spanOf(const JLine& line) {
  if (line.words.empty()) return {-1, -1};
  const JCWord& last = line.words.back();
  return {line.words.front().start, last.start + last.length};
}

// A line that repeats the best configuration's line at its place but costs more.
bool bestPrefixOk(const JustifyState* js) {
  const size_t n = std::min(js->lines.size() - 1, js->bestConfig.size());
  for (size_t i = 0; i < n; ++i) {
    const LineSpan span = spanOf(js->lines[i]);
    const BestConfigLine& best = js->bestConfig[i];
    if (span.start == best.start && span.end == best.end && js->lines[i].hyphenated == best.hyphenated &&
        cumulativeBadness(js, i) - best.badness > 0.1f)
      return false;
  }
  return true;
}

void saveBestConfig(JustifyState* js, float badness) {
  js->bestConfig.clear();
  for (size_t i = 0; i < js->lines.size(); ++i) {
    const LineSpan span = spanOf(js->lines[i]);
    js->bestConfig.push_back({span.start, span.end, js->lines[i].hyphenated, cumulativeBadness(js, i)});
  }
  js->best = js->lines;
  js->bestBadness = badness;
  js->bestConfigDate = justifyNow();
}

// The configuration's last line back as it was, the lines after it dropped.
void restoreLast(JustifyState* js, size_t index, const JLine& saved) {
  js->lines.resize(index + 1);
  js->lines[index] = saved;
}

float trySqueezeIn(JustifyState* js, int32_t position, const JCWord& word, const JWordMetrics& m) {
  const size_t index = js->lines.size() - 1;
  if (position + word.length >= js->charCount || !js->lastFitsVertically) return kJustifyUnset;
  addJCWordToLine(js, index, word, m);
  if (!setJLine(js, &js->lines[index]) || worseThanBest(js)) return kJustifyUnset;
  newJLineAfter(js, index, m.size);
  return justifySearch(js, position + word.length);
}

float tryBreakBefore(JustifyState* js, int32_t position, const JWordMetrics& m) {
  const size_t index = js->lines.size() - 1;
  if (js->lines[index].words.empty()) return kJustifyUnset;
  setJLine(js, &js->lines[index]);
  if (worseThanBest(js)) return kJustifyUnset;
  newJLineAfter(js, index, m.size);
  return justifySearch(js, position);
}

// The alternative to keep: a later one only when better by more than 0.1,
// so that ties go to squeezing in, then hyphenating, then breaking before.
// The best configuration itself was saved when the search found it.
int pickAlternative(const float* results) {
  int chosen = 0;
  for (int i = 1; i < 3; ++i)
    if (results[chosen] - results[i] > 0.1f) chosen = i;
  return chosen;
}

float justifyFinishLine(JustifyState* js, int32_t position, const JCWord& word, const JWordMetrics& m) {
  if (!js->best.empty() && js->bestBadness / static_cast<float>(js->bestConfig.size()) < 1.15f) return kJustifyUnset;
  const size_t index = js->lines.size() - 1;
  const JLine saved = js->lines[index];
  float results[3];
  results[0] = trySqueezeIn(js, position, word, m);
  restoreLast(js, index, saved);
  results[1] = tryHyphenate(js, position, word, m);
  restoreLast(js, index, saved);
  results[2] = tryBreakBefore(js, position, m);
  restoreLast(js, index, saved);
  const float best = results[pickAlternative(results)];
  return best < kJustifyUnset - 0.1f ? best : kJustifyUnset;
}

// A word fits on the line with room for it, on an empty line, and on a
// line standing alone when single-line paragraphs are not wrapped (the
// text then runs past its width).
bool fits(JustifyState* js, const JLine& line, const JWordMetrics& m) {
  if (line.measure - line.used - m.width > -0.1f || line.used == 0) return true;
  if (!line.tline || !line.tline->standAlone || fpGetWordWrapSingleLineParas()) return false;
  js->overflowed = 1;
  return true;
}

// Whether an arrival at this line start was already reached for no more.
bool reachedBefore(JustifyState* js, int32_t position) {
  const size_t n = js->lines.size();
  const JLinePrefix& before = js->lines.back().before;
  const auto hyphens = static_cast<uint64_t>(before.hyphenated), empty = static_cast<uint64_t>(before.emptyRun);
  const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(position)) | (static_cast<uint64_t>(n & 0xFFFF) << 32) |
                       ((hyphens & 0xFF) << 48) | ((empty & 0xFF) << 56);
  const float cost = configBadness(js, n - 1);
  auto [it, fresh] = js->reached.try_emplace(key, cost);
  if (fresh) return false;
  if (cost >= it->second) return true;
  it->second = cost;
  return false;
}

// The search steps a paragraph may take once a configuration is found: the
// clock alone would let a slow machine (or one whose improvements keep
// coming) search on and on. Before that the search takes one step a line:
// its first descent squeezes in, hyphenates or breaks, and nothing it
// meets on the way turns it back.
int64_t stepBudget(const JustifyState* js) {
  return kJustifyStepsPerLine * static_cast<int64_t>(js->bestConfig.size());
}

}  // namespace

void fpTLSetJustifyClock(FPJustifyClock clock) { gClock = clock; }

double justifyNow() {
  if (gClock) return gClock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool worseThanBest(const JustifyState* js) {
  return !js->best.empty() && configBadness(js, js->lines.size()) - js->bestBadness > 0.1f;
}

float justifySearch(JustifyState* js, int32_t position) {
  ++js->steps;
  if (!js->best.empty()) {
    const double now = justifyNow();
    if (js->steps > stepBudget(js)) {
      trvTrace("Step budget spent - aborting justify");
      js->timeLimited = 1;
      return kJustifyUnset;
    }
    if (now - js->bestConfigDate > kJustifyTimeLimit) {
      trvTrace("Process time exceeded - aborting justify");
      trvTrace("t=%ld, js->bestConfigDate=%ld, tidd=%ld", static_cast<long>(now), static_cast<long>(js->bestConfigDate),
               static_cast<long>(now - js->bestConfigDate));
      js->timeLimited = 1;
      return kJustifyUnset;
    }
    if (configBadness(js, js->lines.size()) > js->bestBadness || !bestPrefixOk(js)) return kJustifyUnset;
  }
  if (js->lines.back().words.empty() && reachedBefore(js, position)) return kJustifyUnset;
  for (;;) {
    const size_t index = js->lines.size() - 1;
    JCWord word;
    bool forced = false;
    if (!nextJWord(js, position, &word, &forced)) break;
    const JWordMetrics m = nextJWordMetrics(js, word);
    trvWorkAdd(1);
    const bool vertical = fitsVertically(js, index, m.size);
    if (!fits(js, js->lines[index], m)) {
      js->lastFitsVertically = vertical;
      return justifyFinishLine(js, position, word, m);
    }
    if (!vertical) {
      if (!js->lines[index].words.empty() && !js->textOverflows) {
        js->lastFitsVertically = 0;
        return justifyFinishLine(js, position, word, m);
      }
      if (js->lines[index].words.empty() && relocateToNextGalley(js, index, m.size)) continue;
      if (js->lines[index].words.empty()) js->textOverflows = 1;
    }
    addJCWordToLine(js, index, word, m);
    position += word.length;
    if (forced) newJLineAfter(js, index, m.size);
  }
  const float result = configBadness(js, js->lines.size());
  if (js->bestBadness - result > 0.1f) saveBestConfig(js, result);
  return result;
}
