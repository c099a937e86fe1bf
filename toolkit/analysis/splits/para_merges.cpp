// Paragraphs that line building parted and that belong together: an
// indented line continuing a single line above it, and a line standing
// out (or in) on both sides under a single or centred line.
#include <cmath>
#include <cstring>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/splits/line_splits.h"
#include "analysis/words/word_list.h"
#include "core/ravlin/ravlin.h"

namespace {

constexpr float kContinuationIndent = 5;
constexpr float kHeldRightEdges = 10;
constexpr float kCentredIndent = 3;
constexpr float kOneSided = 1;

// Heights grow upwards here: the union takes the largest top and the smallest bottom.
FPRect paragraphBox(const LayoutLine* first) {
  FPRect box = lineLevel(first);
  for (const LayoutLine* line = first->next; line; line = line->next) {
    const FPRect next = lineLevel(line);
    box = {std::fmax(box.top, next.top), std::fmin(box.left, next.left), std::fmin(box.bottom, next.bottom),
           std::fmax(box.right, next.right)};
  }
  return box;
}

LayoutLine* lastOf(LayoutLine* first) {
  while (first->next) first = first->next;
  return first;
}

// The walk holds the address of the link rather than the item, so the list head needs no special
// case; the link is moved on before the item is freed. An item not in the list changes nothing.
void unlinkParaInfo(TRVPage* page, DItem* item) {
  for (DItem** at = &page->paraInfos; *at; at = &(*at)->next)
    if (*at == item) {
      *at = item->next;
      dItemFree(item);
      --page->paraInfoCount;
      return;
    }
}

// Appends paragraph `slot` of the galley to the paragraph before it.
void appendToPrevious(TRVPage* page, DItem* galley, int slot) {
  // The slot must be 1 or more. Break bits are left alone, so callers clear those of the moved
  // paragraph themselves.
  GalleyBody& body = galley->galley;
  LayoutLine* moved = body.paras[slot];
  LayoutLine* tail = lastOf(body.paras[slot - 1]);
  DItem* item = moved->owner;
  DItem* into = body.paras[slot - 1]->owner;
  // Every moved line gets the new owner before the old item is freed below, or it would point at
  // freed memory.
  for (LayoutLine* line = moved; line; line = line->next) line->owner = into;
  tail->next = moved;
  // Closes the gap in the array: with 5 paragraphs and slot 2, the two pointers at 3 and 4 move
  // down to 2 and 3.
  std::memmove(body.paras + slot, body.paras + slot + 1, sizeof(LayoutLine*) * static_cast<std::size_t>(body.paraCount - slot - 1));
  --body.paraCount;
  // Paragraphs that already share an item must keep it, as the joined chain still uses it.
  if (item && item != into) unlinkParaInfo(page, item);
  if (into) lineChainGetBBox(&into->rect, into->para.first);
}

// Both lines are taken together, so a short line weighs less; 0 when neither has characters.
float meanCharWidth(const LayoutLine* a, const LayoutLine* b) {
  const FPRect ra = lineLevel(a), rb = lineLevel(b);
  const int chars = a->charCount + b->charCount;
  return chars ? (ra.right - ra.left + rb.right - rb.left) / static_cast<float>(chars) : 0;
}

const WordRec* lastWord(const LayoutLine* line) { return line->words[line->wordCount - 1]; }

// The lower line must reach past the upper one on both sides, or fall short on both, by nearly
// equal amounts. With edges 100 to 300 above and 90 to 311 below, the offsets are 10 and 11; at a
// mean character width of 5 their sum 21 exceeds it and their difference 1 stays under it, so the
// lines match.
bool standsOutEvenly(const LayoutLine* b, const LayoutLine* s) {
  if (b->wordCount == 0 || s->wordCount == 0) return false;
  // The font test is optional and compares the words that meet at the join; the size test after it
  // always applies and takes the last word of each line.
  if (trvGetLimit(kLimitParaFontDiff)) {
    const char* bf = lastWord(b)->fontName;
    const char* sf = s->words[0]->fontName;
    if (!bf || !sf || std::strcmp(bf, sf) != 0) return false;
  }
  if (std::fabs(lastWord(b)->size - lastWord(s)->size) > static_cast<float>(trvGetLimit(kLimitFontSizeDiff))) return false;
  const FPRect rb = lineLevel(b), rs = lineLevel(s);
  const float h = rb.left - rs.left, o = rs.right - rb.right;
  const float m = meanCharWidth(b, s);
  return h * o > 0 && std::fabs(h) + std::fabs(o) > m && m > std::fabs(std::fabs(h) - std::fabs(o));
}

}  // namespace

int lineIsCentred(const LayoutLine* first) {
  if (!first) return 0;
  const FPRect chain = paragraphBox(first);
  float left = 0, right = 0;
  int lines = 0;
  for (const LayoutLine* line = first; line; line = line->next, ++lines) {
    const FPRect box = lineLevel(line);
    const float l = box.left - chain.left, r = chain.right - box.right;
    // One line set in on a single side settles it for the whole chain, whatever the averages would
    // be.
    if ((l >= kOneSided) != (r >= kOneSided)) return 0;
    left += l;
    right += r;
  }
  // Lines that touch the chain's edges count in the average: a full line and one set in by 10 on
  // both sides average 5, which is enough. A single line is its own box and gives 0.
  return lines > 0 && left / static_cast<float>(lines) >= kCentredIndent && right / static_cast<float>(lines) >= kCentredIndent
             ? 1
             : 0;
}

void joinIndentedContinuations(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->sortedCount && i < info->count; ++i) {
    DItem* galley = info->items[i];
    for (int slot = 1; slot < galley->galley.paraCount; ++slot) {
      LayoutLine* s = galley->galley.paras[slot];
      LayoutLine* p = galley->galley.paras[slot - 1];
      // Only a single line can be continued. After a join the next paragraph moves into this slot
      // and is passed over, which loses nothing: the paragraph before it now has two or more
      // lines.
      if (!(s->flags & kLineIndent) || p->next || (s->flags & kLineListItem)) continue;
      const FPRect sBox = paragraphBox(s), pBox = lineLevel(p);
      if (sBox.left <= pBox.left + kContinuationIndent) continue;
      s->flags &= ~(kLineParaBreak | kLineIndent);
      // Right edges that differ by more than 10, say 300 and 285, do not look like running text,
      // so the lines share a paragraph but keep their line break.
      if (std::fabs(sBox.right - pBox.right) > kHeldRightEdges) s->flags |= kLineHeldBreak;
      appendToPrevious(page, galley, slot);
    }
  }
}

void mergeIndentedParagraphs(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) {
    DItem* galley = info->items[i];
    for (int slot = 1; slot < galley->galley.paraCount; ++slot) {
      LayoutLine* s = galley->galley.paras[slot];
      LayoutLine* previous = galley->galley.paras[slot - 1];
      if ((s->flags & kLineAbsorbed) || !(s->flags & kLineIndent)) continue;
      if (!standsOutEvenly(lastOf(previous), s)) continue;
      // A previous paragraph of several lines must be centred as a whole; for a single line the
      // even offsets are enough.
      if (previous->next && !lineIsCentred(previous)) continue;
      // The break bit has to go before the join, because splitAtInnerBreaks later cuts a chain at
      // any line that still carries it.
      s->flags &= ~(kLineParaBreak | kLineIndent);
      appendToPrevious(page, galley, slot);
    }
  }
}
