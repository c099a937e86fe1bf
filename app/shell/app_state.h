#pragma once
// The application object's own state and the commands on it that need no
// window: the application object (wx/frame/sollex_app.h) derives from it.
#include <string>

struct AnnotItem;
struct AppContext;
struct FPPage;

class SollexAppState {
 public:
  // 1 while the page view draws pictures, 0 while it draws grey boxes in
  // their place (the tool bar's Toggle Pictures switches).
  int GetShowImages() const { return showImages_; }
  void ToggleShowImages() { showImages_ = !showImages_; }
  int IsBookmarkPaneShown() const { return bookmarkPaneShown_; }
  void ToggleBookmarkPaneShown() { bookmarkPaneShown_ = !bookmarkPaneShown_; }
  AppContext* GetContext() const { return context_; }
  // The context's data folder (built-in fonts, New Document.pdf, icons).
  const std::string& GetDataFolder() const;
  int GetRulerUnitIndex() const { return rulerUnitIndex_; }
  // The ruler unit read again from the context (the preferences changed).
  void UpdateRulerUnit();

  // The annotation items made since the program started (owned).
  AnnotItem* GetAnnotList() const { return annots_; }
  void SetAnnotList(AnnotItem* list) { annots_ = list; }
  void FreeAnnotList();
  // Puts `item` in front of the list and writes it into the current
  // document: 0 without an item or a document, else the write's result.
  int AddAnnot(AnnotItem* item);
  // Takes `item`, one of the list's, out of it (freed) after deleting its annotation
  // from the view's current page `page` (null: none); 3 when the page
  // does not hold it, else 0 or the delete's error.
  int DeleteAnnot(AnnotItem* item, FPPage* page);

 protected:
  // Records what the environment's set-up gave.
  void SetEnvironment(AppContext* context, int dataFileFound);

 private:
  friend int isDataFileLoaded();
  AppContext* context_ = nullptr;
  int dataFileFound_ = 0;
  int showImages_ = 1;
  int bookmarkPaneShown_ = 0;
  int rulerUnitIndex_ = 1;
  AnnotItem* annots_ = nullptr;
};

// Deletes the annotation of `item` from the page's /Annots: 0, 3 when the
// page does not hold it, or the delete's error.
int deleteAnnotFromPage(FPPage* page, const AnnotItem* item);

// The one application object's state, or null before it exists.
SollexAppState* getAppState();
void setAppState(SollexAppState* state);

// Whether Folvo.dat was found at start-up.
int isDataFileLoaded();
// isDataFileLoaded when the current document has a PDF document, else 0.
int hasDocumentAndData();

// Whether the path names an existing file.
int fileExists(const std::string& path);

// The path last chosen in an export dialog (empty at first).
void setLastExportPath(const std::string& path);
const std::string& getLastExportPath();

// The commands' first step: 0 when the current document allows extraction;
// else the user is told the document is copy-protected (string 143) and 1.
int refuseWhenExtractionDenied();

