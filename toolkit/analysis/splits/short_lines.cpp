// Short lines end paragraphs: a line after which the next line's first
// word would have fitted, or one much shorter than its column. Then every
// paragraph is split where a break is left inside it.
#include <cmath>
#include <cstring>

#include "analysis/columns/column_flow.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/headings/synthetic_bookmarks.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/splits/line_splits.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/reading_angle.h"
#include "analysis/words/word_list.h"
#include "core/base/error_status.h"
#include "core/text/char_class.h"
#include "fonts/encoding/font_unicode.h"

namespace {

constexpr float kFitShare = 1.2f;
constexpr float kShortFirst = 0.75f;
constexpr float kShortOther = 0.5f;

// Text from such a font cannot show a sentence end or a capital, so fitsAfter takes either as
// given.
bool unreliable(const WordRec* word) { return word && word->font && fpFontUnicodeUnreliable(word->font); }

const WordRec* lastWordOf(const LayoutLine* line) { return line->wordCount ? line->words[line->wordCount - 1] : nullptr; }
const WordRec* firstWordOf(const LayoutLine* line) { return line->wordCount ? line->words[0] : nullptr; }

bool horizontal(const LayoutLine* line) { return !(line->flags & kLineVertical); }

// Step a: L's first word would have fitted at the end of P.
bool fitsAfter(TRVPage* page, const FPRect& chain, const LayoutLine* p, LayoutLine* l) {
  if ((page->doc->flags & kDocHebrew) || !horizontal(l)) return false;
  // The word needs a fifth more than its width. With the chain's right edge at 300 and P ending at
  // 240, a word 40 wide needs 288 and would have fitted; one 55 wide needs 306 and would not.
  if (chain.right <= lineLevel(p).right + kFitShare * lineFirstWordWidth(l)) return false;
  const bool ends = lineEndsSentence(p->text) || unreliable(lastWordOf(p));
  const bool starts = startsCapital(l->text) || unreliable(firstWordOf(l));
  // Room left over shows that the break was meant; the text decides its kind. Sentence end and
  // capital together make a paragraph break, replacing a held one; otherwise the line break is
  // just held.
  if (ends && starts) {
    l->flags = (l->flags | kLineParaBreak) & ~kLineHeldBreak;
  } else {
    l->flags |= kLineHeldBreak;
  }
  return true;
}

// The width L's line is measured against: the mean width of galleys in
// its main font (one-column pages) or its galley's width; 0 for none.
float referenceWidth(TRVPage* page, const LayoutLine* l, bool oneColumn) {
  char font[kLineFontNameSize];
  float size = 0;
  lineGetMainFont(l, font, &size);
  const int at = fontStatsFind(page->doc, size, font);
  // A font without samples gives 0 even where the galley's own width would be used, so
  // sampleGalleyWidths has to run first.
  if (at < 0 || page->doc->fontStats[at]->sampleCount == 0) return 0;
  const FontStat* stat = page->doc->fontStats[at];
  if (oneColumn) return stat->sampleSum / static_cast<float>(stat->sampleCount);
  int slot = 0;
  // Galleys list their paragraphs by first line, so the search starts from the head of the line's
  // chain.
  const LayoutLine* first = l->owner ? l->owner->para.first : l;
  const DItem* galley = findGalleyOfLine(first, &slot);
  return galley ? galley->rect.right - galley->rect.left : 0;
}

void sampleGalleyWidths(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) {
    DItem* g = info->items[i];
    if (!galleyFirstLine(g)) continue;
    char font[kLineFontNameSize];
    float size = 0;
    galleyGetMainFont(g, font, &size);
    const FPRect r = readingRect(g);
    if (font[0]) fontStatAddSample(page->doc, size, font, r.right - r.left);
  }
}

void shortLinesOfChain(TRVPage* page, LayoutLine* first, bool oneColumn) {
  // The edges of the whole chain are needed before the first pair of lines is compared; top and
  // bottom are not used.
  FPRect chain = lineLevel(first);
  for (const LayoutLine* line = first->next; line; line = line->next) {
    const FPRect next = lineLevel(line);
    chain.right = std::fmax(chain.right, next.right);
    chain.left = std::fmin(chain.left, next.left);
  }
  const LayoutLine* p = nullptr;
  for (LayoutLine* l = first; l; p = l, l = l->next) {
    // A line that got a break here is not measured as a short line itself, though it still becomes
    // P for the next one.
    if (p && fitsAfter(page, chain, p, l)) continue;
    LayoutLine* n = l->next;
    if (!n || (n->flags & (kLineHeldBreak | kLineParaBreak))) continue;
    const float w = referenceWidth(page, l, oneColumn);
    if (w <= 0) continue;
    const FPRect box = lineLevel(l);
    // A first line is held to a higher share, so it counts as short sooner: against a width of 400
    // it must be under 300, a later line under 200.
    const float share = l == first ? kShortFirst : kShortOther;
    if (box.right - box.left >= share * w || !startsCapital(n->text)) continue;
    // A next line whose first word has marked content gets no break from this guess.
    if (n->wordCount > 0 && wordGetMarkedContent(n->words[0])) continue;
    // With several columns the width alone is weaker evidence, so the line must also end a
    // sentence.
    if (!oneColumn && !lineEndsSentence(l->text)) continue;
    // In a chain whose first line has a paragraph break, short lines after the first only hold
    // their line break; in other cases the next line starts a paragraph.
    n->flags |= (first->flags & kLineParaBreak) && l != first ? kLineHeldBreak : kLineParaBreak;
  }
}

}  // namespace

// A word may be stored in several records, so records are passed until one has a space after or
// inside it. The width runs from the line's left edge to that record's right edge; a record
// without text gives 0.
float lineFirstWordWidth(const LayoutLine* line) {
  const FPRect box = lineLevel(line);
  for (int i = 0; i < line->wordCount; ++i) {
    const WordRec* word = line->words[i];
    if (!word->text) return 0;
    bool spaced = word->spaceAfter != 0;
    for (const char16_t* c = word->text; *c && !spaced; ++c) spaced = isSpaceChar(*c);
    if (spaced) {
      FPRect level;
      levelQuadBox(&word->quad, word->angle, &level);
      return level.right - box.left;
    }
  }
  return box.right - box.left;
}

void shortLineBreaks(TRVPage* page) {
  // Must come first: referenceWidth reads these samples.
  sampleGalleyWidths(page);
  const bool oneColumn = columnStats(page) != 0;
  for (DItem* item = page->paraInfos; item; item = item->next)
    if (item->para.first) shortLinesOfChain(page, item->para.first, oneColumn);
}

int splitAtInnerBreaks(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) {
    DItem* galley = info->items[i];
    GalleyBody& body = galley->galley;
    // A full galley is split no further, and breaks left inside its paragraphs stay as bits. Only
    // lines after the first are tested, as a first line's bit marks the paragraph's own start.
    for (int slot = 0; slot < body.paraCount && body.paraCount < kGalleyParaCapacity; ++slot)
      for (LayoutLine* line = body.paras[slot]; line->next; line = line->next) {
        LayoutLine* rest = line->next;
        if (!(rest->flags & kLineParaBreak)) continue;
        // Cut first, so that the rest is a chain of its own when its item is made; on failure the
        // link is restored and no line is lost.
        line->next = nullptr;
        DItem* item = trvPageAddParaInfo(page, rest);
        if (!item) {
          line->next = rest;
          return trvGetError();
        }
        // Opens slot + 1: with 4 paragraphs and slot 1, the pointers at 2 and 3 move up to 3 and
        // 4.
        std::memmove(body.paras + slot + 2, body.paras + slot + 1, sizeof(LayoutLine*) * static_cast<std::size_t>(body.paraCount - slot - 1));
        body.paras[slot + 1] = rest;
        ++body.paraCount;
        DItem* owner = body.paras[slot]->owner;
        if (owner) lineChainGetBBox(&owner->rect, owner->para.first);
        // This chain now ends here; further breaks in the rest are found when the loop reaches its
        // new slot.
        break;
      }
  }
  return 0;
}

// Joins that clear break bits come before the passes that set them, and the split acts on what
// remains. Speech marks come after the split, so their bits mark lines inside chains without
// parting them here. An error stops the passes, but earlier changes stay.
int paragraphBreakPasses(TRVPage* page) {
  dropSmallIndents(page);
  mergeIndentedParagraphs(page);
  heldLineBreaks(page);
  listLineBreaks(page);
  shortLineBreaks(page);
  if (int rc = splitAtInnerBreaks(page)) return rc;
  joinIndentedContinuations(page);
  if (page->doc->flags & kDocSpeechmarks) speechMarkBreaks(page);
  return 0;
}
