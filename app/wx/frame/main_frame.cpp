#include "wx/frame/main_frame.h"

#include <algorithm>
#include <iterator>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textentry.h>

#include "doc/annotitems/annot_item.h"
#include "doc/content/gstate_ops.h"
#include "doc/model/document_access.h"
#include "edit/query/select_query.h"
#include "shell/commands/command_ids.h"
#include "shell/commands/object_attributes.h"
#include "shell/app_context.h"
#include "shell/app_profile.h"
#include "shell/app_state.h"
#include "shell/bar_state.h"
#include "shell/entry_points.h"
#include "shell/export_flow.h"
#include "shell/commands/command_rows.h"
#include "shell/frame_menus.h"
#include "shell/frame_title.h"
#include "shell/clipboard_owner.h"
#include "shell/key_router.h"
#include "shell/link_dialog_rules.h"
#include "shell/link_opener.h"
#include "shell/message_boxes.h"
#include "shell/navigation_texts.h"
#include "shell/prefs_choices.h"
#include "shell/progress_callbacks.h"
#include "shell/prompt.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"
#include "shell/tool_checks.h"
#include "shell/tool_tables.h"
#include "wx/frame/bookmark_splitter.h"
#include "wx/frame/bookmark_view.h"
#include "wx/frame/frame_bars.h"
#include "wx/dialogs/link_dialog.h"
#include "wx/frame/frame_commands.h"
#include "wx/frame/format_bar.h"
#include "wx/frame/ruler_bar.h"
#include "wx/frame/shown_texts.h"
#include "view/text_format_state.h"
#include "wx/frame/modeless_windows.h"
#include "wx/frame/navigation_bar.h"
#include "wx/base/key_chord.h"
#include "wx/base/timing_trace.h"
#include "wx/base/window_place.h"
#include "view/page_view_model.h"
#include "wx/view/page_printout.h"
#include "wx/view/sollex_view.h"

namespace {

constexpr int kStatusBarId = wxID_ANY;  // window ids stay below 32767
constexpr int kMinimumWidth = 364;
constexpr int kMinimumHeightBesideBars = 124;

CMainFrame* gFrame = nullptr;

// Starts a new update pass of the commands (one snapshot of the state for
// every item of a menu or bar asked together) on each event that may have
// changed what their rules read: any but an update, a repaint or an idle
// pass.
class CommandPasses : public wxEventFilter {
 public:
  explicit CommandPasses(FrameCommandTable& table) : table_(table) {}
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_UPDATE_UI && type != wxEVT_IDLE && type != wxEVT_PAINT && type != wxEVT_ERASE_BACKGROUND)
      table_.NewPass();
    return Event_Skip;
  }

 private:
  FrameCommandTable& table_;
};

void showStatusText(const std::string& text) {
  if (gFrame) gFrame->ShowStatusText(text);
}

}  // namespace

CMainFrame::CMainFrame(CSollexVantaDoc* doc)
    : CFrameWnd(nullptr, wxID_ANY, loadStringA(kStrAppTitle), wxDefaultPosition, wxSize(800, 600),
                PreCreateWindow(0)),
      doc_(doc) {
  OnCreate();
}

long CMainFrame::PreCreateWindow(long style) { return style | wxDEFAULT_FRAME_STYLE; }

void CMainFrame::ActivateFrame(bool show) {
  Show(show);
  if (show) Raise();
}

bool CMainFrame::ShowPreferences() {
  PrefsApplied applied;
  if (!askPreferences(getAppContext(), &applied)) return false;
  if (applied.repaint) view_->Refresh(false);
  UpdateNavigationBar();
  return true;
}

CMainFrame::~CMainFrame() {
  if (passes_) wxEvtHandler::RemoveFilter(passes_.get());
  // A hidden job's frame goes without a close.
  setLinkOpener(nullptr);
  setStatusTextHook(nullptr);
  setMainFrame(nullptr);
  gFrame = nullptr;
  setMainWindowHandle(nullptr);
}

// The bars, the client area and the menus, then the frame takes the main
// frame slot and the saved place and bar state.
bool CMainFrame::OnCreate() {
  gFrame = this;
  toolbar_ = new CMainToolBar(this);
  SetToolBar(toolbar_);
  status_ = new CMainStatusBar;
  status_->Create(this, wxSTB_DEFAULT_STYLE, kStatusBarId, showStatusText);
  SetStatusBar(status_);
  status_->Hide();
  auto* column = new wxBoxSizer(wxVERTICAL);
  drawing_ = createDrawingToolBar(this);
  column->Add(drawing_, 0, wxEXPAND);
  ruler_ = new CRulerBar(this, RulerLinks{[this](RulerViewState* state) { return RulerState(state); },
                                          [this](const RulerDrop& drop) { RulerDropped(drop); },
                                          [this](std::optional<int> x) { RulerGuide(x); }});
  column->Add(ruler_, 0, wxEXPAND);
  OnCreateClient();
  column->Add(splitter_, 1, wxEXPAND);
  navigation_ = new CNavigationBar(this, [this](int id) { RunCommand(id); });
  column->Add(navigation_, 0, wxEXPAND);
  SetSizer(column);
  MakeMenus();
  recent_.Load();
  ShowRecentFiles();
  registerFrameCommands(*this, commands_);
  passes_ = std::make_unique<CommandPasses>(commands_);
  wxEvtHandler::AddFilter(passes_.get());
  Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
  Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this);
  Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
  Bind(wxEVT_KEY_DOWN, &CMainFrame::OnKeyDown, this);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
  Bind(wxEVT_MENU_OPEN, &CMainFrame::OnMenuOpen, this);
  placeMainWindow("Main", this);
  const BarState bars = loadBarState(appProfile());
  ShowBar(toolbar_, bars.toolbar);
  ShowBar(drawing_, bars.drawing);
  ShowBar(navigation_, bars.navigation);
  ShowBar(ruler_, false);
  drawAttributes_.reset(fpvGStateCreate());
  if (!drawAttributes_) return false;
  fpvGStateReset(drawAttributes_.get());
  setMainFrame(this);
  setAccelerators(kAccelNormal);
  setStatusTextHook(showStatusText);
  status_->SetStatusText("Status");
  doc_->SetView(view_);
  setLinkOpener(&opener_);
  OnSizing();
  // The buttons show their state from the first paint on, not from the
  // first idle pass.
  toolbar_->UpdateWindowUI();
  view_->SetFocus();
  setMainWindowHandle(this);
  return true;
}

void CMainFrame::GStateFree::operator()(GState* state) const { fpvGStateFree(state); }

void CMainFrame::OnCreateClient() {
  splitter_ = new CBookmarkSplitter(this, [this] { RunCommand(cmd::kShowBookmarks); });
  view_ = new CSollexVantaView(splitter_);
  splitter_->SetPageView(view_);
  modeless_ = std::make_unique<ModelessWindows>(*this);
}

void CMainFrame::EditLink(AnnotItem* link, ViewPoint a, ViewPoint b) {
  const char* action = link ? trvAnnotGetActionName(link) : nullptr;
  if (link && !(action && linkDialogEdits(action))) {
    showMessage(loadStringA(kStrLinkNotEditable));
    return;
  }
  modeless_->EditLink(link, a, b);
}

void CMainFrame::ShowLinkDialog(AnnotItem* link, ViewPoint first, ViewPoint second) {
  if (doc_->GetFPDoc()) EditLink(link, first, second);
}

CLinkDialog* CMainFrame::GetLinkDialog() const { return &modeless_->Link(); }

std::string CMainFrame::GetLinkTarget() const { return modeless_->Link().GetTarget(); }

int CMainFrame::GetLinkViewMode() const {
  const int mode = modeless_->Link().GetMagnification();
  return mode == kMagnifyFixed || mode == kMagnifyFitView ? mode : kMagnifyFitWindow;
}

void CMainFrame::MakeMenus() {
  auto* bar = new wxMenuBar;
  for (const MenuEntry& top : frameMenus()) bar->Append(MakeMenu(top), wxString::FromUTF8(top.label));
  SetMenuBar(bar);
}

wxMenu* CMainFrame::MakeMenu(const MenuEntry& entry) {
  auto* menu = new wxMenu;
  for (const MenuEntry& item : entry.items) {
    if (isMenuSeparator(item)) {
      menu->AppendSeparator();
    } else if (item.command == 0) {
      menu->AppendSubMenu(MakeMenu(item), wxString::FromUTF8(item.label));
    } else {
      menu->Append(windowIdForCommand(item.command), wxString::FromUTF8(menuItemText(item)),
                   wxString::FromUTF8(commandPrompt(item.command)),
                   textMenuItemCheckable(item.command) ? wxITEM_CHECK : wxITEM_NORMAL);
    }
  }
  return menu;
}

bool CMainFrame::RunCommand(int id) { return commands_.Run(id); }

// The entries stand between the separator before Exit and one of their own.
void CMainFrame::ShowRecentFiles() {
  wxMenu* file = GetMenuBar()->GetMenu(0);
  for (int i = 0; i < RecentFileList::kSize; ++i) {
    const int id = windowIdForCommand(cmd::kRecentFirst + i);
    if (file->FindChildItem(id)) file->Destroy(id);
  }
  if (recentSeparator_) file->Destroy(recentSeparator_);
  recentSeparator_ = nullptr;
  const std::vector<std::string>& paths = recent_.Paths();
  if (paths.empty()) return;
  std::size_t at = file->GetMenuItemCount() - 1;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const int command = cmd::kRecentFirst + static_cast<int>(i);
    file->Insert(at++, windowIdForCommand(command), wxString::FromUTF8(recentFileLabel(static_cast<int>(i), paths[i])),
                 wxString::FromUTF8(commandPrompt(command)));
  }
  recentSeparator_ = file->InsertSeparator(at);
}

void CMainFrame::ShowBar(wxWindow* bar, bool shown) {
  bar->Show(shown);
  Layout();
}

CFormatBar& CMainFrame::FormatBar() {
  if (format_) return *format_;
  format_ = new CFormatBar(this, [this] { return EditedText(); }, [this] { view_->SetFocus(); });
  format_->OnFontChosen([this](const std::string& name) { view_->AddFontMenuItem(name); });
  format_->MoveAfterInTabOrder(drawing_);
  wxSizer* column = GetSizer();
  const wxSizerItemList& items = column->GetChildren();
  const auto below = std::find_if(items.begin(), items.end(), [this](const wxSizerItem* item) {
    return item->GetWindow() == drawing_;
  });
  column->Insert(std::distance(items.begin(), below) + 1, format_, 0, wxEXPAND);
  return *format_;
}

bool CMainFrame::FormatBarShown() const { return format_ && format_->IsShown(); }

void CMainFrame::ToggleFormatBar() { ShowBar(&FormatBar(), !FormatBarShown()); }

void CMainFrame::ZoomFromBox() {
  float zoom = 0;
  if (navigation_->GetZoom(&zoom)) view_->SetZoom(zoom, kFitExplicit);
  CheckZoomButton(3);
  view_->SetFocus();
}

namespace {

BarShowing showing(const wxWindow* bar) {
  if (!bar) return BarShowing::Missing;
  return bar->IsShown() ? BarShowing::Shown : BarShowing::Hidden;
}

}  // namespace

void CMainFrame::ReadBars(FrameCommandState* state) const {
  state->toolBar = showing(toolbar_);
  state->statusBar = showing(navigation_);
  state->drawingBar = showing(drawing_);
  // The format bar is made when text is first edited; until then it is hidden.
  state->formatBar = format_ ? showing(format_) : BarShowing::Hidden;
  state->bookmarksShown = splitter_->IsBookmarkColumnShown();
}

void CMainFrame::ToggleBookmarks() {
  if (splitter_->IsBookmarkColumnShown()) {
    splitter_->HideBookmarkColumn();
  } else if (splitter_->CreateBookmarkColumn(doc_)) {
    splitter_->ShowBookmarkColumn();
  }
}

void CMainFrame::OnMenu(wxCommandEvent& event) {
  if (!commands_.Run(commandForWindowId(event.GetId()))) event.Skip();
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
  const int command = commandForWindowId(event.GetId());
  // Menu items and tool buttons without a handler show disabled; other
  // windows are asked only about the commands they carry. A window's own
  // update (a tool bar's, under its window id) is not a command's: a bar
  // disabled as a whole would take no click.
  const wxObject* source = event.GetEventObject();
  const auto* window = dynamic_cast<const wxWindow*>(source);
  const bool itemOfBar = dynamic_cast<const wxMenu*>(source) ||
                         (dynamic_cast<const wxToolBar*>(source) && window->GetId() != event.GetId());
  if (!commands_.HasHandler(command) && !itemOfBar) {
    event.Skip();
    return;
  }
  // A submenu opens whatever its items allow.
  if (const auto* menu = dynamic_cast<const wxMenu*>(source)) {
    const wxMenuItem* item = menu->FindItem(event.GetId());
    if (item && item->IsSubMenu()) return;
  }
  const CommandUpdate update = commands_.Update(command);
  event.Enable(update.enabled);
  if (dynamic_cast<const wxMenu*>(source) && textMenuItemCheckable(command)) CheckTextMenuItem(event, command);
  if (!update.text.empty()) event.SetText(wxString::FromUTF8(update.text));
  if (dynamic_cast<const wxToolBar*>(source) && isToolCheckButton(command))
    event.Check(toolButtonPressed(command, view_->GetMouseMode(), view_->GetFitMode(), view_->GetPage() != nullptr));
  if (command == cmd::kTogglePictures) {
    const SollexAppState* app = getAppState();
    event.Check(!app || app->GetShowImages() != 0);
  }
}

// Keys typed into a text box are its own; every other key goes through the
// table in force, and a key it does not take goes on to the window.
void CMainFrame::OnCharHook(wxKeyEvent& event) {
  timingMark("key");
  const std::string chord = keyChord(event);
  const int command = dynamic_cast<wxTextEntry*>(FindFocus()) ? 0 : routeKey(chord);
  if (!command || !RunKeyCommand(chord, command)) event.Skip();
}

// With the keyboard on the frame itself, the page view's keys act as they
// do in the view: the arrows turn the page, Home and End go to the ends.
void CMainFrame::OnKeyDown(wxKeyEvent& event) {
  const std::string chord = keyChord(event);
  if (const int command = viewKeyCommand(chord)) {
    RunKeyCommand(chord, command);
    return;
  }
  event.Skip();
}

// The window tests read which command a key reached and whether its rule
// let it run (written before it runs: a dialog it opens holds it).
bool CMainFrame::RunKeyCommand(const std::string& chord, int id) {
  if (id == cmd::kPaste) refreshCopiedObjects();
  const CommandRow* row = findCommandRow(id);
  writeShownText("key", chord, std::string(row ? row->name : "?") + (commands_.IsEnabled(id) ? " runs" : " disabled"));
  return commands_.Run(id);
}

// The frame keeps room for its bars: at least 364 pixels wide and 124
// pixels taller than the main tool bar and the navigation bar.
void CMainFrame::OnSizing() {
  const int bars = toolbar_->GetSize().y + navigation_->GetSize().y;
  SetMinSize(wxSize(kMinimumWidth, bars + kMinimumHeightBesideBars));
}

CSollexVantaView* CMainFrame::GetDocumentView() const { return doc_ && doc_->GetFPDoc() ? view_ : nullptr; }

void CMainFrame::ShowStatusText(const std::string& text) {
  if (text != statusText_) writeShownText("status", "text", text);
  statusText_ = text;
  if (!promptShown_ && navigation_) navigation_->SetStatusText(text);
}

// A menu item's or tool button's prompt stays on the status bar while it
// is highlighted, whatever else reports meanwhile (a repaint's "Ready"); the
// latest of those shows when it goes.
void CMainFrame::DoGiveHelp(const wxString& text, bool show) {
  promptShown_ = show;
  navigation_->SetStatusText(show ? text.utf8_string() : statusText_);
}

void CMainFrame::UpdateColourButton() {
  ButtonColours shown;
  getSelectionColours(doc_->GetFPDoc(), view_->GetPageNumber(), drawAttributes_.get(), &shown);
  UpdateColourButton(shown.fill[0], shown.fill[1], shown.fill[2], shown.line[0], shown.line[1], shown.line[2]);
}

void CMainFrame::UpdateColourButton(int fillRed, int fillGreen, int fillBlue, int lineRed, int lineGreen,
                                    int lineBlue) {
  toolbar_->MakeColourBitmap(fillRed, fillGreen, fillBlue, lineRed, lineGreen, lineBlue);
}

void CMainFrame::UpdateNavigationBar() {
  FPDoc* doc = doc_->GetFPDoc();
  const AppContext* context = getAppContext();
  const int unit = context ? getRulerUnitIndex(context) : 2;
  const int page = view_->GetPageNumber();
  navigation_->ShowPage(pageCounterText(page, doc ? doc_->GetPageCount() : 0), documentPageSizeText(doc, page, unit));
  navigation_->Layout();
}

void CMainFrame::CheckZoomButton(int kind) {
  const int checked = zoomButtonForKind(kind);
  for (int id : {cmd::kActualSize, cmd::kFitInWindow, cmd::kFitWidth}) toolbar_->ToggleTool(id, id == checked);
  UpdateZoomCombo();
}

// Without a document the box shows 100 %.
void CMainFrame::UpdateZoomCombo() { navigation_->SetZoom(GetDocumentView() ? view_->GetZoom() : 1.0f); }

void CMainFrame::ResetSearch() { modeless_->ReleaseFindSearch(); }

void CMainFrame::ClearHighlightRect() { view_->SetFindMark(-1, {}); }

void CMainFrame::SetToolForMode(int mode) {
  if (const int command = toolCommandForMode(mode)) RunCommand(command);
}

void CMainFrame::ShowDocument(const CSollexVantaDoc* doc) {
  ShowTitle();
  // A document opened or saved under a name heads the recent files.
  if (doc && doc->GetFPDoc() && !doc->IsUntitled() && !doc->GetPathName().empty()) {
    recent_.Add(doc->GetPathName());
    ShowRecentFiles();
  }
  if (!doc || !doc->GetFPDoc()) {
    if (splitter_->IsBookmarkColumnShown()) splitter_->HideBookmarkColumn();
  } else {
    splitter_->CreateBookmarkColumn(doc_);
    if (splitter_->IsBookmarkColumnShown()) splitter_->GetBookmarkView()->LoadBookmarks(view_->GetPageNumber());
  }
  UpdateNavigationBar();
  CheckZoomButton(view_->GetFitMode());
  fontMenuLoaded_ = false;
}

// The Font submenu of a new document is filled when a menu first opens:
// reading every page's fonts would hold back the first page shown.
// A menu asks the clipboard whether another instance copied objects, as
// Paste by its key does: enabling cannot ask it while windows paint.
void CMainFrame::OnMenuOpen(wxMenuEvent& event) {
  event.Skip();
  refreshCopiedObjects();
  if (fontMenuLoaded_ || !doc_->GetFPDoc()) return;
  fontMenuLoaded_ = true;
  view_->LoadFontMenu(doc_->GetFPDoc());
}

// The save-changes question; the title follows what a save did.
bool CMainFrame::SaveModified() {
  const bool mayGo = doc_->SaveModified();
  ShowTitle();
  return mayGo;
}

void CMainFrame::NewDocument() {
  if (!SaveModified()) return;
  doc_->OnNewDocument();
  ShowDocument(doc_);
}

void CMainFrame::SaveDocument() {
  doc_->Save();
  ShowDocument(doc_);
}

void CMainFrame::SaveDocumentAs() {
  doc_->SaveAs();
  ShowDocument(doc_);
}

void CMainFrame::GoInHistory(bool back) {
  if (back ? doc_->HistoryBack() : doc_->HistoryForward()) ShowDocument(doc_);
}

void CMainFrame::ShowTitle() {
  const bool open = doc_->GetFPDoc() != nullptr;
  shownModified_ = open && doc_->IsModified();
  SetTitle(wxString::FromUTF8(frameTitle(open ? doc_->GetDisplayName() : std::string(), shownModified_)));
}

// The navigation bar follows the view however it moved (keys, wheel, links)
// and the pages however their number changed; the title follows the
// document's changes.
void CMainFrame::OnIdle(wxIdleEvent& event) {
  doc_->AutoSave();
  commands_.NewPass();
  const int page = doc_->GetFPDoc() ? view_->GetPageNumber() : -1;
  const int count = doc_->GetFPDoc() ? doc_->GetPageCount() : 0;
  const float zoom = view_->GetZoom();
  if (page != shownPage_ || count != shownPageCount_ || zoom != shownZoom_) {
    shownPage_ = page;
    shownPageCount_ = count;
    shownZoom_ = zoom;
    UpdateNavigationBar();
    UpdateZoomCombo();
  }
  if (doc_->GetFPDoc() && doc_->IsModified() != shownModified_) ShowTitle();
  // The colour button follows the selection and its edits.
  FPDoc* pdf = doc_->GetFPDoc();
  const ColourButtonKey key{pdf, page, pdf ? fpSelectCountObjects(fpDocGetSelect(pdf)) : 0,
                            pdf ? fpSelectGetChangeCount(pdf) : 0};
  if (!(key == colourButtonKey_)) {
    colourButtonKey_ = key;
    UpdateColourButton();
  }
  FollowTextEditing();
  event.Skip();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  if (event.CanVeto() && !SaveModified()) {
    event.Veto();
    return;
  }
  saveWindowPosition("Main", this);
  saveBarState(appProfile(), {toolbar_->IsShown(), drawing_->IsShown(), navigation_->IsShown(), FormatBarShown()});
  setMainFrame(nullptr);
  doc_->SetView(nullptr);
  setLinkOpener(nullptr);
  setStatusTextHook(nullptr);
  event.Skip();
}
