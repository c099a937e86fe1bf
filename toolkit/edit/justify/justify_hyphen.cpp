// Breaking a word with a hyphen at the end of a line: the points the
// dictionary allows, tried from the first while the part word still fits.
#include <unicode/uchar.h>

#include "core/base/error_status.h"
#include "core/base/hyphenation.h"
#include "edit/hyphen/hyphen_dict.h"
#include "edit/justify/justify_internal.h"
#include "fonts/edit/font_edit_char.h"

namespace {

// The word as the dictionary reads it: codes below 32 (0xFFFE too) as '.'.
std::u16string jstr2istr(const JustifyState* js, const JCWord& word) {
  std::u16string text;
  for (int32_t i = word.start; i < word.start + word.length; ++i) {
    const uint16_t c = js->chars[i].code;
    text += c < 32 || c == kTLSoftSpace ? u'.' : static_cast<char16_t>(c);
  }
  return text;
}

// Words with digits or mixed case are not hyphenated.
bool hyphenatable(const std::u16string& text) {
  for (char16_t c : text)
    if (u_isdigit(c)) return false;
  if (text.size() < 2) return false;
  const bool lowerSecond = u_islower(text[1]) != 0;
  for (size_t i = lowerSecond ? 2 : 0; i < text.size(); ++i)
    if (u_isalpha(text[i]) && (lowerSecond ? u_isupper(text[i]) : u_islower(text[i]))) return false;
  return true;
}

bool jwordHyphenPoints(const JustifyState* js, const JCWord& word, int32_t* values) {
  const std::u16string text = jstr2istr(js, word);
  if (!hyphenatable(text)) return false;
  return hyphenateWord(fpCurrentHyphenationDict(), text.c_str(), values) != 0;
}

// jwordHyphenPoints, asked once per word of the paragraph.
const int32_t* wordHyphenPoints(JustifyState* js, const JCWord& word) {
  auto [it, fresh] = js->hyphenPoints.try_emplace(word.start);
  if (fresh) {
    int32_t values[kHyphenMaxLetters];
    if (jwordHyphenPoints(js, word, values)) it->second.assign(values, values + kHyphenMaxLetters);
  }
  return it->second.empty() ? nullptr : it->second.data();
}

bool fontShowsHyphen(FPFont* font) {
  int direct = 0;
  const bool shows = fpFontEditAddChar(font, 0xAD, 0, &direct) == 0 || fpFontEditAddChar(font, '-', 0, &direct) == 0;
  trvClearError();
  return shows;
}

bool hyphenGlyphAvailable(JustifyState* js, const JCWord& fragment) {
  const JC& last = js->chars[fragment.start + fragment.length - 1];
  FPFont* font = last.node ? fpVisText(last.node)->font : nullptr;
  for (const auto& known : js->hyphenFonts)
    if (known.first == font) return known.second;
  bool shows = fontShowsHyphen(font);
  if (!shows) shows = js->glyphCallback && js->glyphCallback(font, 1, js->userData) != 0;
  js->hyphenFonts.emplace_back(font, shows);
  return shows;
}

// The letters and digits the word starts with.
int32_t leadingLetters(const JustifyState* js, const JCWord& word) {
  int32_t n = 0;
  while (n < word.length && js->chars[word.start + n].code != kTLSoftSpace && u_isalnum(js->chars[word.start + n].code)) ++n;
  return n;
}

}  // namespace

bool applyHyphen(JustifyState* js, size_t line, int32_t i, const JCWord& word) {
  const JCWord fragment = {word.start, i + 1, 1};
  addJCWordToLine(js, line, fragment, jwordMetrics(js, fragment));
  js->lines[line].hyphenated = 1;
  return setJLine(js, &js->lines[line]);
}

namespace {

// The part word before break `i` and its hyphen set on the line: false
// when its baseline would fall below the galley's bottom or the line
// cannot be set with it.
bool hyphenFragmentFits(JustifyState* js, size_t line, int32_t i, const JCWord& word) {
  const JCWord fragment = {word.start, i + 1, 1};
  return fitsVertically(js, line, jwordMetrics(js, fragment).size) && applyHyphen(js, line, i, word);
}

}  // namespace

float tryHyphenate(JustifyState* js, int32_t position, const JCWord& word, const JWordMetrics& m) {
  if (word.length < js->minHyphenWordLength || word.length >= kHyphenMaxLetters || js->hyphenBudget == 0)
    return kJustifyUnset;
  const int32_t* values = wordHyphenPoints(js, word);
  if (!values) return kJustifyUnset;
  const size_t index = js->lines.size() - 1;
  const JLine saved = js->lines[index];
  const int32_t letters = leadingLetters(js, word);
  float best = kJustifyUnset;
  for (int32_t i = 1; i <= letters - 3; ++i) {
    if (!hyphenBreakAllowed(values, i, letters)) continue;
    js->lines.resize(index + 1);
    js->lines[index] = saved;
    if (!hyphenFragmentFits(js, index, i, word)) break;
    if (!hyphenGlyphAvailable(js, {word.start, i + 1, 1}) || worseThanBest(js)) continue;
    --js->hyphenBudget;
    newJLineAfter(js, index, m.size);
    const float result = justifySearch(js, position + i + 1);
    ++js->hyphenBudget;
    if (best - result > 0.1f) best = result;
  }
  return best;
}
