// Whether a chained galley's first paragraph goes on with the last
// paragraph of the galley before it (a paragraph broken at a column's
// foot), asked of the line builder with the galley's first word moved to
// where it would stand after the other galley's last line.
#include <cstring>

#include "analysis/chains/galley_chains.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/words/word_rec.h"

namespace {

// The break reasons of the line builder; the other bits of a line's flag
// word (heading, caption, absorbed, large initial ...) stay.
constexpr uint32_t kBreakBits = kLineIndent | kLineHeldBreak | kLineParaBreak | kLineSpacingBreak | kLineListItem |
                                kLineZoneChange;

// `word` shifted by (dx, dy).
WordRec movedWord(const WordRec* word, float dx, float dy) {
  WordRec moved = *word;
  for (FPPoint& p : moved.quad.p) p.x += dx, p.y += dy;
  moved.box = {word->box.top + dy, word->box.left + dx, word->box.bottom + dy, word->box.right + dx};
  return moved;
}

// The line builder's answer for S's first word placed after P's last line,
// P's last paragraph made the page's current chain for the question.
int startsParagraph(TRVPage* page, DItem* p, DItem* s, uint32_t* reason) {
  LayoutLine* first = p->galley.paras[p->galley.paraCount - 1];
  LayoutLine* last = galleyLastLine(p);
  const LayoutLine* sFirst = galleyFirstLine(s);
  FPRect pLast, sBox;
  lineLevelBox(last, &pLast);
  lineLevelBox(sFirst, &sBox);
  const WordRec moved = movedWord(sFirst->words[0], pLast.left - sBox.left, pLast.bottom - sBox.top - 1);
  FPObj* marked = page->currentMarked;
  const uint8_t initial = page->initialPresent;
  page->initialPresent = 0;
  page->lineHead.next = first;
  page->currentLine = last;
  WordRec word = moved;
  const int starts = lineBreakDecision(page, &word, reason, 0);
  lineListReset(page);
  page->currentMarked = marked;
  page->initialPresent = initial;
  return starts;
}

void replaceBreaks(LayoutLine* line, uint32_t reasons) {
  line->flags = (line->flags & ~kBreakBits) | reasons | kLineParaBreak;
}

void markPair(TRVPage* page, DItem* p, DItem* s) {
  LayoutLine* sFirst = galleyFirstLine(s);
  const LayoutLine* pLast = galleyLastLine(p);
  const bool samePage = s->owner == p->owner;
  if (samePage) {
    int position = compareGalleyPositions(p, s);
    if (position == kPositionTouching) {
      const int lines = galleyLinesOverlap(p, s);
      position = lines == 4 ? kPositionRight : lines == 3 ? kPositionBelow : position;
    }
    const FPRect last = lineReadingBox(pLast), top = readingRect(s);
    if ((position & kPositionBelow) && last.bottom - top.top > pLast->startSize && !obstacleBetween(page, p, s)) {
      galleyFirstLine(p)->flags |= kLineSpacingBreak;
      return;
    }
  }
  uint32_t reason = 0;
  const bool listed = samePage && textMarkerKind(sFirst->words[0]->text, sFirst->words[0]);
  if (startsParagraph(page, p, s, &reason) || listed) {
    replaceBreaks(sFirst, listed ? 0 : reason);
    return;
  }
  const bool flows = !lineEndsSentence(pLast->text) || !startsCapital(sFirst->text);
  if (flows && (!samePage || std::strcmp(pLast->currentFont, sFirst->startFont) == 0)) sFirst->flags &= ~kLineParaBreak;
}

}  // namespace

void markContinuations(TRVPage* page) {
  if (!(page->doc->flags & kDocSpanGalleys)) return;
  const ObstacleScope obstacles(page);
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->sortedCount; ++i) {
    int steps = 0;
    for (DItem* p = info->sorted[i]; p && p->galley.chainNext && steps <= info->count; p = p->galley.chainNext, ++steps) {
      DItem* s = p->galley.chainNext;
      const LayoutLine* first = galleyFirstLine(s);
      if (p->galley.paraCount == 0 || !first || first->wordCount == 0 || (first->flags & kLineListItem)) continue;
      markPair(page, p, s);
    }
  }
}
