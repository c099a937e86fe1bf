#include "wx/frame/frame_commands.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "wx/dialogs/find_rep_dialog.h"
#include "wx/dialogs/spell_check_dialog.h"
#include "doc/model/document_access.h"
#include "edit/query/select_query.h"
#include "shell/app_state.h"
#include "shell/commands/app_file_commands.h"
#include "shell/commands/bookmark_commands.h"
#include "shell/commands/command_ids.h"
#include "core/security/security_settings.h"
#include "shell/commands/command_snapshot.h"
#include "shell/commands/doc_properties.h"
#include "shell/commands/frame_commands.h"
#include "shell/commands/tool_commands.h"
#include "shell/commands/object_attributes.h"
#include "shell/message_boxes.h"
#include "shell/entry_points.h"
#include "shell/sollex_doc.h"
#include "shell/key_router.h"
#include "shell/prompt.h"
#include "shell/spell_check.h"
#include "shell/tool_tables.h"
#include "wx/frame/bookmark_splitter.h"
#include "wx/frame/frame_bars.h"
#include "wx/frame/main_frame.h"
#include "wx/frame/modeless_windows.h"
#include "wx/frame/sollex_app.h"
#include "view/page_paint.h"
#include "view/text_format_state.h"
#include "view/view_commands.h"
#include "wx/view/sollex_view.h"

namespace {

// The page view, the frame and the program as the commands see them.
class CommandWindows : public FrameHost, public AppCommandHost, public ToolSelectionView, public BookmarkCommandHost,
                       public ToolButtons {
 public:
  explicit CommandWindows(CMainFrame& frame) : frame_(frame), view_(frame.GetView()), doc_(frame.GetDocument()) {}
  // The window's one document object, with or without a file open.
  CSollexVantaDoc* Document() const { return doc_; }

  FPDoc* GetDocument() const { return view_->GetDocument(); }
  int GetPageNumber() const override { return view_->GetPageNumber(); }
  VantaSelectObj* GetSelectTool() { return view_->GetTools().GetSelectTool(); }
  void GoToPage(int number) override { view_->GoToPage(number); }
  void SetModified() { doc_->SetModifiedFlag(true); }
  void RepaintPage() { view_->Refresh(false); }
  ViewCommands& View() { return view_->Commands(); }

  // FrameHost
  bool GetBookmarkView() const override { return frame_.GetSplitter()->IsBookmarkColumnShown(); }
  void ShowBookmarkColumn(bool show) override {
    if (show) frame_.GetSplitter()->ShowBookmarkColumn();
    else frame_.GetSplitter()->HideBookmarkColumn();
  }
  void SetMenuText(int, const std::string&) override {}
  void ShowNoDocument() override {
    view_->ShowDocument(nullptr, DocViewPosition{});
    frame_.ShowDocument(nullptr);
  }
  bool LaunchProgram(const std::vector<std::string>& arguments) override {
    const std::string program = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    std::vector<const char*> argv{program.c_str()};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_ASYNC) > 0;
  }

  // ToolSelectionView: no box outlines or text blocks yet.
  bool HasToolkitDocument() const override { return doc_->GetFPDoc() != nullptr; }
  void HideRotateMarker() override { View().HideRotationCentre(); }
  void ShowRotateMarker() override { View().ShowRotationCentre(); }
  void ClearRotateMark() override { View().ForgetRotationCentre(); }
  void FinishPenTool(int cancel) override { view_->GetTools().FinishPenTool(cancel); }
  void ClearSelection() override {
    if (VantaSelectObj* tool = GetSelectTool()) tool->ClearSelection();
    view_->Refresh(false);
  }
  void ShowBoxOutlines(int) override {}
  bool SetMouseMode(int mode) override { return view_->SetMouseMode(mode); }
  bool HasActiveTextBlock() const override { return false; }

  // ToolButtons: the buttons of the main and drawing tool bars.
  void SetAccelerators(int table) override { setAccelerators(table); }
  void CheckTool(int command) override { frame_.GetMainToolBar()->ToggleTool(windowIdForCommand(command), true); }
  void UncheckMainTools() override {
    for (const ToolRow& row : kMainToolTable)
      if (row.mouseMode >= 0) frame_.GetMainToolBar()->ToggleTool(windowIdForCommand(row.command), false);
  }
  void CheckDrawingTool(int command) override { frame_.GetDrawingToolBar()->ToggleTool(windowIdForCommand(command), true); }
  void UncheckDrawingTools() override {
    for (const ToolRow* row = kDrawingToolTable; row->command != 0; ++row)
      frame_.GetDrawingToolBar()->ToggleTool(windowIdForCommand(row->command), false);
  }

  // AppCommandHost: an article being drawn is finished (its properties
  // asked) before the document is left or exported; Cancel keeps it. The
  // view has no text edit to end yet.
  bool EndArticleEdit() override { return !view_ || view_->GetTools().Boxes().EndArticleEdit(true) != 0; }
  bool EndTextEdit() override { return true; }
  void OpenDocument(const std::string& path) override {
    if (!doc_->SaveModified()) return;
    doc_->OnOpenDocument(path);
    frame_.ShowDocument(doc_);
  }
  void LaunchNewInstance(const std::string& path) override { static_cast<CSollexVantaApp*>(wxTheApp)->LaunchNewInstance(path); }
  int InsertImageFile(const std::string& path, VisObj* replaced) override {
    return view_->InsertImageFile(path, replaced);
  }
  int InsertDocumentWithDialog(const std::string& path) override {
    return view_->GetPageMenuCommands().InsertDocumentWithDialog(path);
  }
  int PlacePdfFromFile(const std::string& path) override { return view_->PlacePdfFromFile(path); }
  int NewPage() override { return view_->GetPageMenuCommands().OnNewPage(); }
  int RunObjectCommand(int id) override { return RunViewCommand(View(), view_->CommandHost(), id); }
  FPPage* GetPage() const override { return view_->GetPage(); }
  bool ShowPreferences() override { return frame_.ShowPreferences(); }

  // BookmarkCommandHost
  void BeginWaitCursor() override { wxBeginBusyCursor(); }
  void EndWaitCursor() override { wxEndBusyCursor(); }

  // The Properties and Change Log dialogs of the open document.
  void ShowProperties() {
    if (doc_->GetFPDoc() && editDocumentProperties(doc_->GetFPDoc(), doc_->IsUntitled())) SetModified();
  }
  void ShowChangeLog() {
    if (FPDoc* pdf = doc_->GetFPDoc()) showChangeLog(pdf);
  }
  // Document Security: OK marks the document modified.
  void ShowSecurity() {
    if (FPDoc* pdf = doc_->GetFPDoc(); pdf && appPrompt().securitySettings(pdf)) SetModified();
  }

  // Object Attributes: the selected objects, or the selected text while
  // text is edited, take what is chosen, as one undo step, and so do the
  // draw attributes of new objects; without a selection the dialog starts
  // from the draw attributes.
  void ShowObjectAttributes() {
    SelectionColours read;
    const bool selected = View().GetSelectionColours(&read, false);
    const ObjectAttributes before =
        selected ? readObjectAttributes(read) : readDrawAttributes(frame_.GetDrawAttributes());
    ObjectAttributes chosen = before;
    if (!appPrompt().objectAttributes(&chosen)) return;
    storeDrawAttributes(frame_.GetDrawAttributes(), chosen);
    if (selected) {
      if (applyObjectAttributes(View(), before, chosen) != 0) showEngineError();
      SetModified();
      RepaintPage();
    }
    frame_.UpdateColourButton();
  }

  FrameCommandState Snapshot() const {
    FrameCommandState state = readCommandState(doc_, view_->GetPageNumber());
    state.colourDialog = true;
    state.preferencesDialog = true;
    state.securityDialog = true;
    state.toolModes = view_->GetTools().AvailableModes();
    state.mouseMode = view_->GetMouseMode();
    // The Text tool's caret takes Paste, Select All and the Text menu's
    // commands, its selection Copy, Cut and Delete.
    if (const PageTool* tool = view_->GetTools().GetModeTool()) {
      state.textTool = state.textCanPaste = state.editingInStory = tool->HasTextCaret();
      state.textEditing = state.activeBlock = tool->HasTextCaret();
      state.textSelection = tool->HasTextSelection();
      state.connectingBlocks = tool->HasPickedBlock();
    }
    return state;
  }

 private:
  CMainFrame& frame_;
  CSollexVantaView* view_;
  CSollexVantaDoc* doc_;
};

// Everything the registered handlers share, alive as long as the table.
struct CommandSet {
  explicit CommandSet(CMainFrame& frame)
      : windows(frame), frameCommands(&windows, windows.Document(), getAppState()), files(&windows),
        bookmarks(&windows, windows.Document(), &frameCommands, getAppState()), modeless(frame.GetModeless()) {}
  FrameCommandState Snapshot() const {
    FrameCommandState state = windows.Snapshot();
    state.findDialog = true;
    state.findHasSearch = modeless.FindHasSearch();
    return state;
  }
  CommandWindows windows;
  FrameCommands frameCommands;
  AppFileCommands files;
  BookmarkCommands bookmarks;
  ModelessWindows& modeless;
};

// The commands registered here, apart from the object commands.
constexpr int kOwnCommands[] = {
    cmd::kGoToPage, cmd::kCloseDocument, cmd::kRevert, cmd::kQuickStart, cmd::kUserManual, cmd::kFaq,
    cmd::kSuggestions, cmd::kOpen, cmd::kOpenInNewWindow, cmd::kInsertImage, cmd::kReplaceImage,
    cmd::kInsertDocument, cmd::kPlacePdf, cmd::kNewPage, cmd::kSaveSelection, cmd::kDeletePages, cmd::kRotatePages,
    cmd::kExtractPages, cmd::kReorderPages, cmd::kResizePages, cmd::kRemoveCrop, cmd::kExportArticles,
    cmd::kExportBatch, cmd::kPreferences, cmd::kProperties, cmd::kChangeLog, cmd::kExportAs, cmd::kSelectAll,
    cmd::kSelectNone, cmd::kDeleteSelection, cmd::kObjectAttributes, cmd::kFillColour, cmd::kLineColour,
    cmd::kLineColourKey, cmd::kFind, cmd::kReplace, cmd::kFindAgain, cmd::kSpelling, cmd::kCreateBookmarks,
    cmd::kSecurity,
};

bool isOwnCommand(int id) {
  return std::find(std::begin(kOwnCommands), std::end(kOwnCommands), id) != std::end(kOwnCommands);
}

VisObj* selectedImage(CSollexVantaDoc* owner) {
  FPDoc* doc = owner->GetFPDoc();
  return doc ? fpSelectGetFirstImage(fpDocGetSelect(doc)) : nullptr;
}

void runOwn(CommandSet& set, CSollexVantaView* view, int id) {
  PageCommands& pages = view->GetPageCommands();
  PageMenuCommands& more = view->GetPageMenuCommands();
  switch (id) {
    case cmd::kGoToPage: set.frameCommands.OnGoToPage(); break;
    case cmd::kCloseDocument: set.frameCommands.OnCloseDocument(); break;
    case cmd::kRevert: set.frameCommands.OnRevertToSaved(); break;
    case cmd::kQuickStart: set.frameCommands.OnQuickStart(); break;
    case cmd::kUserManual: set.frameCommands.OnUserManual(); break;
    case cmd::kFaq: set.frameCommands.OnFaq(); break;
    case cmd::kSuggestions: set.frameCommands.OnSuggestions(); break;
    case cmd::kOpen: set.files.OnFileOpen(); break;
    case cmd::kOpenInNewWindow: set.files.OnOpenInNewWindow(); break;
    case cmd::kInsertImage: set.files.InsertImageWithDialog(nullptr); break;
    case cmd::kReplaceImage: set.files.InsertImageWithDialog(selectedImage(set.windows.Document())); break;
    case cmd::kInsertDocument: set.files.OnInsertDocument(); break;
    case cmd::kPlacePdf: set.files.ChoosePdfToPlace(); break;
    case cmd::kNewPage: set.files.OnNewPage(); break;
    case cmd::kExportArticles: set.files.OnExportArticles(); break;
    case cmd::kExportBatch: set.files.OnExportBatch(); break;
    case cmd::kPreferences: set.files.OnPreferences(); break;
    case cmd::kExportAs: set.files.OnExportAs(); break;
    case cmd::kSelectAll: set.files.OnSelectAll(); break;
    case cmd::kSelectNone: set.files.OnSelectNone(); break;
    case cmd::kDeleteSelection: set.files.OnDeleteSelection(); break;
    case cmd::kCreateBookmarks: set.bookmarks.OnCreateBookmarks(); break;
    case cmd::kProperties: set.windows.ShowProperties(); break;
    case cmd::kObjectAttributes: case cmd::kFillColour: case cmd::kLineColour: case cmd::kLineColourKey:
      set.windows.ShowObjectAttributes();
      break;
    case cmd::kChangeLog: set.windows.ShowChangeLog(); break;
    case cmd::kSecurity: set.windows.ShowSecurity(); break;
    case cmd::kFind: set.modeless.Find().ShowFind(); break;
    case cmd::kReplace: set.modeless.Find().ShowReplace(); break;
    case cmd::kFindAgain: set.modeless.Find().FindNext(); break;
    case cmd::kSpelling: checkSpelling(&set.modeless.FindHost(), CSpellCheckDialog::SearchStep()); break;
    case cmd::kSaveSelection: view->ExtractSelection(); break;
    case cmd::kDeletePages: pages.OnDeletePages(); break;
    case cmd::kRotatePages: pages.OnRotatePages(); break;
    case cmd::kExtractPages: pages.OnExtractPages(); break;
    case cmd::kReorderPages: more.OnReorderPages(); break;
    case cmd::kResizePages: more.OnResizePages(); break;
    case cmd::kRemoveCrop: more.ShowCropDialogAll(); break;
    default: break;
  }
}

// Files dropped on the page view go to the application's drop command.
class PageDropTarget : public wxFileDropTarget {
 public:
  explicit PageDropTarget(std::shared_ptr<CommandSet> set) : set_(std::move(set)) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
    std::vector<std::string> paths;
    for (const wxString& file : files) paths.push_back(file.utf8_string());
    // After the drop has ended: the dialogs it opens must not run inside it.
    wxTheApp->CallAfter([set = set_, paths] { set->files.OnDropFiles(paths); });
    return true;
  }

 private:
  std::shared_ptr<CommandSet> set_;
};

void addCommand(FrameCommandTable& table, const std::shared_ptr<CommandSet>& set, int id,
                std::function<void()> run) {
  table.Add(
      id, std::move(run), [set, id] { return frameCommandUpdate(id, set->Snapshot()).enabled; },
      [set, id] { return frameCommandUpdate(id, set->Snapshot()).text; });
}

}  // namespace

void registerFrameCommands(CMainFrame& frame, FrameCommandTable& table) {
  auto set = std::make_shared<CommandSet>(frame);
  CSollexVantaView* view = frame.GetView();
  view->SetDropTarget(new PageDropTarget(set));
  frame.SetImageReplacer([set](VisObj* image) { set->files.InsertImageWithDialog(image); });
  for (int id : kOwnCommands) addCommand(table, set, id, [set, view, id] { runOwn(*set, view, id); });
  for (int id = cmd::kToolFirst; id <= cmd::kToolLast; ++id)
    addCommand(table, set, id, [set, id] { OnToolCommand(set->windows, set->windows, id); });
  for (int id = cmd::kDrawFirst; id <= cmd::kDrawLast; ++id)
    addCommand(table, set, id, [set, id] { OnDrawingTool(set->windows, set->windows, id); });
  for (int id = 0; id <= cmd::kFontLast; ++id) {
    if (isTextAttributeCommand(id)) addCommand(table, set, id, [&frame, id] { frame.RunTextCommand(id); });
  }
  // The text-block tool's own commands.
  for (int id : {cmd::kSplitBlocks, cmd::kJoinBlocks})
    addCommand(table, set, id, [set, id] { set->windows.RunObjectCommand(id); });
  for (int id = 0; id <= cmd::kRedo; ++id) {
    if (!isViewCommand(id) || isOwnCommand(id) || isTextAttributeCommand(id)) continue;
    addCommand(table, set, id, [set, id] { set->windows.RunObjectCommand(id); });
  }
}
