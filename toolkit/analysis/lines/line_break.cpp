// Whether a word that did not join the current line continues its
// paragraph on a new line or starts a new paragraph, and why.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "analysis/galleys/galley_info.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/reading_angle.h"
#include "analysis/words/word_list.h"
#include "analysis/zones/page_zone.h"
#include "core/geometry/rect.h"
#include "core/ravlin/ravlin.h"
#include "core/text/char_class.h"
#include "fonts/font/font.h"

namespace {

// Lines closer than this (in line heights, beyond the spacing ratio) stay
// in one paragraph.
constexpr float kSpacingSlack = 0.3f;
// How far the word's size may differ from the line's last plain word. The test is strict, so 10
// beside 11.5 stays in the paragraph and 10 beside 12 does not.
constexpr float kSizeJump = 1.5f;
// How far left of the chain's level box a word must start before textBreak asks whether a sentence
// has just ended.
constexpr float kSentenceIndent = 44;

// The chain as the tests see it. `shape` is filled only once `first` is known to be set, because
// an empty chain has no shape to ask for.
struct Chain {
  const LayoutLine* first;
  ChainShape shape;
};

// Words with a mark are passed over from the end, so a trailing raised or lowered word does not
// lend its size to the comparison. When each word is marked the first one serves; an empty line
// gives null, which the caller has to check.
WordRec* lastPlainWord(const LayoutLine* line) {
  for (int i = line->wordCount - 1; i >= 0; --i)
    if (line->words[i]->mark == 0) return line->words[i];
  return line->wordCount ? line->words[0] : nullptr;
}

// The spacing test: the word lies further below the line than its
// paragraph's spacing allows, or above it.
bool spacedApart(const LayoutLine* line, const FPRect& l, const FPRect& w, float ratio, float size) {
  // Keeps the division defined and its sign right; the distance then counts in plain units.
  if (size <= 0) size = 1;
  // Downward lines follow one another along x, so the distance is taken between left edges. The
  // second half catches a word that lies wholly on the other side of the line.
  if (line->flags & kLineDownwards) return (w.left - l.left) / size - ratio > kSpacingSlack || w.right < l.left;
  if (line->flags & kLineUpwards) return (l.left - w.left) / size - ratio > kSpacingSlack || w.left > l.right;
  // With size 10, ratio 1.2 and a line bottom at 700, a word at 684 gives 1.6 - 1.2 = 0.4 and
  // breaks, while one at 686 gives 0.2 and stays. A word whose bottom is above the line's top
  // breaks as well.
  return (l.bottom - w.bottom) / size - ratio > kSpacingSlack || w.bottom > l.top;
}

bool wordIsBold(const WordRec* word) { return fpFontIsBold(fpFontGetDescriptorFlags(word->font), word->fontName); }

// Reads the last word without checking the count, so a line whose text holds anything but spaces
// must have at least one word.
bool endsInHyphen(const LayoutLine* line) {
  const int last = lastNonSpaceIndex(line->text);
  if (last < 0) return false;
  const int c = line->text[last];
  const WordRec* word = line->words[line->wordCount - 1];
  // The hyphen the input map gives for the last word's font counts as well as the plain hyphen and
  // the soft hyphen, 0xAD.
  return c == inputMapHyphen(word->fontName) || c == '-' || c == 0xAD;
}

// The horizontal tests: indents, outdents, a word on the same baseline.
int horizontalBreak(const Chain& chain, const LayoutLine* line, const FPRect& l, const WordRec* word, const FPRect& w,
                    uint32_t* reason) {
  const float chainWidth = chain.shape.level.right - chain.shape.level.left;
  // The threshold grows with the chain: at a width of 480 the word must start more than 8 to the
  // right. A lower-case word is taken as running text, and a line that opens with a list marker
  // may have its continuation indented, so neither breaks here.
  if (w.left > l.left + chainWidth / 60 && !isLowerChar(word->text[0]) && !textMarkerKind(line->text, line->words[0])) {
    *reason = textMarkerKind(word->text, word) ? kLineListItem : kLineIndent;
    return 1;
  }
  // The word ends more than four line widths to the left of the line's start, too far away to be
  // its continuation.
  if (l.left - w.right > 4 * (l.right - l.left)) {
    *reason = kLineIndent;
    return 1;
  }
  // Equal bottoms mean that the word stands beside the line, not under it. It has already failed
  // to join the line, so it cannot be the next line of the same paragraph either.
  if (std::fabs(w.bottom - l.bottom) <= 0.1f) {
    *reason = kLineParaBreak;
    return 1;
  }
  // In a hanging indent the later lines stand to the right of the first, so a word that returns to
  // the left opens the next entry.
  if (chain.shape.hangingIndent && w.left < l.left - 5) {
    *reason = kLineIndent;
    return 1;
  }
  return 0;
}

// The tests of the word's own text, fonts and sizes.
int textBreak(const Chain& chain, const LayoutLine* line, const WordRec* word, const FPRect& w, uint32_t* reason) {
  const char16_t* text = word->text;
  // The second unit is read only when the first is a space, so an empty text is not read past its
  // terminator.
  if (text[0] == u' ' && text[1] == u' ') return *reason = kLineIndent, 1;
  if (text[0] == 0xB6) return *reason = kLineSpacingBreak, 1;
  const WordRec* plain = lastPlainWord(line);
  // Returns a break with no reason bits; `*reason` is still the 0 that lineBreakDecision put
  // there. The other bare returns of 1 below do the same.
  if (plain && std::fabs(plain->size - word->size) > kSizeJump) return 1;
  // Runs only when the limit is set. A missing font name is compared as an empty string, because
  // strcmp cannot take null.
  if (trvGetLimit(kLimitParaFontDiff) && std::strcmp(word->fontName ? word->fontName : "", line->currentFont) != 0)
    return 1;
  // After a hyphen the word may be the second half of something split: "12." below a line ending
  // in "10-" is not taken as a list item.
  if (textMarkerKind(text, word) && !endsInHyphen(line)) return *reason = kLineListItem, 1;
  // The one reason that comes with a 0: the paragraph goes on, but the caller can see that a rule
  // held the break back. The tests above have already had their chance to break.
  if (isRuleText(line->text)) return *reason = kLineHeldBreak, 0;
  // Catches words that the indent test let through, such as lower-case ones, when they start
  // beyond the chain's right edge.
  if (chain.shape.level.right < w.left) return 1;
  // An outdent alone is weak evidence, so it counts only in a chain of three or more lines, after
  // a sentence end and before a capital.
  if (chain.shape.level.left - w.left > kSentenceIndent && chain.shape.lines > 2 &&
      lineEndsSentence(line->text) && startsCapital(text))
    return 1;
  if (line->charCount == 1 && line->text[0] == u' ' && wordHasPlainSpace(line->words[0]))
    return *reason = kLineSpacingBreak, 1;
  return 0;
}

}  // namespace

// listMarkerKind overwrites the first character, hence the copy. Text beyond the buffer is cut,
// and a null text becomes an empty one, which has kind 0.
int textMarkerKind(const char16_t* text, const WordRec* word) {
  char16_t copy[kLineTextUnits];
  std::size_t n = 0;
  for (; text && text[n] && n + 1 < kLineTextUnits; ++n) copy[n] = text[n];
  copy[n] = 0;
  return listMarkerKind(copy, word);
}

// The first test that answers wins, so the order settles both the result and the reason reported:
// page state first, then angle and spacing, then position, then the word's own text.
int lineBreakDecision(TRVPage* page, WordRec* word, uint32_t* reason, int inTable) {
  *reason = 0;
  if (page->doc->flags & kDocShatter) return 1;
  Chain chain = {page->lineHead.next, {}};
  // Without a line there is no shape to compute and no last word to compare with, so this must
  // come before the tests that read them.
  if (!chain.first) {
    page->currentMarked = wordGetMarkedContent(word);
    return 1;
  }
  chain.shape = currentChainShape(page);
  if (!inTable && zoneForRect(page, &chain.shape.box) != zoneForRect(page, &word->box))
    return *reason = kLineZoneChange, 1;
  // Set only after the zone test, so a zone change returns with the old marked content still in
  // place.
  page->currentMarked = wordGetMarkedContent(word);
  // A word whose height lies within initialBox runs beside it and continues the paragraph,
  // whatever its indent. The first word that reaches outside clears the flag, and from then on the
  // ordinary tests apply.
  if (page->initialPresent) {
    if (word->box.top <= page->initialBox.top && word->box.bottom >= page->initialBox.bottom) return 0;
    page->initialPresent = 0;
  }
  const LayoutLine* line = page->currentLine;
  // Two angles are compared, the one stored with the word and the one from its text matrix; a
  // difference in either is enough.
  if (angleBetween(line->words[line->wordCount - 1]->angle, word->angle) > 0.1f ||
      angleBetween(static_cast<float>(wordTextAngle(line->words[line->wordCount - 1])),
                   static_cast<float>(wordTextAngle(word))) > 0.1f)
    return *reason = kLineSpacingBreak, 1;
  // Text at an angle is measured as if it ran level.
  FPRect l, w;
  lineLevelBox(line, &l);
  levelQuadBox(&word->quad, word->angle, &w);
  const float ratio = lineSpacingRatio(page->doc, line->startSize);
  if (spacedApart(line, l, w, ratio, lineDominantSize(line))) return *reason = kLineSpacingBreak, 1;
  // A chain of one bold line followed by a word that is not bold is treated as a heading followed
  // by its text.
  if (!chain.first->next && chainAllBold(chain.first) && !wordIsBold(word)) return 1;
  // On a vertical line the left edge says nothing about an indent, so these tests are skipped.
  if (!lineIsVertical(line) && horizontalBreak(chain, line, l, word, w, reason)) return 1;
  return textBreak(chain, line, word, w, reason);
}
