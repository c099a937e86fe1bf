// The find record: where a search goes (pages, stories, a scope), the
// wrap round to its start, and the matches it gives.
#include <cstdlib>
#include <new>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "doc/model/change_state.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "export/find/find.h"
#include "export/find/find_internal.h"
#include "export/find/page_stories.h"
#include "export/outmap/output_map.h"

namespace {

// Runs a search as a queue of story segments. trvFindNext takes matches from the loaded segment,
// then from those in `pending`, and nextPage refills the queue page by page, going round to the
// start once if there is one. Selection and story searches queue their segments at once and set
// `pass` to 2, so no pages follow. Each way to start goes through trvFindReset, which clears the
// place but keeps the text, format and filters. Page indexes count from 0, so the even-pages
// filter drops 0, 2, 4.
bool filteredOut(const TRVFind* find, int32_t page) {
  return (find->evenOnly && page % 2 == 0) || (find->oddOnly && page % 2 == 1);
}

// Gives back the page reference trvFindStartAt took; clearing the pointer keeps a later call from
// releasing it twice.
void releaseStart(TRVFind* find) {
  if (find->heldPage) fpPageRelease(find->heldPage);
  find->heldPage = nullptr;
}

// With a node to begin at: a story before the one holding it is passed
// over (false); the one holding it begins there.
bool startFromNode(VisObj* node, FindSegment* segment, bool* before) {
  if (!*before) return true;
  int32_t index = 0;
  TLine* line = fpTLFindNode(segment->story, node, &index);
  // The node is not in this story. If no story of the page holds it, planPage queues nothing for
  // that page.
  if (!line) return false;
  *before = false;
  segment->from = findStoryPosition(line, index);
  return true;
}

// The segments of one page: every story, except that on the starting page
// the first pass begins at the starting character and the wrapped pass
// ends there.
void planPage(TRVFind* find, int32_t page) {
  const std::vector<TextGalley*> stories = findPageStories(find, page);
  const bool startPage = page == find->startPage && find->startStory;
  bool beforeStart = true;
  VisObj* const firstNode = find->firstNode;
  // Cleared at once, so the node affects only the first page planned and later pages are searched
  // whole.
  find->firstNode = nullptr;
  for (std::size_t n = 0; n < stories.size(); ++n) {
    TLine* story = fpTLFirstLine(stories[n]->firstLine);
    FindSegment segment{story, page, static_cast<int32_t>(n + 1), 0, -1};
    if (firstNode && !startFromNode(firstNode, &segment, &beforeStart)) continue;
    // With stories A, B, C and a start at 40 in B, pass 0 queues B from 40 and all of C; pass 1
    // queues A and B up to 40, then stops.
    if (startPage) {
      const bool isStart = story == find->startStory;
      if (find->pass == 0 && beforeStart && !isStart) continue;
      if (find->pass == 1 && !beforeStart) break;
      if (isStart) {
        beforeStart = false;
        (find->pass == 0 ? segment.from : segment.to) = find->startPosition;
      }
    }
    find->pending.push_back(segment);
  }
}

TLSelect* takeMatch(TRVFind* find, std::size_t first, std::size_t last) {
  const FindUnit& a = find->units[first];
  const FindUnit& b = find->units[last];
  TLSelect* match = fpTLCreateSelection(a.line, a.node, b.node);
  if (!match) return nullptr;
  // For a glyph "ffi" of which only the middle f matched, the prefix is "f" and the suffix "i".
  find->prefix.assign(a.text, a.text + a.sub);
  find->suffix.assign(b.text + b.sub + 1, b.text + b.subCount);
  find->matchPage = find->segment.page;
  // Unmarking the page keeps letPassedPageGo from freeing the lines this selection refers to.
  if (find->keepsMatchedPages && find->passedPage == find->matchPage) find->passedPage = -1;
  find->matchStory = find->segment.storyNumber;
  // Unit positions date from when the story was read; unitShift brings them up to date after
  // replacements.
  find->matchStart = a.position + find->unitShift;
  find->matchEnd = b.position + 1 + find->unitShift;
  // The search goes on after the match, so matches never overlap: "aa" is found once in "aaa".
  find->cursor = last + 1;
  ++find->matchCount;
  return match;
}

// A page the search read in itself, found nothing on and left unchanged is
// let go once the search moves past it: a search across a document holds
// one page's stories at a time, not every page's. A page with a match
// stays while the caller may hold its selection, as does one read before
// the search (the view's) and the starting page.
void letPassedPageGo(TRVFind* find) {
  const int32_t index = find->passedPage;
  find->passedPage = -1;
  // The starting page must stay because planPage compares its stories with startStory by address
  // when the search comes round.
  if (index < 0 || index == find->startPage || !trvDocHasPage(find->doc, index)) return;
  TRVPage* page = find->doc->pages[index];
  if (page->pdfPage && fpPageIsModified(page->pdfPage)) return;
  trvPageFree(page);
}

// Plans the next page of the search; false when the search is over.
bool nextPage(TRVFind* find) {
  while (find->pass < 2) {
    while (find->page <= find->lastPage) {
      // Done before the next page is read, so the page just searched is gone by then.
      letPassedPageGo(find);
      const int32_t page = find->page++;
      if (filteredOut(find, page)) continue;
      // A cancel leaves the record cancelled, and trvFindInPages gives null from then on until a
      // reset.
      if (!findReportProgress(find, page)) return false;
      planPage(find, page);
      if (!find->pending.empty()) return true;
    }
    // Starting inside page 4 of a document with pages 0 to 9, pass 0 covers 4 to 9 and pass 1
    // covers 0 to 4. Without a starting line pass 1 ends at 3, and for page 0 it has no pages at
    // all.
    if (find->pass == 0 && find->startPage >= 0) {
      find->pass = 1;
      find->page = 0;
      // Round to the starting character, or to the page before a start at
      // the top of its page.
      find->lastPage = find->startStory ? find->startPage : find->startPage - 1;
    } else {
      find->pass = 2;
    }
  }
  letPassedPageGo(find);
  releaseStart(find);
  return false;
}

}  // namespace

// Adds the counts of the lines before this one: index 3 after lines of 10 and 8 characters is
// position 21.
int32_t findStoryPosition(TLine* line, int32_t index) {
  int32_t position = index;
  for (TLine* at = line->prev; at; at = at->prev) position += at->count;
  return position;
}

void findLoadSegment(TRVFind* find, const FindSegment& segment) {
  find->segment = segment;
  // The units may begin on the line before `from`. The cursor skips them, but they stay in the
  // list as context for whole-word tests.
  find->units = findStoryUnits(find, segment.story, segment.from);
  find->unitShift = 0;
  find->cursor = 0;
  while (find->cursor < find->units.size() && find->units[find->cursor].position < segment.from) ++find->cursor;
  find->end = find->cursor;
  // `to` is excluded: with `from` 40 and `to` 55 the search covers positions 40 to 54. Units past
  // the end stay in the list too.
  while (find->end < find->units.size() && (segment.to < 0 || find->units[find->end].position < segment.to))
    ++find->end;
  find->searching = true;
}

std::vector<TextGalley*> findPageStories(TRVFind* find, int32_t page) {
  std::vector<TextGalley*> stories;
  // Must be asked before trvDocGetPage brings the page in. A page the document already holds is
  // not marked, so this search does not free it.
  if (!trvDocHasPage(find->doc, page)) find->passedPage = find->readPage = page;
  TRVPage* layoutPage = trvDocGetPage(find->doc, page);
  if (!layoutPage || !layoutPage->pdfPage) {
    // An unreadable page counts as one without stories. An error left set would make
    // trvFindInPages end the search here.
    trvClearError();
    return stories;
  }
  if (trvPageReadStories(layoutPage) != 0) trvClearError();
  std::vector<const TLine*> seen;
  for (TextGalley* galley : trvPageGalleysInOrder(layoutPage)) {
    // Tested before the story is noted as seen, so another galley of the same story can still
    // stand for it when this one is locked.
    if (!galley->firstLine || fpVisIsLocked(&galley->node.obj)) continue;
    const TLine* story = fpTLFirstLine(galley->firstLine);
    bool known = false;
    // Galleys threaded together share a first line; only the first in order is kept, or the story
    // would be searched twice.
    for (const TLine* other : seen) known = known || other == story;
    if (known) continue;
    seen.push_back(story);
    stories.push_back(galley);
  }
  return stories;
}

TRVFind* trvFindCreate(TRVDoc* doc, const char16_t* text, int matchCase, int wholeWord) {
  auto* find = new (std::nothrow) TRVFind;
  if (!find) {
    trvSetError(kErrOutOfMemory, "Could not allocate memory for Find");
    return nullptr;
  }
  find->ligatures = trvOutputMapCreateLigatures();
  if (!find->ligatures) {
    delete find;
    return nullptr;
  }
  find->doc = doc;
  find->byFormat = !text;
  if (text) find->text = text;
  find->matchCase = matchCase != 0;
  find->wholeWord = wholeWord != 0;
  // Without a document the last page is -1, so the search finds nothing.
  trvFindReset(find, 0, doc ? trvDocGetPageCount(doc) - 1 : -1);
  return find;
}

void trvFindFree(TRVFind* find) {
  if (!find) return;
  releaseStart(find);
  std::free(find->scope);
  trvOutputMapFree(find->ligatures);
  delete find;
}

// The match count, wildcards and the choice to let matched pages go also outlast a reset.
int trvFindReset(TRVFind* find, int32_t firstPage, int32_t lastPage) {
  releaseStart(find);
  find->page = firstPage;
  find->lastPage = lastPage;
  find->pass = 0;
  find->cancelled = false;
  find->startPage = -1;
  find->passedPage = -1;
  find->readPage = -1;
  find->startNode = nullptr;
  find->firstNode = nullptr;
  find->startStory = nullptr;
  find->pending.clear();
  find->searching = false;
  std::free(find->scope);
  find->scope = nullptr;
  return 0;
}

int trvFindStartAt(TRVFind* find, int32_t page, TLine* line, int32_t position) {
  const int32_t count = trvDocGetPageCount(find->doc);
  // Checked before the reset, so a bad page number leaves the current search as it was.
  if (page < 0 || page >= count) return trvSetError(kErrOutOfRange, "Invalid page number - %d", page);
  trvFindReset(find, page, count - 1);
  find->startPage = page;
  if (!line) return 0;
  find->startStory = fpTLFirstLine(line);
  find->startNode = fpTLGetTextAtPos(line, position);
  find->startPosition = findStoryPosition(line, position);
  find->heldPage = line->page;
  // Held until the search ends, is reset or is freed, since the start refers to lines of this
  // page.
  if (find->heldPage) fpPageAddRef(find->heldPage);
  return 0;
}

int trvFindSetSelection(TRVFind* find, const TLSelect* selection) {
  trvFindReset(find, 0, -1);
  find->scope = fpTLSelectDup(selection);
  if (!find->scope) return trvGetError();
  TLine *startLine = nullptr, *endLine = nullptr;
  int32_t startIndex = 0, endIndex = 0;
  fpTLSelectGetStart(find->scope, &startLine, &startIndex);
  fpTLSelectGetEnd(find->scope, &endLine, &endIndex);
  if (!startLine || !endLine) return trvSetError(kErrOutOfRange, "Cannot reach start/end of selection");
  FPPage* page = startLine->page;
  // The end position is excluded, and both positions count from the start of the story.
  find->pending.push_back({fpTLFirstLine(startLine), page ? page->index : -1, 1, findStoryPosition(startLine, startIndex),
                           findStoryPosition(endLine, endIndex)});
  find->pass = 2;
  return 0;
}

int trvFindSetStartNode(TRVFind* find, VisObj* node) {
  // Call this after trvFindReset, which clears the node.
  find->firstNode = node;
  return 0;
}

int trvFindSetStory(TRVFind* find, TLine* line, int32_t position) {
  trvFindReset(find, 0, -1);
  if (!line) return trvSetError(kErrInvalidArgument, "No story");
  find->startStory = fpTLFirstLine(line);
  find->startNode = fpTLGetTextAtPos(line, position);
  find->startPosition = findStoryPosition(line, position);
  FPPage* page = line->page;
  const int32_t index = page ? page->index : -1;
  // From the position to the story's end, then round from its start.
  find->pending.push_back({find->startStory, index, 1, find->startPosition, -1});
  // A start at 12 queues 12 to the end, then 0 to 11; a start at 0 leaves nothing to go round to.
  if (find->startPosition > 0) find->pending.push_back({find->startStory, index, 1, 0, find->startPosition});
  find->pass = 2;
  return 0;
}

// Each filter turns the other off, since both together would drop every page.
void trvFindSetEvenPages(TRVFind* find) { find->evenOnly = true, find->oddOnly = false; }
void trvFindSetOddPages(TRVFind* find) { find->oddOnly = true, find->evenOnly = false; }
void trvFindSetWildcards(TRVFind* find, int wildcards) { find->wildcards = wildcards != 0; }

void trvFindLetMatchedPagesGo(TRVFind* find) { find->keepsMatchedPages = false; }

int trvFindSetFormat(TRVFind* find, const char* fontName, const FPColour* fill, int notFilled,
                     const FPColour* stroke, int notStroked, float size) {
  FindFormat& format = find->format;
  // Replaces the whole format: a condition not given again is dropped.
  format = {};
  if (fontName) format.fontName = fontName;
  if (fill) format.fill = *fill, format.hasFill = true;
  if (stroke) format.stroke = *stroke, format.hasStroke = true;
  format.notFilled = notFilled != 0;
  format.notStroked = notStroked != 0;
  format.size = size;
  return 0;
}

TLSelect* trvFindInScope(TRVFind* find) {
  for (;;) {
    std::size_t first = 0, last = 0;
    // The segment stays loaded between calls, so the next call resumes at the cursor.
    if (find->searching && findInUnits(find, &first, &last)) return takeMatch(find, first, last);
    find->searching = false;
    if (find->pending.empty()) return nullptr;
    // Copied, because the erase below destroys the queued element.
    const FindSegment segment = find->pending.front();
    find->pending.erase(find->pending.begin());
    findLoadSegment(find, segment);
  }
}

TLSelect* trvFindInPages(TRVFind* find) {
  for (;;) {
    if (TLSelect* match = trvFindInScope(find)) return match;
    // A null from trvFindInScope can also mean a failure, so the error status is tested before
    // another page is planned.
    if (trvGetError() || find->cancelled || !nextPage(find)) return nullptr;
  }
}

TLSelect* trvFindNext(TRVFind* find) {
  if (!find) return nullptr;
  // An old error would otherwise end the search at the first segment without a match.
  trvClearError();
  return trvFindInPages(find);
}

int32_t trvFindMatchPage(const TRVFind* find) { return find->matchPage; }
int32_t trvFindMatchStory(const TRVFind* find) { return find->matchStory; }
int32_t trvFindMatchStart(const TRVFind* find) { return find->matchStart; }
int32_t trvFindMatchEnd(const TRVFind* find) { return find->matchEnd; }
// The pointer belongs to the record and holds only until the next match or trvFindFree.
const char16_t* trvFindPrefix(const TRVFind* find) { return find->prefix.c_str(); }
const char16_t* trvFindSuffix(const TRVFind* find) { return find->suffix.c_str(); }
int32_t trvFindMatchCount(const TRVFind* find) { return find->matchCount; }
