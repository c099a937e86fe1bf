// A line split where a gap wider than a few characters parts its words:
// a table's cells, or two columns that line building ran together.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "analysis/columns/column_flow.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/splits/line_splits.h"
#include "analysis/words/word_list.h"
#include "analysis/zones/page_zone.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "core/ravlin/ravlin.h"
#include "core/text/char_class.h"

namespace {

constexpr float kLayoutRatio = 1.2f;
constexpr float kLeastGap = 10;
constexpr float kSmallSize = 18;
constexpr float kInch = 72;

float bigGapRatio(const TRVDoc* doc) {
  if ((doc->flags & kDocLayout) && !trvIsLimitSet(kLimitBigGapRatio)) return kLayoutRatio;
  return static_cast<float>(trvGetLimit(kLimitBigGapRatio));
}

int textLength(const LayoutLine* line) {
  int length = 0;
  for (int i = 0; i < line->wordCount; ++i) length += wordTextLength(line->words[i]->text);
  return length;
}

bool blankWord(const WordRec* word) {
  for (const char16_t* c = word->text; c && *c; ++c)
    if (!isSpaceChar(*c)) return false;
  return true;
}

// The split may not part words of one structure element, a list marker
// from its item (outside tables and layout), or leave only blanks.
bool splitAllowed(TRVPage* page, const LayoutLine* line, int k) {
  const FPObj* left = wordGetMarkedContent(line->words[k - 1]);
  const FPObj* right = wordGetMarkedContent(line->words[k]);
  if (left && right && sameStructureParagraph(page, left, right) == 1) return false;
  const bool layout = page->doc->flags & kDocLayout;
  if (!layout && textMarkerKind(line->words[k - 1]->text, line->words[k - 1]) &&
      !textMarkerKind(line->words[k]->text, line->words[k])) {
    FPRect box;
    lineBox(line, &box);
    const PageZone* zone = pageZoneFind(page, zoneForRect(page, &box));
    if (!zone || !(zone->flags & kZoneTable)) return false;
  }
  for (int i = k; i < line->wordCount; ++i)
    if (!blankWord(line->words[i])) return true;
  return false;
}

// Finds the k-th separator of the text: the index after it, or -1.
int afterSeparator(const LayoutLine* line, int k) {
  int seen = 0;
  for (int i = 0; i < line->charCount; ++i)
    if (line->text[i] == kWordSeparator && ++seen == k) return i + 1;
  return -1;
}

// The quad of the line's words, as high as `whole` (the line before the
// split) when the text runs level: the parts of a row stay one row.
void quadOfWords(LayoutLine* line, const FPRect& whole) {
  line->quad = line->words[0]->quad;
  for (int i = 1; i < line->wordCount; ++i) fpQuadMerge(&line->quad, &line->quad, &line->words[i]->quad);
  if (lineAngle(line) != 0) return;
  FPQuad& q = line->quad;
  fpQuadNormalise(&q);
  q.p[0].y = q.p[3].y = whole.bottom;
  q.p[1].y = q.p[2].y = whole.top;
}

void fontsOfWords(LayoutLine* line) {
  const char* name = nullptr;
  wordLastFont(line->page->doc, line->words[0], &name, &line->startSize);
  std::strncpy(line->startFont, name ? name : "", kLineFontNameSize - 1);
  line->startFont[kLineFontNameSize - 1] = 0;
  for (int i = line->wordCount - 1; i >= 0; --i)
    if (line->words[i]->mark == 0) {
      wordLastFont(line->page->doc, line->words[i], &name, &line->currentSize);
      std::strncpy(line->currentFont, name ? name : "", kLineFontNameSize - 1);
      line->currentFont[kLineFontNameSize - 1] = 0;
      return;
    }
}

// Splits the line at word k into a new line that becomes the page's
// current chain, the part before closed as a paragraph. 0 with *done, 0
// without when the split gives nothing (or no memory for the new line),
// else the error of closing the chain.
int split(TRVPage* page, LayoutLine* line, int k, bool* done) {
  *done = false;
  auto* fresh = static_cast<LayoutLine*>(trvMalloc(sizeof(LayoutLine), "Gappy Line Split"));
  if (!fresh) return 0;
  std::memset(fresh, 0, sizeof *fresh);
  splitLine(line, fresh, k);
  if (fresh->charCount == 0 || fresh->wordCount == 0) {
    std::free(fresh);
    return 0;
  }
  ++page->lineCount;
  int rc = fontMapBreaks(page);
  if (rc == 0) rc = flushLineChain(page);
  if (rc != 0) {
    std::free(fresh);
    return rc;
  }
  page->lineHead.next = fresh;
  page->currentLine = fresh;
  *done = true;
  return 0;
}

}  // namespace

int gappySplitPosition(TRVPage* page, const LayoutLine* line) {
  if (line->wordCount < 2 || line->charCount == 0) return -1;
  const bool layout = page->doc->flags & kDocLayout;
  const float r = bigGapRatio(page->doc);
  if (line->wordCount > 2 || layout) {
    FPRect box;
    lineLevelBox(line, &box);
    float gaps = 0;
    for (int i = 1; i < line->wordCount; ++i) gaps += std::fmax(0.0f, line->gaps[i]);
    const int length = textLength(line);
    if (length == 0) return -1;
    float t = r * (box.right - box.left - gaps) / static_cast<float>(length);
    if (!layout) t = std::fmax(t, kLeastGap);
    for (int i = 1; i < line->wordCount; ++i)
      if (line->gaps[i] > t) return i;
    return -1;
  }
  if (line->words[0]->size < kSmallSize && line->gaps[1] > kInch) return 1;
  return -1;
}

void splitLine(LayoutLine* line, LayoutLine* fresh, int k) {
  FPRect whole;
  lineBox(line, &whole);
  fresh->page = line->page;
  fresh->owner = line->owner;
  const int at = afterSeparator(line, k);
  int from = at < 0 ? line->charCount : at;
  while (from < line->charCount && line->text[from] == u' ') ++from;
  const int moved = line->charCount - from;
  std::memcpy(fresh->text, line->text + from, sizeof(char16_t) * static_cast<std::size_t>(moved));
  fresh->text[moved] = 0;
  fresh->charCount = moved;
  int keep = at < 0 ? line->charCount : at - 1;
  while (keep > 0 && line->text[keep - 1] == u' ') --keep;
  line->charCount = keep;
  line->text[keep] = 0;
  line->words[k - 1]->spaceAfter = 0;
  const int n = line->wordCount - k;
  for (int i = 0; i < n; ++i) {
    fresh->words[i] = line->words[k + i];
    fresh->marks[i] = line->marks[k + i];
    fresh->gaps[i] = i == 0 ? 0 : line->gaps[k + i];
    fresh->offsets[i] = line->offsets[k + i] - line->offsets[k];
  }
  fresh->wordCount = n;
  line->wordCount = k;
  const int total = moved + keep;
  fresh->sizeSum = total > 0 ? line->sizeSum * static_cast<float>(moved) / static_cast<float>(total) : 0;
  line->sizeSum -= fresh->sizeSum;
  fresh->flags = line->flags | kLineSplitOff;
  line->flags |= kLineSplitRow;
  if (n > 0) {
    quadOfWords(fresh, whole);
    fontsOfWords(fresh);
  }
  quadOfWords(line, whole);
  fontsOfWords(line);
  if (line->owner) lineChainGetBBox(&line->owner->rect, line->owner->para.first);
}

int splitGappyLine(TRVPage* page) {
  TRVDoc* doc = page->doc;
  LayoutLine* line = page->currentLine;
  if (line == &page->lineHead || isRuleText(line->text)) return 0;
  const bool layout = doc->flags & kDocLayout;
  if (!(doc->flags & kDocSplitLines) || (!layout && columnStatsSoFar(page))) {
    // A line that is not split (a table's row): it keeps its line breaks,
    // so that it is not run into the text around it.
    if (gappySplitPosition(page, line) > 0) {
      line->flags |= kLineHeldBreak;
      page->holdNextLine = 1;
    }
    return 0;
  }
  for (int k = gappySplitPosition(page, line); k > 0; k = gappySplitPosition(page, line)) {
    if (!splitAllowed(page, line, k)) return 0;
    bool done = false;
    if (int rc = split(page, line, k, &done); rc || !done) return rc;
    line = page->currentLine;
  }
  return 0;
}
