/*
 * Runs the bookmark command from question to result: without a layout document it ends silently,
 * existing bookmarks need the user's Yes, and the wait cursor covers the building and the message
 * or pane update after it.
 */
#include "shell/commands/bookmark_commands.h"

#include <string>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "export/bookmarks/synthetic_export.h"
#include "shell/app_state.h"
#include "shell/commands/frame_commands.h"
#include "shell/prompt.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"

namespace {

bool userWantsMore() {
  const PromptMessage question{loadStringA(kStrAlreadyBookmarked), loadStringA(kStrAppTitle), PromptIcon::Question,
                               PromptButtons::YesNo};
  return appPrompt().message(question) == PromptAnswer::Yes;
}

void showFailure() {
  const std::string text = std::string(loadStringA(kStrBookmarksFailed)) + trvGetErrorMsg();
  appPrompt().message({text, loadStringA(kStrAppTitle), PromptIcon::Exclamation, PromptButtons::Ok});
}

}  // namespace

void BookmarkCommands::OnCreateBookmarks() {
  TRVDoc* layout = doc_->GetTRVDoc();
  if (!layout) return;
  if (trvDocCountBookmarks(layout) > 0 && !userWantsMore()) return;
  const int page = host_->GetPageNumber();
  host_->BeginWaitCursor();
  // A page of -1, no view, becomes 0, so that the building starts at the first page.
  const int rc = trvDocCreateBookmarks(layout, nullptr, page < 0 ? 0 : page);
  if (rc != 0) {
    showFailure();
  } else {
    doc_->SetModifiedFlag(true);
    // A pane already shown gets the call twice: the first closes it, the second opens it with the
    // new bookmarks.
    if (app_->IsBookmarkPaneShown()) frame_->OnShowBookmarks();
    frame_->OnShowBookmarks();
  }
  host_->EndWaitCursor();
}
