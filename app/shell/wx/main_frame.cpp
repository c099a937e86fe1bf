/*
 * Builds the main window around the page view and connects menus, document and application hooks.
 * Menu events run either through handlers bound here or through the command table, and most
 * document work is passed to doc_, after which ShowDocument refreshes the title. SaveModified
 * guards the steps that would replace or close the document. The constructor installs hooks that
 * point into the frame, and OnClose removes them before the window goes.
 */
#include "shell/wx/main_frame.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/export_flow.h"
#include "shell/entry_points.h"
#include "shell/link_opener.h"
#include "shell/progress_callbacks.h"
#include "shell/prompt.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"
#include "shell/wx/frame_commands.h"
#include "shell/wx/window_place.h"
#include "view/page_view_model.h"
#include "view/wx/page_menu.h"
#include "view/wx/page_printout.h"
#include "view/wx/sollex_view.h"

namespace {

enum FrameCommand {
  // Starting above wxID_HIGHEST keeps these numbers clear of the stock wxWidgets ids used in the
  // same menus.
  kCmdZoomIn = wxID_HIGHEST + 1,
  kCmdZoomOut,
  kCmdActualSize,
  kCmdFitInWindow,
  kCmdFitWidth,
  kCmdFirstPage,
  kCmdPreviousPage,
  kCmdNextPage,
  kCmdLastPage,
  kCmdHistoryBack,
  kCmdHistoryForward,
};

// The Export As command's number.
constexpr int kCmdExportAs = 1174;

constexpr const char* kPdfFiles = "PDF Document (*.pdf)|*.pdf|All Files (*.*)|*.*";

}  // namespace

// `doc` must not be null, as it is used unchecked, and it must stay alive while the frame does;
// the frame does not delete it.
CMainFrame::CMainFrame(CSollexVantaDoc* doc)
    : wxFrame(nullptr, wxID_ANY, loadStringA(kStrAppTitle), wxDefaultPosition, wxSize(800, 600)), doc_(doc) {
  // As a child window, the view is deleted by wxWidgets along with the frame.
  view_ = new CSollexVantaView(this);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(view_, 1, wxEXPAND);
  SetSizer(column);
  MakeMenus();
  CreateStatusBar();
  // Bound after the menus' own handlers, so wxWidgets asks the table first; commands it does not
  // know are skipped on to those handlers.
  BindCommandTable();
  // Looks up the top window on each call instead of capturing the frame, and does nothing if that
  // is no wxFrame. SetStatusText needs a status bar, so CreateStatusBar comes earlier.
  setStatusTextHook([](const std::string& text) {
    if (auto* frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow())) frame->SetStatusText(wxString::FromUTF8(text));
  });
  restoreStatusIdleText();
  // The key is the one OnClose saves under; changing only one of them would lose the stored place.
  restoreWindowRect("Main", this, kRestoreSizeAndPosition);
  doc_->SetView(view_);
  // The lambda holds `this`, so the hook must be cleared before the frame is destroyed.
  doc_->SetSaveModifiedHook([this] { return SaveModified(); });
  setLinkOpener(&opener_);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
  view_->SetFocus();
  setMainWindowHandle(this);
}

CMainFrame::~CMainFrame() { setMainWindowHandle(nullptr); }

void CMainFrame::MakeMenus() {
  auto* file = new wxMenu;
  file->Append(wxID_NEW, "&New\tCtrl+N");
  file->Append(wxID_OPEN, "&Open...\tCtrl+O");
  file->Append(wxID_CLOSE, "&Close");
  file->Append(wxID_SAVE, "&Save\tCtrl+S");
  file->Append(wxID_SAVEAS, "Save &As...");
  file->Append(kCmdExportAs, "&Export As...\tCtrl+E");
  file->AppendSeparator();
  file->Append(wxID_PRINT, "&Print...\tCtrl+P");
  file->AppendSeparator();
  file->Append(wxID_EXIT, "E&xit");
  auto* view = new wxMenu;
  view->Append(kCmdZoomIn, "Zoom &In\tCtrl+=");
  view->Append(kCmdZoomOut, "Zoom &Out\tCtrl+-");
  view->Append(kCmdActualSize, "&Actual Size\tCtrl+1");
  view->Append(kCmdFitInWindow, "Fit in &Window\tCtrl+2");
  view->Append(kCmdFitWidth, "Fit &Width\tCtrl+3");
  view->AppendSeparator();
  view->Append(kCmdFirstPage, "&First Page\tCtrl+Home");
  view->Append(kCmdPreviousPage, "&Previous Page\tCtrl+PgUp");
  view->Append(kCmdNextPage, "&Next Page\tCtrl+PgDn");
  view->Append(kCmdLastPage, "&Last Page\tCtrl+End");
  view->AppendSeparator();
  view->Append(kCmdHistoryBack, "Go &Back\tAlt+Left");
  view->Append(kCmdHistoryForward, "Go For&ward\tAlt+Right");
  // The bar takes ownership of the menus appended to it, and the frame of the bar, so nothing here
  // is deleted by hand.
  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  bar->Append(view, "&View");
  appendPageMenu(this, bar, view_);
  SetMenuBar(bar);
  Bind(wxEVT_MENU, &CMainFrame::OnNew, this, wxID_NEW);
  Bind(wxEVT_MENU, &CMainFrame::OnOpen, this, wxID_OPEN);
  Bind(wxEVT_MENU, &CMainFrame::OnCloseDocument, this, wxID_CLOSE);
  Bind(wxEVT_MENU, &CMainFrame::OnSave, this, wxID_SAVE);
  Bind(wxEVT_MENU, &CMainFrame::OnSaveAs, this, wxID_SAVEAS);
  // Without a document and its data the command does nothing, as the menu item is not disabled
  // here.
  Bind(wxEVT_MENU, [](wxCommandEvent&) {
    if (hasDocumentAndData()) startExportAs(getAppContext());
  }, kCmdExportAs);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { printDocument(this, doc_, view_->GetPageNumber()); }, wxID_PRINT);
  // Close raises the close event, so Exit also passes through OnClose and its save question.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { view_->ZoomIn(); }, kCmdZoomIn);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { view_->ZoomOut(); }, kCmdZoomOut);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { view_->SetZoom(1.0f, kFitActualSize); }, kCmdActualSize);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { view_->SetZoom(view_->GetZoom(), kFitInWindow); }, kCmdFitInWindow);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { view_->SetZoom(view_->GetZoom(), kFitWidth); }, kCmdFitWidth);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { view_->GoToFirstPage(); }, kCmdFirstPage);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { view_->GoToPreviousPage(); }, kCmdPreviousPage);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { view_->GoToNextPage(); }, kCmdNextPage);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { view_->GoToLastPage(); }, kCmdLastPage);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnHistory(true); }, kCmdHistoryBack);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnHistory(false); }, kCmdHistoryForward);
  // wxWidgets sends these update events repeatedly, so the items follow the history with no call
  // from OnHistory.
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(doc_->CanGoBack()); }, kCmdHistoryBack);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(doc_->CanGoForward()); }, kCmdHistoryForward);
}

void CMainFrame::BindCommandTable() {
  registerFrameCommands(*this, commands_);
  // The range also covers the stock ids and the FrameCommand numbers, which is why unknown ids
  // must be skipped: without Skip, Open or Zoom In would end here.
  constexpr int kLastCommand = 65535;
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
    if (!commands_.Has(event.GetId())) {
      event.Skip();
      return;
    }
    commands_.Run(event.GetId());
  }, 1, kLastCommand);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
    if (!commands_.Has(event.GetId())) {
      event.Skip();
      return;
    }
    event.Enable(commands_.IsEnabled(event.GetId()));
    const std::string label = commands_.Label(event.GetId());
    // An empty label leaves the menu text as it was made.
    if (!label.empty()) event.SetText(wxString::FromUTF8(label));
  }, 1, kLastCommand);
}

void CMainFrame::ShowDocument(const CSollexVantaDoc* doc) {
  wxString app = loadStringA(kStrAppTitle);
  // Without a loaded document the title is the application's alone, which is also how it looks
  // after Close.
  if (!doc || !doc->GetFPDoc()) {
    SetTitle(app);
    return;
  }
  const std::string name = doc->IsUntitled() ? "Untitled" : doc->GetTitle();
  SetTitle(wxString::FromUTF8(name) + " - " + app);
}

// True means the caller may go on. Answering No counts as true and gives up the changes; answering
// Yes counts only if the document is no longer modified afterwards, so a cancelled Save As also
// stops the caller.
bool CMainFrame::SaveModified() {
  if (!doc_->GetFPDoc() || !doc_->IsModified()) return true;
  const PromptAnswer answer = appPrompt().message(
      {"Save changes to " + doc_->GetTitle() + "?", loadStringA(kStrAppTitle), PromptIcon::Question, PromptButtons::YesNo});
  if (answer != PromptAnswer::Yes) return true;
  // A blank event will do: OnSave only hands it to OnSaveAs, which ignores it.
  wxCommandEvent save;
  OnSave(save);
  return !doc_->IsModified();
}

bool CMainFrame::SaveTo(const std::string& target) {
  // The document gets the file dialog as a callback, so it can ask for a target itself; OnSaveAs
  // passes an empty target.
  const bool saved = doc_->DoSave(target, [this] { return ChooseSaveTarget(); });
  // Refreshed whatever the result, since the title depends on the document's present name and
  // untitled state.
  ShowDocument(doc_);
  return saved;
}

void CMainFrame::OnOpen(wxCommandEvent&) {
  // Asked before the file dialog, so cancelling that dialog afterwards keeps the document open,
  // perhaps newly saved.
  if (!SaveModified()) return;
  wxFileDialog dialog(this, "Open", wxEmptyString, wxEmptyString, kPdfFiles, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return;
  doc_->OnOpenDocument(dialog.GetPath().utf8_string());
  ShowDocument(doc_);
}

void CMainFrame::OnNew(wxCommandEvent&) {
  if (!SaveModified()) return;
  doc_->OnNewDocument();
  ShowDocument(doc_);
}

void CMainFrame::OnSave(wxCommandEvent& event) {
  if (!doc_->GetFPDoc()) return;
  // An untitled document has no path to save to, so it takes the Save As way.
  if (doc_->IsUntitled()) {
    OnSaveAs(event);
    return;
  }
  SaveTo(doc_->GetPathName());
}

void CMainFrame::OnSaveAs(wxCommandEvent&) {
  if (doc_->GetFPDoc()) SaveTo(std::string());
}

std::string CMainFrame::ChooseSaveTarget() {
  wxFileDialog dialog(this, "Save As", wxEmptyString, wxString::FromUTF8(doc_->GetTitle()), kPdfFiles,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  // An empty string means the dialog was cancelled.
  return dialog.ShowModal() == wxID_OK ? dialog.GetPath().utf8_string() : std::string();
}

void CMainFrame::OnHistory(bool back) {
  if (back ? doc_->HistoryBack() : doc_->HistoryForward()) ShowDocument(doc_);
}

void CMainFrame::OnCloseDocument(wxCommandEvent&) {
  if (!SaveModified()) return;
  doc_->OnCloseDocument();
  ShowDocument(doc_);
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
  doc_->AutoSave();
  // Lets wxWidgets carry on with its own idle work.
  event.Skip();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  // When the close cannot be refused, nothing is asked and unsaved changes are not saved here.
  if (event.CanVeto() && !SaveModified()) {
    event.Veto();
    return;
  }
  // Taken while the window still exists and has its final place.
  saveWindowPosition("Main", this);
  // The view, the opener and the save question all belong to this frame, so the pointers to them
  // are withdrawn before it is destroyed. A veto returns earlier and leaves them in place for
  // continued use.
  doc_->SetView(nullptr);
  doc_->SetSaveModifiedHook(nullptr);
  setLinkOpener(nullptr);
  setStatusTextHook(nullptr);
  // Passes the event on to the default handler, which destroys the window.
  event.Skip();
}
