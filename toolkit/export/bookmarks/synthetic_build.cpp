// Synthetic bookmarks of one analysed page: its heading paragraphs in
// reading order, each titled as the export would write its first line.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "analysis/galleys/galley_info.h"
#include "analysis/headings/synthetic_bookmarks.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stats/font_stats.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/pdf_text.h"
#include "export/bookmarks/scratch_style_internal.h"
#include "export/bookmarks/synthetic_export.h"
#include "export/emitter/emitter.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "export/links/page_targets.h"
#include "export/sinks/mem_nozzle.h"
#include "export/style/trv_style.h"
#include "export/textout/word_output.h"

namespace {

int textLength(const LayoutLine* line) {
  int length = 0;
  for (const char16_t* at = line->text; *at; ++at)
    if (*at != kWordSeparatorUnit) ++length;
  return length;
}

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == kWordSeparatorUnit; }

// `text` of `length` units into the title, blanks at both ends left out and
// cut to the field.
void setTitle(SyntheticBookmark* mark, const char16_t* text, int length) {
  int start = 0;
  while (start < length && isBlank(text[start])) ++start;
  while (length > start && isBlank(text[length - 1])) --length;
  int kept = 0;
  for (int i = start; i < length && kept < kBookmarkTitleUnits - 1; ++i)
    if (text[i] != kWordSeparatorUnit) mark->title[kept++] = text[i];
  mark->title[kept] = 0;
}

// The line's words as the active style writes them, collected in memory.
int titleThroughStyle(TRVPage* page, TRVStyle* style, LayoutLine* line, SyntheticBookmark* mark) {
  Nozzle* sink = trvMemNozzleCreate(1);
  if (!sink) return trvGetError();
  if (int rc = trvNozzlePush(sink)) {
    sink->close(sink);
    return rc;
  }
  const int32_t current = page->doc->currentPage;
  page->doc->currentPage = page->index;
  int rc = outputLineRuns(page, style, line);
  page->doc->currentPage = current;
  int length = 0;
  char16_t* text = rc == 0 ? trvMemNozzleGetText(sink, &length) : nullptr;
  if (rc == 0 && !text) rc = trvGetError();
  if (text) setTitle(mark, text, length);
  std::free(text);
  trvNozzlePop();
  return rc;
}

bool listedAlready(const TRVPage* page, const FPRect& box) {
  for (const SyntheticBookmark* mark = page->doc->bookmarks; mark; mark = mark->next)
    if (mark->page == page->index && fpRectEqual(&mark->rect, &box)) return true;
  return false;
}

void append(TRVDoc* doc, SyntheticBookmark* mark) {
  if (doc->lastBookmark) doc->lastBookmark->next = mark;
  else doc->bookmarks = mark;
  doc->lastBookmark = mark;
}

bool isHeadingParagraph(TRVPage* page, const LayoutLine* first, int* level) {
  if (!first || chainWordCount(first) >= trvGetLimit(kLimitMaxWordsInHeading) || isRuleText(first->text)) return false;
  *level = fontStatHeadingLevel(page->doc, first->startSize, first->startFont);
  return *level > 0;
}

// The galley and the galleys its text continues in.
int galleyHeadings(TRVPage* page, DItem* galley) {
  const int limit = page->galleys ? page->galleys->count : 0;
  for (int steps = 0; galley && steps <= limit; galley = galley->galley.chainNext, ++steps) {
    for (int p = 0; p < galley->galley.paraCount; ++p) {
      int level = 0;
      LayoutLine* first = galley->galley.paras[p];
      if (isHeadingParagraph(page, first, &level))
        if (int rc = createSyntheticBookmark(page, first, level)) return rc;
    }
  }
  return 0;
}

int readingOrderHeadings(TRVPage* page) {
  int count = 0;
  trvClearError();
  DisplayEntry* items = buildDisplayList(page, 0, &count);
  if (!items) return trvGetError();
  sortDisplayList(page, items, count);
  int rc = 0;
  for (int i = 0; i < count && rc == 0; ++i)
    if (items[i].item->kind == kItemGalley) rc = galleyHeadings(page, items[i].item);
  std::free(items);
  return rc;
}

}  // namespace

int createSyntheticBookmark(TRVPage* page, LayoutLine* line, int level) {
  if (textLength(line) < 3) return 0;
  FPRect box;
  lineBox(line, &box);
  // A page analysed again (its headings gathered before its text is
  // written) lists each heading once: a second target would be a second
  // anchor at the heading that no entry leads to.
  if (listedAlready(page, box)) return 0;
  auto* mark = static_cast<SyntheticBookmark*>(trvMalloc(sizeof(SyntheticBookmark), "Synthetic boomkmark"));
  if (!mark) return trvSetError(kErrOutOfMemory, "Synth Bookmark");
  std::memset(mark, 0, sizeof *mark);
  TRVStyle* style = trvGetActiveStyle();
  if (style) {
    if (int rc = titleThroughStyle(page, style, line, mark)) {
      std::free(mark);
      return rc;
    }
  } else {
    setTitle(mark, line->text, static_cast<int>(std::char_traits<char16_t>::length(line->text)));
  }
  mark->level = level;
  mark->page = page->index;
  mark->rect = box;
  append(page->doc, mark);
  // Targets lie in the PDF page's space, as the links' do.
  FPRect target = mark->rect;
  quadSpaceRectToPage(trvPageGetQuadSpace(page), &target);
  if (!addPageTarget(page->doc, page->index, &mark->targetId, &target, kTargetRect)) return trvGetError();
  return 0;
}

int buildSyntheticBookmarks(TRVPage* page) {
  ScratchStyle style;
  if (style.code()) return style.code();
  // The analysis' last step calls here with its results complete: the
  // reading order must take them as they stand, not analyse again.
  const uint8_t analysed = page->analysed;
  page->analysed = 1;
  const int rc = readingOrderHeadings(page);
  page->analysed = analysed;
  return rc;
}
