// Every match replaced, and the text of a ligature glyph kept around it;
// across a document, one changed page held at a time.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "doc/page/page_content.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"
#include "doc/write/content_writer.h"
#include "edit/undo/undo.h"
#include "edit/layout/lines.h"
#include "export/find/find.h"
#include "export/find/find_internal.h"
#include "export/find/replace.h"

int trvReplaceAlterText(TRVFind* find, FPReplaceInfo* info, char16_t** saved) {
  *saved = nullptr;
  const std::u16string prefix = trvFindPrefix(find), suffix = trvFindSuffix(find);
  if (!info->text || (prefix.empty() && suffix.empty())) return 0;
  const std::u16string combined = prefix + info->text + suffix;
  auto* text = static_cast<char16_t*>(std::malloc((combined.size() + 1) * sizeof(char16_t)));
  if (!text) return trvSetError(kErrOutOfMemory, "trvReplaceAlterText");
  combined.copy(text, combined.size());
  text[combined.size()] = 0;
  *saved = info->text;
  info->text = text;
  return 0;
}

namespace {

// Once a replacement's story is re-flowed its lines are laid out: taking
// their changed marks keeps the next re-flow to what the next replacement
// changes (left standing, every replacement re-justified every paragraph
// touched before it). The page stays modified and each line's redraw
// rectangle still covers what it moved over.
void takeReflowedChanges(const FPReplaceInfo* info, TLine* story) {
  if (info->reflowMode != 2) return;
  for (TLine* line = story; line; line = line->next) fpTLLineTakeChanged(line);
}

void afterLayout(const FPReplaceInfo* info, TLine* story) {
  fpTLHideControlChars(story);
  takeReflowedChanges(info, story);
}

// Whether the stories a page's replacements changed still fit: a story
// pushed past its frame (the page's foot, for a page's own text) hides the
// text there, and the search cannot reach the matches it holds.
class FitCheck {
 public:
  void add(TLine* story) {
    if (std::find(stories_.begin(), stories_.end(), story) == stories_.end()) stories_.push_back(story);
  }

  // Checks the stories added since the last check (before their page is
  // let go): the first page whose text no longer fits is kept.
  void check() {
    for (TLine* story : stories_)
      for (TLine* line = story; line && failedPage_ < 0; line = line->next)
        if (line->count > 0 && fpTLLineIsInvisible(line)) failedPage_ = line->page ? line->page->index + 1 : 0;
    stories_.clear();
  }

  // 0, or error 28 naming the first page whose text no longer fits.
  int result(const TRVFind* find) const {
    if (failedPage_ < 0) return 0;
    return trvSetError(kErrLimitCheck,
                       "%d matches were replaced, but the text no longer fits on page %d: what runs past its frame "
                       "is hidden, and matches there may not have been replaced",
                       find->matchCount, failedPage_);
  }

 private:
  std::vector<TLine*> stories_;
  int32_t failedPage_ = -1;  // from 1 (0: a story of no page)
};

// Replace All across a document holds one changed page at a time. Once the
// replacements leave a page the search read in itself, the page's text is
// written back into its content, as a save writes an edited page, and its
// editing state is let go; its share of the undo step becomes one record of
// the content the page drew before (streams the document keeps) instead of
// a record per paragraph. The starting page, a page read before the search
// (the view's) and a page whose content cannot be written whole keep their
// state and their paragraph records.
class PageAtATime {
 public:
  PageAtATime(TRVFind* find, FPReplaceInfo* info)
      : find_(find), info_(info), select_(find->doc ? fpDocGetSelect(find->doc->pdf) : nullptr) {}

  // Before a replacement on `page`: the page changed before is let go when
  // this is another.
  int enter(int32_t page, TLine* story) {
    int rc = 0;
    if (page != page_) {
      rc = leave();
      page_ = page;
      // The search has just read the page of its first match on it.
      ownPage_ = page == find_->readPage && page != find_->startPage;
      mark_ = fpSelectUndoCount(select_);
      firstEntry_ = fpReplaceInfoCount(info_);
    }
    fit_.add(story);
    return rc;
  }

  // After a replacement: what the undo stack holds of the page so far.
  void replaced() { end_ = fpSelectUndoCount(select_); }

  int leave() {
    if (page_ < 0) return 0;
    fit_.check();
    const int32_t page = std::exchange(page_, -1);
    if (!mayLetGo(page)) return 0;
    TRVPage* layoutPage = find_->doc->pages[page];
    FPPageContent before{};
    if (fpPageContentGet(find_->doc->pdf, page, &before) != 0 || fpPageWriteBack(layoutPage->pdfPage) != 0 ||
        fpPageIsModified(layoutPage->pdfPage)) {
      // Not written: the page keeps its edits and their records.
      trvClearError();
      return 0;
    }
    while (fpSelectUndoCount(select_) > mark_) fpSelectUndoRelease(select_, fpSelectUndoPop(select_));
    find_->savedParagraphs.clear();
    fpReplaceInfoForgetPage(info_, layoutPage->pdfPage, firstEntry_);
    trvPageFree(layoutPage);
    return fpSelectUndoSavePageContent(select_, page, &before, "Replace Text");
  }

  int fitResult() const { return fit_.result(find_); }

 private:
  // Read in by the search, not its start, and nothing on the undo stack
  // after the page's own records.
  bool mayLetGo(int32_t page) const {
    return select_ && ownPage_ && trvDocHasPage(find_->doc, page) && fpSelectUndoCount(select_) == end_ &&
           find_->doc->pages[page]->pdfPage;
  }

  TRVFind* find_;
  FPReplaceInfo* info_;
  FPSelect* select_;
  FitCheck fit_;
  int32_t page_ = -1;
  bool ownPage_ = false;
  int32_t mark_ = 0, end_ = 0;
  int32_t firstEntry_ = 0;  // the page's first replaced selection
};

// Every replacement of one Replace All is one undo step: the group opens
// before the first replacement and closes after the last, a failure's
// included; each paragraph is saved for it once.
class OneUndoStep {
 public:
  explicit OneUndoStep(TRVFind* find) : find_(find), select_(find->doc ? fpDocGetSelect(find->doc->pdf) : nullptr) {}
  ~OneUndoStep() {
    if (open_) fpSelectUndoEnd(select_);
    find_->replacingAll = false;
    find_->savedParagraphs.clear();
  }

  int open() {
    find_->savedParagraphs.clear();
    find_->replacingAll = true;
    if (int rc = fpSelectUndoBegin(select_, "Replace Text")) return rc;
    open_ = select_ != nullptr;
    return 0;
  }

 private:
  TRVFind* find_;
  FPSelect* select_;
  bool open_ = false;
};

// The re-flow owed by the story of the last replacements, before the
// replacements go on in another story or page (its page is let go, and its
// fit checked, as laid out).
int settleOwed(TRVFind* find, FPReplaceInfo* info, PageAtATime* pages) {
  TLine* story = find->owedStory;
  if (!story) return 0;
  const int rc = trvReplaceReflowOwed(find, info);
  afterLayout(info, story);
  pages->replaced();
  return rc;
}

int replaceEach(TRVFind* find, FPReplaceInfo* info, PageAtATime* pages) {
  while (TLSelect* match = trvFindNext(find)) {
    info->keepCase = !find->matchCase;
    TLine* story = fpTLFirstLine(match->line);
    const int32_t page = trvFindMatchPage(find);
    int rc = 0;
    if (find->owedStory != story || find->owedPage != page) rc = settleOwed(find, info, pages);
    if (rc == 0) rc = pages->enter(page, story);
    char16_t* saved = nullptr;
    if (rc == 0) rc = trvReplaceAlterText(find, info, &saved);
    if (rc == 0) rc = trvReplaceMatch(find, info, match);
    if (saved) {
      std::free(info->text);
      info->text = saved;
    }
    if (rc == 0) {
      if (!find->owedStory) afterLayout(info, story);
      pages->replaced();
    }
    std::free(match);
    if (rc) return trvGetError() ? trvGetError() : rc;
  }
  return trvGetError();
}

// The replacements made stay laid out after a failure too, and the first
// error and its message stand whatever their re-flow does.
int settleAfter(TRVFind* find, FPReplaceInfo* info, PageAtATime* pages, int rc) {
  if (rc == 0) return settleOwed(find, info, pages);
  const int code = trvGetError();
  const std::string message = trvGetErrorMsg();
  settleOwed(find, info, pages);
  if (code) trvSetError(code, "%s", message.c_str());
  else trvClearError();
  return rc;
}

}  // namespace

int trvReplaceAll(TRVFind* find, FPReplaceInfo* info) {
  find->matchCount = 0;
  fpReplaceInfoClear(info);
  OneUndoStep step(find);
  int rc = step.open();
  if (rc) return rc;
  PageAtATime pages(find, info);
  if ((rc = settleAfter(find, info, &pages, replaceEach(find, info, &pages)))) return rc;
  if (find->cancelled) return trvSetError(kErrUserCancel, "Search cancelled");
  if ((rc = pages.leave())) return rc;
  return pages.fitResult();
}
