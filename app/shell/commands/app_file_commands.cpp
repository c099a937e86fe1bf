/*
 * Turns the application's file, page and export commands into questions to the user and calls on
 * the host, which does the actual work. A command that needs a file gets its path from a loop that
 * lets only an existing file through, then hands the path on. Opening by dialog or from the recent
 * list, and exporting, first ask the view to end its article edit, and a refusal drops the
 * command. The file dialogs of one object share the last folder.
 */
#include "shell/commands/app_file_commands.h"

#include "doc/page/page.h"
#include "shell/app_context.h"
#include "shell/app_profile.h"
#include "shell/app_state.h"
#include "shell/commands/command_ids.h"
#include "shell/entry_points.h"
#include "shell/export_flow.h"
#include "shell/message_boxes.h"
#include "shell/prompt.h"
#include "shell/recent_files.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"

const char* const kOpenTitle = "Select PDF file to edit";
const char* const kImageFilter =
    "All Images (*.JPG;*.TIF;*.BMP;*.PNG)|*.PNG;*.png; *.bmp; *.tif; *.jpg|JPEG (*.JPG)|*.jpg|TIFF (*.TIF)|*.tif|"
    "BMP (*.BMP)|*.bmp|PNG  (*.PNG)|*.png||";
const char* const kPdfInsertFilter = "All Files (*.*)|*.*|PDF (*.PDF)||";

namespace {

constexpr const char* kImageDialogSection = "Image Dialog";
constexpr const char* kImageFormatKey = "Image Format";

// The stored filter entry: "1" to "5", else 0 (the dialog's own).
int storedImageEntry() {
  const std::string stored = appProfile().read(kImageDialogSection, kImageFormatKey);
  // Length and digit are both checked, so "3" gives 3, while "", "7" and "12" give 0.
  return stored.size() == 1 && stored[0] >= '1' && stored[0] <= '5' ? stored[0] - '0' : 0;
}

std::string folderOf(const std::string& path) {
  // "/docs/a.pdf" gives "/docs"; "a.pdf" has no slash and gives an empty folder.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool hasDocument() { return getDocFPDoc(getCurrentDoc()) != nullptr; }

}  // namespace

// The same question goes round again after a missing file, so what the dialog stored in it, such
// as the filter entry, carries over to the next try.
bool chooseExistingFile(OpenFileQuestion* question, std::string* path) {
  for (;;) {
    if (!appPrompt().chooseFile(question, path)) return false;
    if (fileExists(*path)) return true;
    appPrompt().message({fileNotFoundMessage(*path), question->title, PromptIcon::Exclamation});
  }
}

bool AppFileCommands::ChooseExistingFile(const char* title, const std::string& filter, int* entry,
                                         std::string* path) {
  OpenFileQuestion question{title, filter, lastFolder_, *entry};
  // A cancel returns here, before the caller's entry and the last folder are written, so both keep
  // their values.
  if (!chooseExistingFile(&question, path)) return false;
  *entry = question.filterEntry;
  lastFolder_ = folderOf(*path);
  return true;
}

bool AppFileCommands::ChooseInsertFile(const char* title, const char* filter, bool readEntry, std::string* path) {
  // Only the image dialog starts from the stored entry; the two PDF dialogs start from 0. A
  // successful choice in any of the three stores its entry.
  int entry = readEntry ? storedImageEntry() : 0;
  if (!ChooseExistingFile(title, filter, &entry, path)) return false;
  appProfile().write(kImageDialogSection, kImageFormatKey, std::to_string(entry));
  return true;
}

bool AppFileCommands::ChooseDocument(std::string* path) {
  // The edit is ended before the dialog appears: when the view refuses, the user is not asked for
  // a file at all.
  if (hasDocument() && !host_->EndArticleEdit()) return false;
  int entry = 0;
  return ChooseExistingFile(kOpenTitle, loadStringA(kStrOpenFilter), &entry, path);
}

void AppFileCommands::OnFileOpen() {
  std::string path;
  if (ChooseDocument(&path)) host_->OpenDocument(path);
}

void AppFileCommands::OpenRecentFile(RecentFileList* recent, int index) {
  if (index < 0 || index >= static_cast<int>(recent->Paths().size())) return;
  // A copy, not a reference: Remove below changes the list this text comes from while still using
  // the path.
  const std::string path = recent->Paths()[index];
  if (!fileExists(path)) {
    appPrompt().message({fileNotFoundMessage(path), loadStringA(kStrAppTitle), PromptIcon::Exclamation});
    recent->Remove(path);
    return;
  }
  if (hasDocument() && !host_->EndArticleEdit()) return;
  host_->OpenDocument(path);
}

void AppFileCommands::OnOpenInNewWindow() {
  std::string path;
  if (ChooseDocument(&path)) host_->LaunchNewInstance(path);
}

void AppFileCommands::InsertImageWithDialog(VisObj* replaced) {
  std::string path;
  if (!hasDocument() || !ChooseInsertFile("Select image file to insert into document", kImageFilter, true, &path))
    return;
  host_->InsertImageFile(path, replaced);
}

void AppFileCommands::OnInsertDocument() { ChooseDocumentToInsert(); }

void AppFileCommands::ChooseDocumentToInsert() {
  std::string path;
  if (hasDocument() && ChooseInsertFile("Select PDF file to insert into document", kPdfInsertFilter, false, &path))
    host_->InsertDocumentWithDialog(path);
}

void AppFileCommands::ChoosePdfToPlace() {
  std::string path;
  if (hasDocument() &&
      ChooseInsertFile("Select PDF file to place on to the current page", kPdfInsertFilter, false, &path))
    host_->PlacePdfFromFile(path);
}

bool isDroppedPdf(const std::string& path) {
  // The length test comes first because size() is unsigned and size() - 4 would wrap round on a
  // shorter path. "a.PDF" passes; "a.jpeg" fails, its fourth character from the end being "j".
  if (path.size() < 4 || path[path.size() - 4] != '.') return false;
  std::string extension = path.substr(path.size() - 3);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension == "pdf";
}

void AppFileCommands::OnDropFiles(const std::vector<std::string>& paths) {
  // A first file that is no PDF ends the drop, even when a PDF follows it.
  if (paths.empty() || !isDroppedPdf(paths.front())) return;
  const std::string& path = paths.front();
  if (!hasDocument()) return host_->OpenDocument(path);
  switch (appPrompt().dropFile(path, kDropNothing)) {
    case kDropOpen: host_->OpenDocument(path); break;
    case kDropInsert: host_->InsertDocumentWithDialog(path); break;
    case kDropPlace: host_->PlacePdfFromFile(path); break;
    default: break;
  }
}

void AppFileCommands::OnNewPage() {
  if (hasDocument()) host_->NewPage();
}

void AppFileCommands::OnSelectAll() {
  if (hasDocumentAndData()) host_->RunObjectCommand(cmd::kSelectAll);
}

void AppFileCommands::OnSelectNone() {
  if (hasDocumentAndData()) host_->RunObjectCommand(cmd::kSelectNone);
}

void AppFileCommands::OnDeleteSelection() {
  if (hasDocumentAndData()) host_->RunObjectCommand(cmd::kDeleteSelection);
}

void AppFileCommands::OnExportAs() {
  if (hasDocumentAndData() && host_->EndArticleEdit()) startExportAs(getAppContext());
}

void AppFileCommands::OnExportArticles() {
  if (!hasDocumentAndData()) return;
  host_->EndTextEdit();
  if (!host_->EndArticleEdit()) return;
  startExportArticles(getAppContext());
  SyncCurrentPage();
}

void AppFileCommands::OnExportBatch() {
  if (!isDataFileLoaded()) return;
  host_->EndTextEdit();
  if (!host_->EndArticleEdit()) return;
  SyncCurrentPage();
}

void AppFileCommands::OnPreferences() {
  if (!host_->ShowPreferences()) return;
  if (SollexAppState* app = getAppState()) app->UpdateRulerUnit();
}

void AppFileCommands::SyncCurrentPage() {
  // Needs both a PDF document and a page in the view; with either one missing the current page
  // stays as it was.
  FPDoc* doc = getDocFPDoc(getCurrentDoc());
  FPPage* page = host_->GetPage();
  if (doc && page) fpDocSetCurrentPage(doc, page);
}
