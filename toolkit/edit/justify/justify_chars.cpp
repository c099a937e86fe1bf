// The paragraph's characters as justification characters, and its words.
#include <cmath>

#include <unicode/ustring.h>

#include "core/base/work_counter.h"
#include "core/base/error_status.h"
#include "edit/justify/justify_internal.h"
#include "edit/layout/lines.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font.h"
#include "fonts/font/text_widths.h"

namespace {

constexpr float kDefaultBlankEm = 0.25f;

// Reads the first glyph entry alone, so a node stands for one character and must hold at least one
// entry.
int nodeCode(const VisObj* node) { return static_cast<int>(fpVisText(node)->glyphs->entries[0].code); }

JC jcFromNode(VisObj* node) {
  const VisText* text = fpVisText(node);
  const int code = nodeCode(node);
  // Control characters keep their raw code instead of going through the font. A code the font
  // cannot map (0) becomes a soft space, and so counts as a blank from here on.
  int unicode = fpTLIsControlChar(node) ? code : fpFontCodeToUnicode(text->font, code);
  if (unicode == 0 || (code & 0xFFFF) == kTLSoftSpace) unicode = kTLSoftSpace;
  // Two advances are kept, one with the source's character spacing and one with none.
  JC c = {static_cast<uint16_t>(unicode), jcAdvance(node, text->sourceCharSpacing, code), jcAdvance(node, 0, code),
          text->textHeight, node, 0};
  c.spaceLike = jcIsSpaceLike(c) ? 1 : 0;
  return c;
}

// A forced break is left out: the word runs on past it and findWordEnd reports it through
// `forced`.
bool isBreakAfter(const JC& c) { return c.code < 32 && c.code != kTLForcedBreak; }

float fontScale(const VisText* text) { return text->font ? text->font->fontMatrix.a : 0.001f; }

// Never 0, because spacing is divided by it.
float textSize(const VisText* text) { return text->fontSize == 0 ? 1 : text->fontSize; }

// Page length of an advance along the node's baseline, in text-matrix units.
float pageLength(const VisText* text, float advance) {
  // Using both matrix terms gives turned text its true length: with a = 0 and b = 12, an advance
  // of 0.5 is 6.
  return std::hypot(text->textMatrix.a * advance, text->textMatrix.b * advance);
}

}  // namespace

float softSpaceWidth(VisObj* node) {
  const VisText* text = fpVisText(node);
  const int space = text->font ? fpFontUnicodeToCode(text->font, 32) : -1;
  const float width = space >= 0 ? fpFontCharWidthOrDefault(text->font, space) : 0;
  // A font without a blank of its own gets a quarter of an em of text
  // space, whatever its glyph space (a Type 3 font's may be a hundredth).
  const float spaceWidth = pageLength(text, width > 0 ? fontScale(text) * width : kDefaultBlankEm);
  // A blank that stood for a narrower gap in the source keeps that width.
  const float source = text->sourceCharSpacing + text->sourceWordSpacing;
  if (source == 0) return spaceWidth;
  const float glyph = fontScale(text) * fpFontCharWidthOrDefault(text->font, kTLSoftSpace);
  const float gap = pageLength(text, glyph + source / textSize(text));
  // Unless the node is flagged as holding its gap, the source spacing can only narrow the blank.
  // With a matrix scale and font size of 10 and both glyphs 0.25 em, the blank is 2.5; a spacing
  // of -0.5 gives 2.0, while +1 gives 3.5, cut to 2.5 without the flag.
  return text->textFlags & kTextHoldsGap ? gap : std::fmin(gap, spaceWidth);
}

// The gap formula of softSpaceWidth solved for the spacing: width 3.5, scale 10, glyph 0.25 and
// size 10 give (0.35 - 0.25) * 10 = 1. A matrix without length gives 0 rather than a division by
// zero.
float softSpaceWordSpacing(VisObj* node, float width) {
  const VisText* text = fpVisText(node);
  const float unit = pageLength(text, 1);
  const float glyph = fontScale(text) * fpFontCharWidthOrDefault(text->font, kTLSoftSpace);
  return unit > 0 ? (width / unit - glyph) * textSize(text) : 0;
}

float jcAdvance(VisObj* node, float charSpacing, int code) {
  const VisText* text = fpVisText(node);
  // A soft space ignores `charSpacing`, as its width already accounts for the source's spacing.
  if ((code & 0xFFFF) == kTLSoftSpace) return softSpaceWidth(node);
  float spacing = charSpacing;
  const int unicode = text->font ? fpFontCodeToUnicode(text->font, code) : 0;
  // Word spacing goes by the Unicode value, not the font's code. It is the node's current value,
  // so resetSpacing has to run before the characters are measured.
  if (unicode == 32) spacing += text->wordSpacing;
  return pageLength(text, fontScale(text) * fpFontCharWidthOrDefault(text->font, code) + spacing / textSize(text));
}

bool jcIsSpaceLike(const JC& c) {
  if (c.code == 0 || c.code == 32 || c.code == kTLSoftSpace) return true;
  if (!c.node) return false;
  if (fpTLIsControlChar(c.node)) return true;
  return c.code < 32 && fpFontIsSpaceCode(fpVisText(c.node)->font, nodeCode(c.node));
}

int createJCFromTLine(JustifyState* js, TLine* first, TLine* last) {
  js->chars.clear();
  for (TLine* line = first; line; line = line->next) {
    for (int32_t i = 0; i < line->count; ++i) {
      VisObj* node = line->nodes[i];
      if (fpTLIsSoftHyphen(node)) continue;  // an earlier justification's; taken out once this one succeeds
      js->chars.push_back(jcFromNode(node));
      trvWorkAdd(1);
    }
    if (line == last) break;
  }
  js->charCount = static_cast<int32_t>(js->chars.size());
  if (js->charCount == 0) return trvSetError(kErrOutOfRange, "Nothing to justify");
  // A blank sentinel without a node, pushed after charCount is taken: chars[charCount] can be read
  // but is not part of the text.
  js->chars.push_back(JC{0, 0, 0, 0, nullptr, 1});
  return 0;
}

int createJWords(JustifyState* js) {
  // One UTF-16 unit per character, so a boundary ICU reports is also an index into `chars`.
  js->text.resize(static_cast<size_t>(js->charCount) + 1);
  for (int32_t i = 0; i < js->charCount; ++i) {
    const uint16_t c = js->chars[i].code;
    js->text[i] = c == kTLSoftSpace || c == kTLParaEnd ? u' ' : static_cast<char16_t>(c);
  }
  js->text[js->charCount] = 0;
  // Indexed by the character a word starts at, not by word number; an `end` of 0 means not looked
  // up yet.
  js->words.assign(static_cast<size_t>(js->charCount), JWordEntry{});
  UErrorCode status = U_ZERO_ERROR;
  // ICU keeps a pointer to the text instead of a copy, so js->text must not change or move until
  // the iterator is closed.
  js->breakIterator = ubrk_open(UBRK_LINE, "en_us", reinterpret_cast<const UChar*>(js->text.data()), js->charCount, &status);
  if (U_FAILURE(status)) {
    if (js->breakIterator) ubrk_close(js->breakIterator);
    js->breakIterator = nullptr;
    return trvSetError(kErrInvalidArgument, "ICU error %d", static_cast<int>(status));
  }
  return 0;
}

namespace {

// The end of the word from `position`; `*forced` for one holding a forced
// line break.
int32_t findWordEnd(const JustifyState* js, int32_t position, bool* forced) {
  const auto& c = js->chars;
  *forced = c[position].code == kTLForcedBreak;
  // A word has at least one character, so a walk from word to word always advances. A tab is a
  // word by itself: "to", tab, "be" are three.
  int32_t end = position + 1;
  if (c[position].code == '\t') return end;
  for (; end < js->charCount; ++end) {
    if (c[end].code == '\t' || c[end - 1].code == '\t') break;
    // Each soft space ends its word, so "a" with two of them gives two words, the second a lone
    // blank. Ordinary spaces stay together: "a", two spaces, "b" splits only before the "b".
    if (isBreakAfter(c[end - 1]) || c[end - 1].code == kTLSoftSpace) break;
    if (c[end].code > 32 && c[end].code != kTLSoftSpace && c[end - 1].code <= 32) break;
    if (ubrk_isBoundary(js->breakIterator, end)) break;
    if (c[end].code == kTLForcedBreak) *forced = true;
  }
  return end;
}

}  // namespace

bool nextJWord(JustifyState* js, int32_t position, JCWord* word, bool* forced) {
  if (position >= js->charCount) return false;
  JWordEntry& entry = js->words[position];
  if (entry.end == 0) {
    bool holdsBreak = false;
    entry.end = findWordEnd(js, position, &holdsBreak);
    entry.forced = holdsBreak ? 1 : 0;
  }
  *forced = entry.forced != 0;
  *word = {position, entry.end - position, 0};
  return true;
}

// Cached by start position alone, so `word` must be the whole word nextJWord returned. A shortened
// or hyphenated piece has to go to jwordMetrics directly, or its figures would be kept for the
// whole word.
const JWordMetrics& nextJWordMetrics(JustifyState* js, const JCWord& word) {
  JWordEntry& entry = js->words[word.start];
  if (!entry.measured) {
    entry.metrics = jwordMetrics(js, word);
    entry.measured = 1;
  }
  return entry.metrics;
}

float hyphenWidth(const JustifyState* js, const JCWord& word) {
  // The hyphen the line will end with: the font's own, else the width of
  // the character it replaces.
  VisObj* node = js->chars[word.start + word.length - 1].node;
  FPFont* font = node ? fpVisText(node)->font : nullptr;
  for (int unicode : {kHyphenCode, 0xAD}) {
    const int code = font ? fpFontUnicodeToCode(font, unicode) : -1;
    if (code >= 0) return jcAdvance(node, 0, code);
  }
  const int32_t replaced = word.start + word.length;
  // At the paragraph's end no character follows, so the last one lends its width.
  return replaced < js->charCount ? js->chars[replaced].width : js->chars[replaced - 1].width;
}

// Leading blanks count into the width, inner ones join it once a later character arrives, and
// trailing ones are kept apart. With blanks of 2 and letters of 5, blank-a-blank-b-blank gives
// width 14, trailing 2, count 3 and spaceCount 2.
JWordMetrics jwordMetrics(const JustifyState* js, const JCWord& word) {
  JWordMetrics m = {0, 0, 0, 0, 0};
  bool seenChar = false;
  float spaces = 0;
  for (int32_t i = word.start; i < word.start + word.length; ++i) {
    const JC& c = js->chars[i];
    if (c.spaceLike) {
      if (!seenChar) {
        m.width += c.width;
        ++m.count;
      } else {
        spaces += c.width;
        ++m.spaceCount;
      }
      continue;
    }
    seenChar = true;
    m.size = std::fmax(m.size, c.size);
    m.width += c.width + spaces;  // spaces inside a word count as its width
    spaces = 0;
    ++m.count;
  }
  // The hyphen follows any pending blanks, so they become part of the width and nothing trails.
  if (word.hyphen) {
    m.width += spaces + hyphenWidth(js, word);
    spaces = 0;
    ++m.count;
  }
  m.trailing = spaces;
  // A word of blanks alone has set no size, so it takes that of its first character.
  if (m.size == 0) m.size = js->chars[word.start].size;
  return m;
}
