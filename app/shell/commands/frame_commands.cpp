/*
 * Carries out window commands that mostly need a question or a check before they act. Answers come
 * from appPrompt, document changes go through doc_, and whatever the window must show or start
 * goes through host_. Go To Page, Close and Revert do nothing without an open document, and a
 * cancelled question ends a command before its action. The bookmark pane's state lives in app_, so
 * closing a document reuses the same toggle as the menu command.
 */
#include "shell/commands/frame_commands.h"

#include "doc/model/autosave.h"
#include "doc/model/change_state.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/commands/command_ids.h"
#include "shell/link_opener.h"
#include "shell/product_version.h"
#include "shell/prompt.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"

const char* const kFaqAddress = "https://www.tarvel.example/content/FolvoForum";

namespace {

bool userAgrees(int stringId) {
  const PromptMessage message{loadStringA(stringId), loadStringA(kStrAppTitle), PromptIcon::Question,
                              PromptButtons::OkCancel};
  return appPrompt().message(message) == PromptAnswer::Ok;
}

bool openAddress(const char* address) {
  LinkOpener* opener = linkOpener();
  return opener && opener->openUri(address);
}

}  // namespace

std::vector<std::string> helpDocumentArguments(const std::string& path) { return {path, "/action=manual"}; }

// The host reports pages from 0 but takes them from 1. At index 4 the prompt starts with 5;
// accepting 5 leaves the index at 4, so no history entry is pushed.
void FrameCommands::OnGoToPage() {
  if (!doc_->GetFPDoc()) return;
  const int before = host_->GetPageNumber();
  int page = before + 1;
  if (!appPrompt().goToPage(doc_->GetPageCount(), &page)) return;
  // The answer is checked again here, so the host is not given a page outside the document.
  if (page < 1 || page > doc_->GetPageCount()) return;
  host_->GoToPage(page);
  if (host_->GetPageNumber() != before) doc_->PushHistory();
}

void FrameCommands::OnShowBookmarks() {
  app_->ToggleBookmarkPaneShown();
  // The first toggle may have switched the pane off; without a bookmark view a second one switches
  // it back on.
  if (!app_->IsBookmarkPaneShown() && !host_->GetBookmarkView()) app_->ToggleBookmarkPaneShown();
  const bool shown = app_->IsBookmarkPaneShown();
  host_->ShowBookmarkColumn(shown);
}

bool FrameCommands::OnCloseDocument() {
  if (!doc_->GetFPDoc() || !doc_->SaveModified()) return false;
  doc_->SetModifiedFlag(false);
  doc_->OnCloseDocument();
  if (app_->IsBookmarkPaneShown()) OnShowBookmarks();
  host_->ShowNoDocument();
  return true;
}

void FrameCommands::OnRevertToSaved() {
  if (!doc_->GetFPDoc() || doc_->IsUntitled() || !userAgrees(kStrRevertToSaved)) return;
  // The path is held in a local string before the document is replaced by the reopened one.
  const std::string path = doc_->GetPathName();
  fpDocClearModified(doc_->GetFPDoc());
  fpDocRemoveAutosave(path.c_str());
  doc_->SetModifiedFlag(false);
  doc_->OnOpenDocument(path);
}

void FrameCommands::OnQuickStart() { host_->LaunchProgram(helpDocumentArguments(getQuickStartPath())); }

// A manual found on disk starts at once. Otherwise cancelling either question ends the command,
// and the second one gives the user time to finish installing.
void FrameCommands::OnUserManual() {
  const std::string manual = getManualPath();
  if (!fileExists(manual)) {
    if (!userAgrees(kStrManualMissing)) return;
    openAddress(loadStringA(kStrManualDownloadPage));
    if (!userAgrees(kStrPressOkWhenInstalled)) return;
  }
  host_->LaunchProgram(helpDocumentArguments(manual));
}

// The browser starts only once the user agreed to go to the web.
void FrameCommands::OnFaq() {
  const std::string text = std::string("Open the frequently asked questions (") + kFaqAddress + ") in your web browser?";
  const PromptMessage question{text, loadStringA(kStrAppTitle), PromptIcon::Question, PromptButtons::OkCancel};
  if (appPrompt().message(question) == PromptAnswer::Ok) openAddress(kFaqAddress);
}

void FrameCommands::OnSuggestions() { appPrompt().feedback(getProductVersion()); }
