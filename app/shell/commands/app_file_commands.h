#pragma once
// The application object's commands that choose a file or run an export
// job: Open, Open in New Window, Insert Image, Insert Document, Place PDF,
// Export As, Export Articles, Export Batch, and the commands it passes to
// the page view (New Page, Select All and None, Delete Selection). Their
// questions go through the prompt; the view and the frame are reached
// through AppCommandHost.
#include <string>
#include <vector>

#include "doc/content/vis_obj.h"
#include "doc/page/page_record.h"
#include "shell/prompt.h"

class AppCommandHost {
 public:
  virtual ~AppCommandHost() = default;
  // False when the view refuses to end its article edit (none running:
  // true).
  virtual bool EndArticleEdit() = 0;
  // The view's text edit ends (its caret and selection go), so that a job
  // reads the document as the edit left it.
  virtual void EndTextEdit() = 0;
  // Opens `path` as the document after the save-changes question.
  virtual void OpenDocument(const std::string& path) = 0;
  virtual void LaunchNewInstance(const std::string& path) = 0;
  // The view's operations (0 or the error).
  virtual int InsertImageFile(const std::string& path, VisObj* replaced) = 0;
  virtual int InsertDocumentWithDialog(const std::string& path) = 0;
  virtual int PlacePdfFromFile(const std::string& path) = 0;
  virtual int NewPage() = 0;
  // Runs object command `id` on the view's selection (0 or the error).
  virtual int RunObjectCommand(int id) = 0;
  // The view's current page record, or null.
  virtual FPPage* GetPage() const = 0;
  // The frame's Preferences dialog; false when it is not there.
  virtual bool ShowPreferences() = 0;
};

// True when `path` ends in ".pdf", the letters in either case.
bool isDroppedPdf(const std::string& path);

// Asks for a file until the user cancels (false) or picks one that exists;
// a missing one is told first (string 829).
bool chooseExistingFile(OpenFileQuestion* question, std::string* path);

class RecentFileList;

class AppFileCommands {
 public:
  explicit AppFileCommands(AppCommandHost* host) : host_(host) {}

  void OnFileOpen();
  void OnOpenInNewWindow();
  // Entry `index` (from 0) of the recent-file list opened as Open opens a
  // file; one that is gone is told (string 829) and leaves the list.
  void OpenRecentFile(RecentFileList* recent, int index);
  // Asks for a picture file and inserts it, in place of `replaced` when
  // it is not null.
  void InsertImageWithDialog(VisObj* replaced);
  // Insert Document: the pages of a chosen PDF inserted where the view's
  // insert dialog says.
  void OnInsertDocument();
  void ChooseDocumentToInsert();
  void ChoosePdfToPlace();
  // Files dropped on the page view: only the first counts, and only a
  // PDF (isDroppedPdf). Without a document it is opened; with one, the
  // dropped-file dialog chooses to open it (after the save-changes
  // question), insert its pages or place one of them.
  void OnDropFiles(const std::vector<std::string>& paths);
  void OnNewPage();
  void OnSelectAll();
  void OnSelectNone();
  void OnDeleteSelection();
  void OnExportAs();
  void OnExportArticles();
  void OnExportBatch();
  void OnPreferences();
  // Makes the view's page the PDF document's current page.
  void SyncCurrentPage();

  // The folder the file dialogs start in: that of the last file chosen.
  const std::string& GetLastFolder() const { return lastFolder_; }

 private:
  // Runs the file dialog until the user cancels or picks an existing
  // file; the chosen file's folder becomes the last folder.
  bool ChooseExistingFile(const char* title, const std::string& filter, int* entry, std::string* path);
  // ChooseExistingFile for the three insert dialogs, which share their
  // filter entry in the profile ("Image Dialog"/"Image Format").
  bool ChooseInsertFile(const char* title, const char* filter, bool readEntry, std::string* path);
  bool ChooseDocument(std::string* path);

  AppCommandHost* host_;
  std::string lastFolder_;
};

// The Open dialog's title and the insert dialogs' filters.
extern const char* const kOpenTitle;
extern const char* const kImageFilter;
extern const char* const kPdfInsertFilter;
