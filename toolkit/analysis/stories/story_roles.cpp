// Galleys' roles in stories: break-out quotes, bylines, headlines, captions.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "analysis/chains/galley_chains.h"
#include "analysis/columns/column_flow.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/items/item_roles.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stats/font_stats.h"
#include "analysis/stories/stories.h"
#include "analysis/words/word_rec.h"
#include "analysis/zones/page_zone.h"
#include "core/geometry/rect.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/char_class.h"

namespace {

// Decides which galleys are break-outs, bylines, headlines and captions from their fonts, line
// flags and neighbours. The two find passes only set roles on galleys; assignBylinesAndBreakOuts
// then reads those roles to fill the stories, so it must follow them and the building of the
// stories. It also takes the role back from bylines no story kept. splitBylines serves stories
// still without a byline by cutting one from the start of a text galley. The marking passes set
// roles from line flags or from the stories' headline lists.
constexpr int kBylineLines = 4;
constexpr float kBylineTolerance = 5;
constexpr float kBreakOutSizeGap = 5;

float centreX(const FPRect& r) { return (r.left + r.right) / 2; }

const char16_t* firstText(const DItem* g) { return galleyFirstLine(g)->text; }

int firstNonSpace(const char16_t* text) {
  for (int i = 0; text[i]; ++i)
    if (!isSpaceChar(text[i]) && text[i] != kWordSeparator) return text[i];
  // Zero means the text holds nothing but spaces and word separators.
  return 0;
}

bool letterOrDigit(int c) { return isLetterChar(static_cast<char16_t>(c)) || isDigitChar(static_cast<char16_t>(c)); }

// The galleys above and below G on the vertical line through its centre.
bool neighbours(DItem* g, DItem** above, DItem** below, DItem** twoAbove, DItem** twoBelow) {
  int count = 0;
  // The list runs from top to bottom, so the entry before the galley lies above it and the one
  // after lies below.
  GalleyArray line(galleysOnVerticalLine(g->owner, centreX(g->rect), g->zone, &count));
  if (!line) return false;
  DItem** items = line.get();
  const auto at = std::find(items, items + count, g) - items;
  // The outputs stay untouched on failure, which is why callers start them at null.
  if (at >= count) return false;
  *above = at > 0 ? items[at - 1] : nullptr;
  *twoAbove = at > 1 ? items[at - 2] : nullptr;
  *below = at + 1 < count ? items[at + 1] : nullptr;
  *twoBelow = at + 2 < count ? items[at + 2] : nullptr;
  return true;
}

float lastLineSize(const DItem* g) { return galleyLastLine(g)->startSize; }
float firstLineSize(const DItem* g) { return galleyFirstLine(g)->startSize; }

bool withinWidth(const FPRect& inner, const FPRect& outer, float tolerance) {
  return inner.left >= outer.left - tolerance && inner.right <= outer.right + tolerance;
}

bool captionLike(DItem* g) { return roleIsCaption(g->role) || (galleyFirstLine(g)->flags & kLineCaption); }

// Paragraph `p` of G: its line count and words.
int paraLines(const DItem* g, int p) { return chainLineCount(g->galley.paras[p]); }
int paraWords(const DItem* g, int p) { return chainWordCount(g->galley.paras[p]); }

bool startsInOtherFont(DItem* g, int p) {
  char font[kLineFontNameSize];
  float size = 0;
  galleyGetMainFont(g, font, &size);
  // Only the font name is compared; a different size in the same font does not count.
  return std::strcmp(g->galley.paras[p]->startFont, font) != 0;
}

bool lineHasWord(const LayoutLine* line, const char* word) {
  char16_t text[kLineTextUnits];
  int n = 0;
  // Text beyond the buffer is not searched. The word itself must be given in lower case, since
  // only the line is converted.
  for (int i = 0; i < line->charCount && n + 1 < kLineTextUnits; ++i)
    if (line->text[i] != kWordSeparator) text[n++] = static_cast<char16_t>(toLowerChar(line->text[i]));
  text[n] = 0;
  const int length = static_cast<int>(std::strlen(word));
  for (int i = 0; i + length <= n; ++i) {
    bool match = true;
    for (int k = 0; k < length && match; ++k) match = text[i + k] == static_cast<char16_t>(word[k]);
    // Both ends must border on something other than a letter: "By Ann" matches "by", while
    // "nearby" fails at the start and "bypass" at the end.
    const bool startsWord = i == 0 || !isLetterChar(text[i - 1]);
    if (match && startsWord && (i + length == n || !isLetterChar(text[i + length]))) return true;
  }
  return false;
}

// How many of G's first paragraphs make its byline, -1 for none.
int bylineLength(DItem* g) {
  TRVDoc* doc = g->owner->doc;
  const LayoutLine* first = galleyFirstLine(g);
  // A byline opening a text galley must stand out by its font while keeping to body size. It may
  // run to four lines, and a single word is not enough.
  if (!startsInOtherFont(g, 0) || !isBodySize(doc, first->startSize) || paraLines(g, 0) > kBylineLines ||
      paraWords(g, 0) == 1)
    return -1;
  bool found = false;
  // The word may stand in any line of the first paragraph, not just at its start.
  for (const LayoutLine* line = first; line && !found; line = line->next) found = lineHasWord(line, "by") || lineHasWord(line, "from");
  if (!found) return -1;
  if (g->galley.paraCount == 1) return 1;
  const LayoutLine* second = g->galley.paras[1];
  if (!isBodySize(doc, second->startSize) || (paraLines(g, 1) > kBylineLines && paraWords(g, 1) == 0)) return 1;
  // A second paragraph joins only if it too starts in a font other than the galley's main one, as
  // a writer's title under the name might.
  return startsInOtherFont(g, 1) ? 2 : 1;
}

// The distance from a byline down to the nearest text galley of the story
// in its column.
float distanceBelow(const Story& s, DItem* byline) {
  // Stays at this huge value when no text lies below in the column, so such a story loses to any
  // with a real distance.
  float best = 1e9f;
  for (int i = 0; i < s.textCount; ++i) {
    DItem* t = s.texts[i];
    // Heights grow upward: a byline ending at 500 over text starting at 488 gives 12, while text
    // starting at 520 gives -20 and is ignored.
    const float d = readingRect(byline).bottom - readingRect(t).top;
    if (shareColumn(byline, t) && d >= 0) best = std::fmin(best, d);
  }
  return best;
}

void takeByline(Story* s, DItem* g) {
  if (!s->byline) {
    s->byline = g;
    return;
  }
  const bool newHas = containsByOrFrom(g), oldHas = containsByOrFrom(s->byline);
  const bool nearer = distanceBelow(*s, g) <= distanceBelow(*s, s->byline);
  // A galley with "by" or "from" replaces one without it at any distance, and is never replaced by
  // one without it. Between two alike, the one nearer its text wins, and the newcomer wins a tie.
  if ((!oldHas || newHas) && (nearer || (newHas && !oldHas))) s->byline = g;
}

// G's first n paragraphs made a galley of their own at the list's end.
DItem* splitOff(TRVPage* page, DItem* g, int n) {
  // Needs n to be at least 1 and below the paragraph count, because the first remaining paragraph
  // sets the old galley's new top. The lines are handed over by pointer, not copied.
  DItem* byline = dItemCreate(kItemGalley, page);
  if (!byline) return nullptr;
  GalleyInfo* info = page->galleys;
  byline->galley.paraCount = n;
  for (int p = 0; p < n; ++p) byline->galley.paras[p] = g->galley.paras[p];
  FPRect box;
  lineChainGetBBox(&box, g->galley.paras[0]);
  for (int p = 1; p < n; ++p) {
    FPRect next;
    lineChainGetBBox(&next, g->galley.paras[p]);
    fpRectUnion(&box, &box, &next);
  }
  byline->rect = box;
  byline->zone = zoneForRect(page, &box);
  // Must be read before the append, while the count is still the position the new galley will
  // take.
  byline->galley.index = info->count;
  byline->galley.ownerTable = g->galley.ownerTable;
  if (ginfoAppend(info, byline) != 0) return nullptr;
  // The old galley gives up its paragraphs only once the new one is in the list, so a failed
  // append leaves it whole. The ranges can overlap, hence memmove.
  std::memmove(g->galley.paras, g->galley.paras + n, sizeof(LayoutLine*) * static_cast<std::size_t>(g->galley.paraCount - n));
  g->galley.paraCount -= n;
  FPRect top;
  lineBox(g->galley.paras[0], &top);
  g->rect.top = top.top;
  return byline;
}

// Whether a line of the galley is still its own: a large initial merged
// into the line beside it leaves its galley with nothing to write.
bool holdsText(const DItem* g) {
  for (int p = 0; p < g->galley.paraCount; ++p)
    for (const LayoutLine* line = g->galley.paras[p]; line; line = line->next)
      if (!(line->flags & kLineAbsorbed)) return true;
  return false;
}

}  // namespace

int containsByOrFrom(DItem* galley) {
  // The whole chain is searched, and the galley count bounds the walk should the links form a
  // loop.
  const int limit = galley->owner->galleys->count;
  int steps = 0;
  for (DItem* g = galley; g && steps <= limit; g = g->galley.chainNext, ++steps)
    for (int p = 0; p < g->galley.paraCount; ++p)
      for (const LayoutLine* line = g->galley.paras[p]; line; line = line->next)
        if (lineHasWord(line, "by") || lineHasWord(line, "from")) return 1;
  return 0;
}

void findBreakOuts(int entity, TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) {
    DItem* b = info->items[i];
    if (!galleyFirstLine(b) || !galleyIsHeading(b)) continue;
    const int lines = galleyLineCount(b);
    // One line is too short for a break-out. The upper limits come from the settings, and the
    // words are counted over the whole chain.
    if (lines <= 1 || lines > trvGetLimit(kLimitBreakOutLines) || galleyChainWordCount(b) > trvGetLimit(kLimitBreakOutLen))
      continue;
    const LayoutLine* last = galleyLastLine(b);
    const int lastChar = lineLastNonSpaceChar(last);
    // A break-out must begin and end with a mark such as a quotation mark: a text opening with a
    // letter is rejected even if it ends in a full stop.
    if (letterOrDigit(firstNonSpace(firstText(b))) || letterOrDigit(lastChar)) continue;
    DItem *a = nullptr, *c = nullptr, *twoAbove = nullptr, *twoBelow = nullptr;
    if (!neighbours(b, &a, &c, &twoAbove, &twoBelow) || !a || !c) continue;
    if (galleyIsHeading(a) || galleyIsHeading(c)) continue;
    // The font must carry on from the galley above to the one below, a sign that body text runs
    // past the quote.
    const bool sameFont = std::strcmp(galleyLastLine(a)->currentFont, galleyFirstLine(c)->startFont) == 0;
    // Sizes 10 above and 10 below give 0 and pass; 18 above and 10 below give 8 and fail. Smaller
    // type above gives a negative drop and passes.
    const float drop = lastLineSize(a) - firstLineSize(c);
    if (sameFont && drop <= kBreakOutSizeGap && withinWidth(readingRect(b), readingRect(a), 0))
      b->role = static_cast<uint8_t>(entity);
  }
  // A failed neighbour search only skips its galley, so no error may be left for the caller to
  // see.
  trvClearError();
}

int findBylines(int entity, TRVPage* page) {
  TRVDoc* doc = page->doc;
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) {
    DItem* y = info->items[i];
    const LayoutLine* first = galleyFirstLine(y);
    if (!first || y->galley.chainNext || y->galley.chainPrev || roleIsCaption(y->role)) continue;
    if (!isBodySize(doc, first->currentSize) || galleyLineCount(y) > kBylineLines || galleyWordCount(y) <= 1) continue;
    DItem *above = nullptr, *t = nullptr, *twoAbove = nullptr, *twoBelow = nullptr;
    if (!neighbours(y, &above, &t, &twoAbove, &twoBelow)) {
      // Running out of memory ends the pass; other failures just mean this galley has no usable
      // neighbours.
      if (trvGetError() == kErrOutOfMemory) return kErrOutOfMemory;
      continue;
    }
    if (!above || !t) continue;
    // A single line under the candidate may be a stray, so the body galley after it is taken as
    // the text instead.
    if (galleyLineCount(t) == 1 && twoBelow && !galleyIsHeading(twoBelow)) t = twoBelow;
    DItem* h = nullptr;
    if ((galleyIsHeading(above) || captionLike(above)) && !galleyIsHeading(t)) h = above;
    else if (galleyLinesOverlap(above, t) == 4 && twoAbove && galleyIsHeading(twoAbove) && !galleyIsHeading(t)) h = twoAbove;
    // The candidate may stick out of the text's column by up to 5 on either side.
    if (!h || !withinWidth(readingRect(y), readingRect(t), kBylineTolerance)) continue;
    // For a byline of size 10 the headline must be larger than 20. A caption above qualifies at
    // any size.
    if (firstLineSize(h) > 2 * firstLineSize(y) || captionLike(h))
      if (firstLineSize(y) - firstLineSize(t) < kBylineTolerance || containsByOrFrom(y)) y->role = static_cast<uint8_t>(entity);
  }
  trvClearError();
  return 0;
}

int assignBylinesAndBreakOuts(TRVPage* page) {
  StoryArea* area = page->stories;
  const uint8_t breakOut = dItemRoleByName("BreakOut");
  for (int i = 0; area && i < area->count; ++i) {
    Story& s = area->stories[i];
    if (s.written || s.textCount == 0) continue;
    const int zone = s.texts[0]->zone;
    int count = 0;
    GalleyArray found(findGalleysByBBox(page, &s.rect, &count));
    if (!found) return trvGetError();
    for (int k = 0; k < count; ++k) {
      DItem* g = found.get()[k];
      // The search goes by rectangle alone, so galleys of another zone that fall inside it are
      // dropped here.
      if (g->zone != zone) continue;
      if (roleIsByline(g->role)) takeByline(&s, g);
      else if (g->role == breakOut && s.breakOutCount < kStoryBreakOuts) s.breakOuts[s.breakOutCount++] = g;
    }
  }
  const GalleyInfo* info = page->galleys;
  // Overlapping stories can have taken the same byline. This second pass leaves it with one of
  // them, which needs every story filled first.
  for (int i = 0; i < info->sortedCount; ++i) {
    DItem* g = info->sorted[i];
    if (!roleIsByline(g->role)) continue;
    Story* keeper = nullptr;
    for (int k = 0; area && k < area->count; ++k) {
      Story& s = area->stories[k];
      if (s.byline != g) continue;
      if (!keeper) keeper = &s;
      else if (distanceBelow(s, g) < distanceBelow(*keeper, g)) {
        keeper->byline = nullptr;
        keeper = &s;
      } else {
        s.byline = nullptr;
      }
    }
    // This also covers bylines that takeByline replaced with a better one, and all bylines on a
    // page without stories.
    if (!keeper) g->role = kItemNoRole;
  }
  return 0;
}

int splitBylines(TRVPage* page) {
  StoryArea* area = page->stories;
  const uint8_t role = dItemRoleByName("Byline");
  for (int i = 0; area && i < area->count; ++i) {
    Story& s = area->stories[i];
    if (s.written || s.byline) continue;
    for (int k = 0; k < s.textCount && !s.byline; ++k) {
      DItem* g = s.texts[k];
      if (g->galley.paraCount < 2) continue;
      const int n = bylineLength(g);
      // The text galley must keep at least one paragraph, so a byline that would use it up is not
      // split off.
      if (n < 0 || n >= g->galley.paraCount) continue;
      DItem* byline = splitOff(page, g, n);
      if (!byline) return trvGetError();
      byline->role = role;
      // Ends the search in this story, so at most one galley per story is split. The new galley
      // becomes the byline and does not join the story's texts.
      s.byline = byline;
    }
  }
  return 0;
}

void markHeadingHeadlines(int entity, TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) {
    DItem* g = info->items[i];
    const LayoutLine* first = galleyFirstLine(g);
    // Captions can be flagged as headings too; they are left for the caption role.
    if (first && (!(first->flags & kLineHeading) || (first->flags & kLineCaption))) continue;
    if (first && !holdsText(g)) continue;
    bool all = true;
    // Only the first line of each paragraph is tested. A galley with no paragraphs passes and also
    // gets the role.
    for (int p = 0; p < g->galley.paraCount && all; ++p) all = g->galley.paras[p]->flags & kLineHeading;
    if (all) g->role = static_cast<uint8_t>(entity);
  }
}

void markStoryHeadlines(int entity, TRVPage* page) {
  const uint8_t text = dItemRoleByName("Text");
  StoryArea* area = page->stories;
  for (int i = 0; area && i < area->count; ++i) {
    Story& s = area->stories[i];
    // Only galleys still marked as plain text change, so a role given by another pass survives.
    for (int k = 0; !s.written && k < s.headlineCount; ++k)
      if (s.headlines[k]->role == text) s.headlines[k]->role = static_cast<uint8_t>(entity);
  }
}

void markCaptionGalleys(TRVPage* page) {
  const uint8_t caption = dItemRoleByName("Caption");
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) {
    DItem* g = info->items[i];
    const LayoutLine* first = galleyFirstLine(g);
    // A galley already in some caption role keeps it rather than being reset to the general one.
    if (first && (first->flags & kLineCaption) && !roleIsCaption(g->role)) g->role = caption;
  }
}
