// Heading marks on the first lines of a page's paragraphs.
#include <cmath>

#include "analysis/galleys/galley_info.h"
#include "analysis/headings/synthetic_bookmarks.h"
#include "analysis/items/ditem.h"
#include "analysis/items/item_roles.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/stats/font_stats.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_layers.h"

namespace {

bool hasText(const LayoutLine* line) { return line && line->charCount > 0 && line->text[0]; }

// Of the fonts the line starts and ends with, the one whose size is nearer
// the line's mean character size (the last on a tie): its heading level.
int lineHeadingLevel(TRVPage* page, const LayoutLine* line) {
  const float mean = lineAvgFontSize(line);
  const bool first = std::fabs(line->startSize - mean) < std::fabs(line->currentSize - mean);
  return first ? fontStatHeadingLevel(page->doc, line->startSize, line->startFont)
               : fontStatHeadingLevel(page->doc, line->currentSize, line->currentFont);
}

void setMark(LayoutLine* line, int level) {
  line->headingLevel = level;
  line->flags |= kLineHeading;
}

// The old headingLevel is left in place, so it means something only while kLineHeading is set.
void clearMark(LayoutLine* line) { line->flags &= ~kLineHeading; }

void markLine(TRVPage* page, LayoutLine* line) {
  const int level = lineHeadingLevel(page, line);
  // Level 0 means the font is no heading font, which clears a mark left from an earlier run.
  if (level == 0) {
    clearMark(line);
    return;
  }
  int slot = 0;
  DItem* galley = findGalleyOfLine(line, &slot);
  // Without a galley there is no role to judge by, and the line keeps whatever mark it had.
  if (!galley) return;
  if (galley->role == dItemRoleByName("Text")) {
    // The words of the whole galley are counted, not just the paragraph's, so a long text set in a
    // heading font is not marked.
    if (galleyWordCount(galley) < trvGetLimit(kLimitMaxWordsInHeading)) setMark(line, level);
    else clearMark(line);
  } else if (roleIsHeading(galley->role)) {
    setMark(line, level);
  }
}

}  // namespace

DItem* findGalleyOfLine(const LayoutLine* line, int* paraIndex) {
  // A line without a page gives null. On null `*paraIndex` is left unset, so callers must test the
  // result before using it.
  const GalleyInfo* info = line->page ? line->page->galleys : nullptr;
  for (int i = 0; info && i < info->count; ++i) {
    const GalleyBody& body = info->items[i]->galley;
    for (int p = 0; p < body.paraCount; ++p) {
      // Only the first lines are compared, so a line further down a paragraph's chain is not
      // found.
      if (body.paras[p] != line) continue;
      *paraIndex = p;
      return info->items[i];
    }
  }
  return nullptr;
}

// Needs the galleys to be built already, since markLine looks the line up in them. Lines without
// text are skipped with their marks unchanged.
void markHeadings(TRVPage* page) {
  for (DItem* item = page->paraInfos; item; item = item->next)
    if (hasText(item->para.first)) markLine(page, item->para.first);
}
