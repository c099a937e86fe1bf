// Whether a galley is running text, a heading, or blank.
#include <cstring>

#include "analysis/chains/galley_chains.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/items/item_roles.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_rec.h"
#include "core/ravlin/ravlin.h"
#include "core/text/char_class.h"

namespace {

constexpr float kHeadingShare = 1.05f;

bool blankLine(const LayoutLine* line) {
  // A line without characters counts as blank.
  for (int i = 0; i < line->charCount; ++i)
    if (!isSpaceChar(line->text[i]) && line->text[i] != kWordSeparator) return false;
  return true;
}

bool blankParagraph(const LayoutLine* first) {
  for (const LayoutLine* line = first; line; line = line->next)
    if (!blankLine(line)) return false;
  return true;
}

// Every word of the galley's chain in the font its first line starts with.
bool oneFontThroughout(DItem* galley) {
  // Needs a galley with a first line; galleyIsHeading tests for one before it calls this.
  const char* font = galleyFirstLine(galley)->startFont;
  // The walk goes forward only, so galleys earlier in the chain are not looked at. The step bound
  // ends it on a loop.
  const int limit = galley->owner->galleys->count;
  int steps = 0;
  for (DItem* at = galley; at && steps <= limit; at = at->galley.chainNext, ++steps)
    for (int p = 0; p < at->galley.paraCount; ++p)
      for (const LayoutLine* line = at->galley.paras[p]; line; line = line->next)
        for (int w = 0; w < line->wordCount; ++w)
          if (!line->words[w]->fontName || std::strcmp(line->words[w]->fontName, font) != 0) return false;
  return true;
}

}  // namespace

// A galley without paragraphs also answers 1.
int galleyAllBlank(DItem* galley) {
  for (int p = 0; p < galley->galley.paraCount; ++p)
    if (!blankParagraph(galley->galley.paras[p])) return 0;
  return 1;
}

int galleyIsBody(DItem* galley) {
  const LayoutLine* first = galleyFirstLine(galley);
  if (!first || (first->flags & kLineAbsorbed)) return 0;
  int filled = 0, steps = 0;
  const int limit = galley->owner->galleys->count;
  for (DItem* at = galley; at && steps <= limit; at = at->galley.chainNext, ++steps)
    for (int p = 0; p < at->galley.paraCount; ++p) {
      // One paragraph not flagged as a heading, here or later in the chain, settles it as body
      // text, even if that paragraph is blank. Only chains made wholly of headings reach the word
      // count.
      if (!(at->galley.paras[p]->flags & kLineHeading)) return 1;
      if (!blankParagraph(at->galley.paras[p])) ++filled;
    }
  // A galley with exactly the limit of words is still a heading; it takes one more to become body
  // text.
  if (filled == 0 || galleyWordCount(galley) <= trvGetLimit(kLimitMaxWordsInHeading)) return 0;
  // Asking the question thus changes the font statistics, also when it comes through
  // galleyIsHeading or the chain tests.
  fontStatsMarkGalleyFonts(galley);
  return 1;
}

int galleyIsHeading(DItem* galley) {
  if (roleIsHeading(galley->role)) return 1;
  // The null test must stay first, as oneFontThroughout reads the first line. Body text is ruled
  // out before the font size is looked at.
  if (!galleyFirstLine(galley) || galleyIsBody(galley) || !oneFontThroughout(galley)) return 0;
  char font[kLineFontNameSize];
  float size = 0;
  galleyGetMainFont(galley, font, &size);
  // With a body size of 10, a main font of 11 makes a heading and one of 10 does not.
  return size > kHeadingShare * galley->owner->doc->bodySize ? 1 : 0;
}
