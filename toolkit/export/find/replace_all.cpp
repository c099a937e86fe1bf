// Every match replaced, and the text of a ligature glyph kept around it.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "doc/page/page_record.h"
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

// The stories Replace All changed: a story the replacements pushed past its
// frame (the page's foot, for a page's own text) hides the text there, and
// the search cannot reach the matches it holds.
struct Changed {
  std::vector<TLine*> stories;

  void add(TLine* story) {
    if (std::find(stories.begin(), stories.end(), story) == stories.end()) stories.push_back(story);
  }

  // 0, or error 28 naming the first page whose text no longer fits.
  int checkFit(const TRVFind* find) const {
    for (TLine* story : stories)
      for (TLine* line = story; line; line = line->next)
        if (line->count > 0 && fpTLLineIsInvisible(line))
          return trvSetError(kErrLimitCheck,
                             "%d matches were replaced, but the text no longer fits on page %d: what runs past "
                             "its frame is hidden, and matches there were not replaced",
                             find->matchCount, line->page ? line->page->index + 1 : 0);
    return 0;
  }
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

}  // namespace

int trvReplaceAll(TRVFind* find, FPReplaceInfo* info) {
  find->matchCount = 0;
  fpReplaceInfoClear(info);
  OneUndoStep step(find);
  int rc = step.open();
  if (rc) return rc;
  Changed changed;
  while (TLSelect* match = trvFindNext(find)) {
    info->keepCase = !find->matchCase;
    TLine* story = fpTLFirstLine(match->line);
    changed.add(story);
    char16_t* saved = nullptr;
    rc = trvReplaceAlterText(find, info, &saved);
    if (rc == 0) rc = trvReplaceMatch(find, info, match);
    if (saved) {
      std::free(info->text);
      info->text = saved;
    }
    if (rc == 0) {
      fpTLHideControlChars(story);
      takeReflowedChanges(info, story);
    }
    std::free(match);
    if (rc) return trvGetError() ? trvGetError() : rc;
  }
  if (trvGetError()) return trvGetError();
  if (find->cancelled) return trvSetError(kErrUserCancel, "Search cancelled");
  return changed.checkFit(find);
}
