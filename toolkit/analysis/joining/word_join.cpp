// Whether a word that comes next in the word list continues the current
// line, in the line's own direction.
#include <cmath>

#include "analysis/joining/word_join.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/dividers/dividers.h"
#include "analysis/lines/lines.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/reading_angle.h"
#include "analysis/words/word_list.h"
#include "analysis/zones/page_zone.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect_overlap.h"
#include "core/ravlin/ravlin.h"
#include "core/text/char_class.h"

namespace {

// The boxes the tests compare: the line's, the word's and that of the
// line's last plain word, turned level when the line runs at an angle; and
// the line's box as it stands, which zones are found by.
struct JoinBoxes {
  FPRect line;
  FPRect word;
  FPRect last;
  FPRect uprightLine;
};

// Falls back to the first word, so the line must not be empty; wordJoinsLine sees to that.
const WordRec* lastPlain(const LayoutLine* line) {
  for (int i = line->wordCount - 1; i >= 0; --i)
    if (line->words[i]->mark == 0) return line->words[i];
  return line->words[0];
}

// The last word without a script mark of the line, else its first.
const WordRec* lastUnscripted(const LayoutLine* line) {
  // Reads the marks kept by the line, where lastPlain reads the mark of each word.
  for (int i = line->wordCount - 1; i >= 0; --i)
    if (!(line->marks[i] & (kWordSuperscript | kWordSubscript))) return line->words[i];
  return line->words[0];
}

bool superscript(const TRVPage* page, const LayoutLine* line, const FPRect& box, const WordRec* w) {
  const WordRec* base = lastUnscripted(line);
  const float ws = w->size, lc = line->currentSize;
  // A word without a size, or whose quad is not level, is no superscript.
  if (ws == 0 || std::fabs(w->quad.p[0].y - w->quad.p[3].y) > 0.0001f) return false;
  const WordBaseline wb = wordBaselineInfo(w, page), bb = wordBaselineInfo(base, page);
  const float r = wb.baseline - bb.baseline;
  // r is how far the word's baseline rises above that of the last unscripted word. At line size 10
  // it may be at most 6.9. Above 2.5 it is enough by itself; from 2.3 to 2.5 the word must also
  // have a higher top or a smaller size.
  if (r <= 0 || r > 0.69f * lc) return false;
  if (!(r > 2.5f || (r > 2.3f && wb.top > bb.top) || (r > 2.3f && lc > ws))) return false;
  // The word must reach above the middle of the base word and be clearly smaller: under 8.1 on a
  // line of size 10.
  if (wb.top <= (bb.baseline + bb.top) / 2 || ws >= 0.81f * lc) return false;
  const float gap = w->box.left - box.right;
  // The allowed gap grows with large type: under 11 for a word of size 20, but 5 for one of size
  // 8.
  return (gap < 5 || gap < 0.55f * ws) && wordTextLength(w->text) < 20;
}

bool subscript(const TRVPage* page, const LayoutLine* line, const FPRect& box, const WordRec* w) {
  const WordRec* base = lastUnscripted(line);
  const WordRec* plain = nullptr;
  for (int i = line->wordCount - 1; i >= 0 && !plain; --i)
    if (line->words[i]->mark == 0) plain = line->words[i];
  if (std::fabs(w->quad.p[0].y - w->quad.p[3].y) > 0.0001f || w->box.top >= box.top || !plain) return false;
  const WordBaseline wb = wordBaselineInfo(w, page), pb = wordBaselineInfo(plain, page);
  // The word must sit more than 0.9 lower than the last plain word yet still reach above that
  // baseline, which rules out a word lying wholly on the row below.
  if (pb.baseline <= wb.baseline + 0.9f || wb.top <= pb.baseline) return false;
  if (wb.top > wordBaselineInfo(base, page).baseline + 0.733f * (box.top - box.bottom)) return false;
  return w->size <= line->currentSize && w->box.left - box.right < 1 && wordTextLength(w->text) < 5;
}

// Rotated text set as a column of words.
int verticalJoin(LayoutLine* line, const FPRect& box, WordRec* w) {
  TRVPage* page = line->page;
  // Takes only words whose quad is turned while their reading angle is 0; words with an angle are
  // compared by their levelled boxes instead.
  if (std::fabs(fpQuadAngle(&w->quad)) <= 0.0001 || !page || w->angle != 0) return 0;
  if (line->wordCount > 1 && !lineIsVertical(line)) return 0;
  if (line->charCount < 3 && wordTextLength(w->text) == 1) return 0;
  if (zoneForRect(page, &box) != zoneForRect(page, &w->box)) return 0;
  float across = 0, lineAcross = 0;
  fpQuadLevelSize(&w->quad, nullptr, &across);
  fpQuadLevelSize(&line->quad, nullptr, &lineAcross);
  const float centre = (w->box.left + w->box.right) / 2, lineCentre = (box.left + box.right) / 2;
  // The words of a column share one size across and nearly one centre: with a size of 10 the
  // centres may lie up to 6 apart.
  if (std::fabs(across - lineAcross) > 0.0001f || std::fabs(centre - lineCentre) > 0.6f * lineAcross) return 0;
  if (wordTextLength(w->text) >= 2 && w->box.top - w->box.bottom > across) return 0;
  // The quad's direction tells which way the text runs, and the word must lie wholly beyond the
  // line's box on that side.
  const bool downwards = w->quad.p[3].y < w->quad.p[0].y;
  if (downwards ? w->box.top > box.bottom : w->box.bottom < box.top) return 0;
  line->flags |= downwards ? kLineDownwards : kLineUpwards;
  return 1;
}

// A raised number of one word before the word: its line's first word is marked.
bool raisedNumber(LayoutLine* line, const FPRect& box, const FPRect& word, const WordRec* w) {
  if (line->wordCount != 1 || !isDigitChar(line->text[0])) return false;
  // The line is the raised number here and the word the text after it. For a word of size 10 the
  // number must sit more than 2 and less than 6 higher and be smaller than 8.1, and no larger than
  // the body size.
  const float drop = box.bottom - word.bottom, ls = line->startSize, ws = w->size;
  if (drop <= 2 || drop >= 0.6f * ws || ls > line->page->doc->bodySize || ls >= 0.81f * ws) return false;
  if (word.left - box.right >= 40 || line->charCount >= 4) return false;
  line->marks[0] |= kLineWordPrefix;
  return true;
}

int sameLine(LayoutLine* line, const JoinBoxes& b, WordRec* w) {
  TRVPage* page = line->page;
  const uint32_t flags = page->doc->flags;
  const float ws = w->size, lc = line->currentSize, ls = line->startSize;
  if (std::fabs(lc - ws) > static_cast<float>(trvGetLimit(kLimitFontSizeDiff))) return 0;
  if (flags & kDocArticleSorting) {
    if (ls < 18 && b.word.left - b.line.right > 72) return 0;
    if (rectsDividedByRule(&b.uprightLine, page, &w->box)) return 0;
  }
  // Comes before the table gap test, which for a number of size 6 would refuse a gap above 4,
  // although a raised number may stand up to 40 away.
  if (raisedNumber(line, b.line, b.word, w)) return 1;
  if ((flags & kDocTabTable) && b.word.left - b.line.right > 2 * lc / 3) return 0;
  return std::fabs(b.line.bottom - b.word.bottom) <= 0.9f * ws && line->wordCount < kLineMaxWords - 1 ? 1 : 0;
}

// The order of the tests matters: capacity and position along the line, then zones and rules, then
// scripts, and only then the looser row test, which would accept many scripts without marking
// them.
int coreTest(LayoutLine* line, const JoinBoxes& b, WordRec* w) {
  TRVPage* page = line->page;
  const FPRect& l = b.line;
  const FPRect& r = b.word;
  const WordRec* last = lastPlain(line);
  if (line->charCount + wordTextLength(w->text) >= kLineTextUnits) return 0;
  if (r.left < l.left && line->charCount >= 2) return verticalJoin(line, l, w);
  // A word starting before the last plain word can only be an accent on it or the next word of a
  // vertical column.
  if (r.left < b.last.left) return wordsAccentJoin(last, w) ? 1 : verticalJoin(line, l, w);
  const float d = std::fmin(w->size, line->currentSize);
  // Refuses a word that overlaps too far. At size 12 it may start up to 8 units before the end of
  // the line or of its last plain word; only when both reach further is it turned down.
  if (r.left <= l.right && l.right > r.left + 2 * d / 3 && b.last.right > r.left + 2 * d / 3) return 0;
  if (zoneForRect(page, &b.uprightLine) != zoneForRect(page, &w->box) ||
      rectsDividedByRule(&b.uprightLine, page, &w->box))
    return 0;
  if (w->size <= line->currentSize && w->angle == 0) {
    if (superscript(page, line, l, w)) {
      // The mark makes lastPlain skip this word, so later words are compared with full-size text.
      w->mark = kWordSuperscript;
      fontStatMarkSuperscript(page->doc, w->fontName, w->size);
      return 1;
    }
    if (subscript(page, line, l, w)) {
      w->mark = kWordSubscript;
      return 1;
    }
  }
  const float h = l.top - l.bottom;
  const bool inside = r.top <= l.top && r.bottom >= l.bottom;
  // A word that hangs more than a line height below the line, or ends before the line does, can
  // only join as an accent.
  if (!inside && (h < l.bottom - r.bottom || r.right < l.right))
    return wordsAccentJoin(line->words[line->wordCount - 1], w);
  // A word more than twice as tall as the line is tried as vertical text, unless the document is
  // sorted by articles.
  if ((page->doc->flags & kDocArticleSorting) || r.top - r.bottom <= 2 * h) return sameLine(line, b, w);
  return verticalJoin(line, l, w);
}

}  // namespace

int wordJoinsLine(LayoutLine* line, const FPRect* lineBox, WordRec* word) {
  // An empty line takes any word, and the code below can count on a last word.
  if (line->wordCount == 0) return 1;
  const WordRec* last = lastPlain(line);
  if (angleBetween(last->angle, word->angle) > 0.1f) return 0;
  JoinBoxes boxes = {*lineBox, word->box, last->box, *lineBox};
  if (word->angle != 0) {
    lineLevelBox(line, &boxes.line);
    levelQuadBox(&word->quad, word->angle, &boxes.word);
    levelQuadBox(&last->quad, word->angle, &boxes.last);
  }
  return coreTest(line, boxes, word);
}
