// Every match replaced, and the text of a ligature glyph kept around it.
#include <cstdlib>
#include <string>

#include "core/base/error_status.h"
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

}  // namespace

int trvReplaceAll(TRVFind* find, FPReplaceInfo* info) {
  find->matchCount = 0;
  fpReplaceInfoClear(info);
  int rc = 0;
  while (TLSelect* match = trvFindNext(find)) {
    info->keepCase = !find->matchCase;
    TLine* story = fpTLFirstLine(match->line);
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
  return find->cancelled ? trvSetError(kErrUserCancel, "Search cancelled") : 0;
}
