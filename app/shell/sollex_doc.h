#pragma once
// The application's document: one PDF document opened through the toolkit,
// with the engine held while it is open. It opens files (offering a newer
// autosave copy, asking for the password until it is right or cancelled),
// saves them without ever leaving the user's file half-written, autosaves
// on idle, makes new documents from the blank template and closes.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/geometry/geometry_types.h"
#include "core/objects/document_record.h"
#include "core/objects/document_raii.h"
#include "doc/model/document_raii.h"
#include "doc/navigate/dest.h"
#include "shell/autosave_schedule.h"
#include "shell/page_notes.h"

struct History;

// The name of a new document until its first save.
constexpr const char* kUntitledName = "Untitled";
// The creator and producer of a new document.
constexpr const char* kNewDocumentCreator = "Folvo PDF Editor";
struct LinkAction;
struct LinkSource;
struct TRVDoc;

// Where the view stands, kept across a save's reopen.
struct DocViewPosition {
  int page = 0;  // from 0
  float zoom = 1.0f;
  int fitMode = 2;
  int scrollX = 0, scrollY = 0;
  // The mouse mode; -1 for a document newly shown, which starts in the
  // Hand mode.
  int mouseMode = -1;
  // The Text tool's caret on `page` at `caretPlace` (upright page space):
  // a document saved and opened again goes on being edited there.
  bool textCaret = false;
  FPPoint caretPlace{};
};

// The document's view, as the document needs it.
class DocumentView {
 public:
  virtual ~DocumentView() = default;
  virtual DocViewPosition GetPosition() const = 0;
  // The document's PDF document changed (opened, reopened, closed: null);
  // the view shows `position` of it.
  virtual void ShowDocument(FPDoc* doc, const DocViewPosition& position) = 0;
  // Shows the page and view a destination of this document leads to.
  virtual void ShowDestination(const FPDestInfo& dest) { (void)dest; }
  // What is shown, as the history keeps it; false without a page.
  virtual bool GetViewData(FPDestInfo* data) const {
    (void)data;
    return false;
  }
  // The document is about to close, reload or save: the tools let go of
  // its objects.
  virtual void DeleteTools() {}
  // The document is about to be written: the tools complete or drop what
  // they hold (a shape drawn in part) and go.
  virtual void ResetTools(int all) { (void)all; }
  // The changes the view holds (its notes) go into the document before it
  // is written: 0 or the toolkit's error.
  virtual int SaveNoteWidgets() { return 0; }
};

// The files and the clock of the document class: the toolkit's and the
// system's, or a test's that fails steps on demand.
class DocFileLayer {
 public:
  virtual ~DocFileLayer() = default;
  // Copies `from` over `to` whole or not at all: 0 or the toolkit error.
  virtual int copyFile(const std::string& from, const std::string& to);
  // Writes `doc` whole to `path` (replacing it only once complete): 0 or the
  // toolkit error. With `autosave`, `path` is the document's file and the
  // copy beside it is written, leaving the document's state alone.
  virtual int saveDocument(FPDoc* doc, const std::string& path, bool autosave);
  virtual std::time_t now();
};

// Installs the file layer (not owned; null puts the real one back).
void setDocFileLayer(DocFileLayer* layer);

class CSollexVantaDoc {
 public:
  CSollexVantaDoc();
  ~CSollexVantaDoc();
  CSollexVantaDoc(const CSollexVantaDoc&) = delete;
  CSollexVantaDoc& operator=(const CSollexVantaDoc&) = delete;

  void SetView(DocumentView* view) { view_ = view; }
  DocumentView* GetView() const { return view_; }

  // Opens `path`, replacing the open document only when the open succeeds.
  // A newer autosave copy is offered first; while the document wants a
  // password the prompt asks for one. 0, or the toolkit's error (29 when
  // the password was cancelled), told to the user ("Cannot load PDF file")
  // unless cancelled. The document becomes the current one on success.
  int OnOpenDocument(const std::string& path);
  // The open itself: error 5 "File does not exist" for a missing file.
  int OpenFile(const std::string& path);
  int OpenWithBackupCheck(const std::string& path);

  // A new untitled document from the blank template of the data folder.
  bool OnNewDocument();
  bool InitNewDocument();
  // Saves to `target` (the document's own file or another): a first save
  // in place keeps "Backup of <name>" beside it; the file is written to a
  // temporary file and renamed over the target, then reopened at the same
  // view. On any failure the target is as it was, the document stays open
  // with its changes and the user is told. True on success.
  bool OnSaveDocument(const std::string& target);
  // Closes the document (its autosave copy goes with it).
  void OnCloseDocument();
  // On every idle pass: writes the autosave copy when autosave is on and
  // the copy is due (shell/autosave_schedule.h: a minute after the first
  // change it lacks, later at the interval after the last copy). True when
  // a copy was written.
  bool AutoSave();

  // Follows a link's or the history's destination: a page of this document
  // in the view; another PDF file opened here (after the save-changes
  // question); other files and web addresses handed to the desktop. Whatever
  // leaves the document is done only once the user agreed, and only http,
  // https and mailto addresses are opened. `action` may be null (a page).
  void GoToDestination(const FPDestInfo* dest, const LinkAction* action);

  // The link sources of page `page` (index `index`), that page gathered
  // alone the first time (shell/page_links.h viewLinkSources). 0 or the
  // error.
  int GetPageLinkSources(FPPage* page, int index, const LinkSource** sources);
  // Gathers page `index` again after its links changed: 0 or the error.
  int RegatherPageLinks(FPPage* page, int index);

  // The history of views (shell/view_history.h): a list while a document
  // is open, a position pushed on every move between pages.
  void StartHistory();
  void EndHistory();
  // Pushes what the view shows; a failure is told and keeps the position.
  void PushHistory();
  // Back and Forward: the earlier (later) position shown, none pushed; false
  // when there is none.
  bool HistoryBack();
  bool HistoryForward();
  bool CanGoBack() const;
  bool CanGoForward() const;

  // The questions before a save: the user's name when none is stored yet,
  // and a 128-bit encrypted document's 3-letter user password changed
  // first. Then saves to `target`, or where `chooseTarget` says (untitled
  // documents, Save As; empty: cancelled). True when saved.
  bool DoSave(const std::string& target, const std::function<std::string()>& chooseTarget = {});
  // Save: in place, or where the user says for an untitled document. Save
  // As: always where the user says. True when saved.
  bool Save();
  bool SaveAs();
  // The file name chosen in the save dialog ("Save As"), empty when cancelled.
  std::string AskSaveTarget() const;
  // The save-changes question before a modified document goes (Close, Exit,
  // another file opened in its window): Save saves it (a cancelled or
  // failed save keeps it), Don't Save lets it go, Cancel keeps it. True
  // when it may go.
  bool SaveModified();

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified) { modified_ = modified; }
  bool IsUntitled() const { return untitled_; }
  bool IsFromAutosave() const { return fromAutosave_; }

  FPDoc* GetFPDoc() const { return doc_.get(); }
  FPDoc* GetIPDoc() const { return doc_.get(); }
  // The layout document over the PDF document while one is open (the
  // analysis and export see the document through it), else null. Made on
  // first use: it reads every page's annotations, which the first page
  // shown must not wait for.
  TRVDoc* GetTRVDoc();
  // Page-structure edits free the layout document while they change the
  // pages (the PDF document stays open) and make a new one after:
  // 0 or the toolkit's error.
  void DetachLayout();
  int CreateLayout();
  int RebuildLayout();
  // The path and title become the PDF document's file name.
  void UpdatePathFromToolkit();
  // The annotation items of the document (links, boxes, notes), read
  // again: 0 or the toolkit's error (the list is then empty).
  int LoadAnnotations();
  // The list, read on first use.
  AnnotItem* GetAnnotList();
  // Puts `item` in front of the list and writes it into the document: 0
  // or the write's error.
  int AddAnnot(AnnotItem* item);
  // Takes `item` (one of the list's) off its first page and out of the
  // list (freed): 0; 3 when the page did not hold its annotation (the item
  // goes all the same); or the error of a page that cannot be read (the
  // item stays).
  int DeleteAnnot(AnnotItem* item);
  // `item` takes the place of `old` (freed) in the list.
  void ReplaceAnnot(AnnotItem* old, AnnotItem* item);
  // The find window drops its search, the view its tools, and the
  // annotation list goes: they hold the document's text and objects.
  void DropTools();
  const std::string& GetPathName() const { return path_; }
  // The file name without its folder.
  std::string GetTitle() const;
  // What the window calls the document: its file name, or "Untitled".
  std::string GetDisplayName() const { return untitled_ ? kUntitledName : GetTitle(); }
  int GetPageCount() const;

 private:
  // The engine held by the document, with the data files set: 0 or its error.
  int SetUpToolkit();
  int OpenProtected(const std::string& path, folvo::OpenDocPtr* out);
  int OpenAutosaveCopy(const std::string& path, folvo::OpenDocPtr* out);
  bool WriteAndReopen(const std::string& target, bool sameFile, const std::string& fallback);
  // The view's pending changes and the annotation list go into the PDF
  // document: 0 or the toolkit's error.
  int WriteAnnotations();
  void CloseLayout();
  // A new document's Creator and Producer, Author (the user's name) and
  // CreationDate; the template's other entries go.
  void ResetNewDocumentInfo();
  // The view shows `position` of the document taken (after a reopen).
  void RestorePosition(const DocViewPosition& position);
  // Lets go of the toolkit record the document started.
  void ReleaseToolkit();

  struct LayoutRelease {
    void operator()(TRVDoc* layout) const;
  };
  using LayoutPtr = std::unique_ptr<TRVDoc, LayoutRelease>;
  // A layout document over `pdf` (not owned) made with `flags`, or null with the error.
  static LayoutPtr MakeLayout(FPDoc* pdf, const std::string& path, uint32_t flags);
  void TakeDocument(folvo::OpenDocPtr doc, const std::string& path);

  folvo::EngineScope engine_;
  bool toolkitHeld_ = false;
  folvo::OpenDocPtr doc_;
  // Freed before the PDF document it lies over.
  LayoutPtr layout_;
  bool layoutDetached_ = false;
  AnnotListPtr annots_;
  bool annotsLoaded_ = false;
  std::string path_;
  DocumentView* view_ = nullptr;
  bool modified_ = false;
  bool untitled_ = false;
  bool fromAutosave_ = false;
  bool openedWithPassword_ = false;
  AutosaveSchedule autosave_;
  History* history_ = nullptr;
};

// The open document, or null.
CSollexVantaDoc* getDocInstance();

// Joins the toolkit's engine parts (fonts, document, rendering, editing) and points
// the engine at the data files; once, before the first document opens.
void setUpToolkitData(const std::string& dataRoot);

// Starts making the CMYK-to-RGB transform of the installed profile on a
// thread of its own (after setUpToolkitData), for a window about to draw a
// page: the first CMYK colour drawn then waits less, or not at all.
void makeColourTransformAhead();

// The password question of attempt `attempt` (0 first): the password typed,
// or false when cancelled.
bool askDocumentPassword(int attempt, const std::string& fileName, std::string* password);

// "Backup of <name>" beside `path`, made once from the file as it is: 0
// when it exists or was made, else the copy's error (6 "Invalid filename for
// backup" for an empty path).
int makeBackupCopy(const std::string& path);

// True when `a` and `b` name the same file on disk (its identity, not its
// spelling); false when either does not exist.
bool isSameFile(const std::string& a, const std::string& b);

// The analysis flags of an opened document's layout document: the
// toolkit's defaults without Remove Overprint (0x1600001).
uint32_t docAnalysisFlags();

// The path of the blank template of new documents in `dataFolder`.
std::string newDocumentTemplate(const std::string& dataFolder);
