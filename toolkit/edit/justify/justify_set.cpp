// Setting a line (the extra width of its characters and spaces and its two
// squeeze factors) and the badness of a configuration.
#include <algorithm>
#include <cmath>

#include "edit/justify/justify_internal.h"

namespace {

JLineSums measuredSums(const JustifyState* js, const JLine& line) {
  JLineSums s{};
  for (size_t w = 0; w < line.words.size(); ++w) addWordSums(&s, jwordMetrics(js, line.words[w]), w > 0);
  return s;
}

// W less what the line's last character takes from character spacing: it
// is set without.
float lastCharBare(const JustifyState* js, const JLine& line, float width) {
  const JCWord& last = line.words.back();
  // Trailing space-like characters are skipped to reach the last visible one. An added hyphen
  // stands last itself, so the character before it keeps its spacing and the width is returned
  // whole.
  for (int32_t i = last.start + last.length - 1; !last.hyphen && i >= last.start; --i)
    if (!js->chars[i].spaceLike) return width - (js->chars[i].width - js->chars[i].bareWidth);
  return width;
}

// Spaces of the last word are passed over, as addWordSums leaves them out of the sums; codes below
// 32 go to neither kind of visit.
template <typename Visit>
void forEachChar(const JustifyState* js, const JLine& line, bool spaces, Visit visit) {
  for (size_t w = 0; w < line.words.size(); ++w) {
    const JCWord& word = line.words[w];
    for (int32_t i = word.start; i < word.start + word.length; ++i) {
      const JC& c = js->chars[i];
      const bool space = c.code == 32 || c.code == kTLSoftSpace;
      if (spaces ? space && w + 1 < line.words.size() : c.code > 32 && c.code != kTLSoftSpace) visit(c.width);
    }
  }
}

float clampSpaceExtra(const JustifyState* js, const JLine& line, float x) {
  // Each space is tested against the x that the ones before it left. With maxWordSqueeze 1.5 and x
  // = 3, a space 4 wide cuts x to 2, and one 2 wide then cuts it to 1.
  forEachChar(js, line, true, [&](float b) {
    if (x + b < js->minWordSqueeze * b)
      x = (js->minWordSqueeze - 1) * b;
    else if (x + b > js->maxWordSqueeze * b)
      x = (js->maxWordSqueeze - 1) * b;
  });
  return x;
}

float clampCharExtra(const JustifyState* js, const JLine& line, float c) {
  forEachChar(js, line, false, [&](float b) {
    if (js->minCharSqueeze * b - (c + b) > 0.03f)
      c = (js->minCharSqueeze - 1) * b;
    else if (c + b > js->maxCharSqueeze * b)
      c = (js->maxCharSqueeze - 1) * b;
  });
  return c;
}

// Spaces take the slack first, within their limits; letters take what is left, and the spaces then
// get what limited letters could not. With measure 100, width 80, trailing 10 in 2 equal spaces,
// 21 characters and maxWordSqueeze 1.5, x falls from 5 to 2.5, c is (20 - 15) / 20 = 0.25 if the
// letters' limits allow it, widthSet is 85 and wordSqueeze 1.5.
bool setFull(const JustifyState* js, JLine* line, const JLineSums& s) {
  const float slack = line->measure - s.width;
  float spaceTotal = 0;
  if (s.spaces > 0) {
    const float x = clampSpaceExtra(js, *line, (slack - s.trailing) / static_cast<float>(s.spaces));
    spaceTotal = s.trailing + x * static_cast<float>(s.spaces);
  }
  float c = s.count > 1 ? (slack - spaceTotal) / static_cast<float>(s.count - 1) : 0;
  // Without spaces nothing else can take the slack, so c stays unlimited and jlineBadness charges
  // for a charSqueeze past the maximum.
  if (s.spaces > 0) c = clampCharExtra(js, *line, c);
  const float widthSet = s.width + static_cast<float>(s.count > 1 ? s.count - 1 : 0) * c;
  line->charExtra = c;
  line->charSqueeze = widthSet / s.width;
  if (s.spaces > 0) {
    line->spaceExtra = (line->measure - widthSet - s.trailing) / static_cast<float>(s.spaces);
    line->wordSqueeze = s.trailing > 0 ? (line->measure - widthSet) / s.trailing : 1.0f;
    spaceTotal = s.trailing + static_cast<float>(s.spaces) * line->spaceExtra;
    if (js->minWordSqueeze - line->wordSqueeze > 0.001f) return false;
  }
  return std::fabs(widthSet + spaceTotal - line->measure) < 0.1f;
}

bool setJLineWith(const JustifyState* js, JLine* line, JLineSums s) {
  s.width = lastCharBare(js, *line, s.width);
  if (s.width <= 0) return false;
  line->charExtra = line->spaceExtra = 0;
  line->charSqueeze = line->wordSqueeze = 1.0f;
  // setFull replaces these starting values, so they outlast the call just on a plain line.
  if (js->minCharSqueeze > 1 && s.count > 1) {
    line->charExtra = (js->minCharSqueeze - 1) * s.width / static_cast<float>(s.count - 1);
    line->charSqueeze = js->minCharSqueeze;
  }
  if (js->minWordSqueeze > 1 && s.spaces > 0) {
    line->spaceExtra = (js->minWordSqueeze - 1) * s.trailing / static_cast<float>(s.spaces);
    line->wordSqueeze = js->minWordSqueeze;
  }
  const bool plain = js->align != 'F' || (s.spaces == 0 && s.count <= 1);
  if (plain) {
    line->charSqueeze = line->wordSqueeze = 1.0f;
    return s.trailing + s.width - line->measure < 0.1f;
  }
  return setFull(js, line, s);
}

}  // namespace

// A word's trailing blanks wait in lastTrailing and lastSpaces until another word follows, so
// those at the line's end stay out of the sums. Two words with trailing 3 each give 3, not 6.
void addWordSums(JLineSums* s, const JWordMetrics& m, bool follows) {
  if (follows) {
    s->trailing += s->lastTrailing;
    s->spaces += s->lastSpaces;
  }
  s->width += m.width;
  s->count += m.count;
  s->lastTrailing = m.trailing;
  s->lastSpaces = m.spaceCount;
}

bool setJLine(const JustifyState* js, JLine* line) {
  return !line->words.empty() && setJLineWith(js, line, line->sums);
}

bool setJLineMeasured(const JustifyState* js, JLine* line) {
  return !line->words.empty() && setJLineWith(js, line, measuredSums(js, *line));
}

float jlineBadness(const JustifyState* js, const JLine& line) {
  float score = 0;
  if (line.wordSqueeze > js->maxWordSqueeze)
    score += 2 * (line.wordSqueeze - js->maxWordSqueeze);
  else if (js->minWordSqueeze < 1 && line.wordSqueeze != 1.0f)
    score += 2 * std::fabs(1 - line.wordSqueeze);
  // Going past the maximum costs more than 1 at once: 1.32 against 1.1 gives a ratio of 1.2 and a
  // charge of 1.44.
  if (line.charSqueeze > js->maxCharSqueeze)
    score += (line.charSqueeze / js->maxCharSqueeze) * (line.charSqueeze / js->maxCharSqueeze);
  else if (js->minCharSqueeze < 1)
    score += std::fabs(1 - line.charSqueeze);
  if (line.tightest - line.measure > 0.1f) score += 5;
  return score;
}

JLinePrefix prefixAfter(const JustifyState* js, const JLine& line) {
  JLinePrefix p = line.before;
  float score = jlineBadness(js, line);
  if (line.hyphenated) {
    ++p.hyphenated;
    score += js->hyphenPenalty;
  }
  if (line.words.empty()) {
    // Empty lines are charged once a line with words follows: two of them add 6 to that line's
    // score, while those at the end add nothing here.
    p.pendingEmpty += 3;
    ++p.emptyRun;
  } else {
    score += p.pendingEmpty + 1;
    p.pendingEmpty = 0;
    p.emptyRun = 0;
  }
  p.total += score;
  return p;
}

float configBadness(const JustifyState* js, size_t count) {
  count = std::min(count, js->lines.size());
  if (count == 0) return 0;
  const JLinePrefix p = prefixAfter(js, js->lines[count - 1]);
  // prefixAfter does not reset hyphenated, so the limit is on the whole count, not on consecutive
  // lines.
  return p.hyphenated > js->maxHyphenLines ? kJustifyUnset : p.total;
}

float cumulativeBadness(const JustifyState* js, size_t index) {
  // The next line's prefix already holds the total through this line.
  if (index + 1 < js->lines.size()) return js->lines[index + 1].before.total;
  return prefixAfter(js, js->lines[index]).total;
}
