/*
 * Connects command numbers to the code that carries them out. registerFrameCommands builds one
 * shared CommandSet, then gives the command table a snapshot function and a handler for each row
 * of kHandlers. A handler gets the set and the chosen number, and passes the work to the view, the
 * frame or one of the command classes. Those classes reach the windows again through
 * CommandWindows, which implements their host interfaces. The table, the image replacer and the
 * drop target share ownership of the set, but the frame, view and document behind it are only
 * borrowed.
 */
#include "wx/frame/frame_commands.h"

#include <cstring>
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
#include "core/text/page_range.h"
#include "doc/annotitems/annot_item.h"
#include "doc/model/document_access.h"
#include "export/job/box_lookups.h"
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
#include "shell/app_context.h"
#include "shell/box_exports.h"
#include "shell/message_boxes.h"
#include "shell/string_table.h"
#include "shell/product_version.h"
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
#include "wx/frame/navigation_bar.h"
#include "wx/frame/sollex_app.h"
#include "view/page_paint.h"
#include "view/text_format_state.h"
#include "view/tools/select_tool_facts.h"
#include "view/view_commands.h"
#include "wx/view/page_printout.h"
#include "wx/view/sollex_view.h"

namespace {

// The page view, the frame and the program as the commands see them.
class CommandWindows : public FrameHost, public AppCommandHost, public ToolSelectionView, public BookmarkCommandHost,
                       public ToolButtons {
 public:
  // The view and document are read from the frame once and kept as plain pointers. The frame must
  // therefore have both before the commands are registered, and must not replace them while a
  // handler can still run.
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
  // The view lets go of the document first, going back to a default position, and then the frame
  // is told with the same null.
  void ShowNoDocument() override {
    view_->ShowDocument(nullptr, DocViewPosition{});
    frame_.ShowDocument(nullptr);
  }
  bool LaunchProgram(const std::vector<std::string>& arguments) override {
    const std::string program = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    // By convention the first argument is the program itself. The array only borrows the
    // characters of `program` and `arguments`, so both must stay unchanged until wxExecute
    // returns.
    std::vector<const char*> argv{program.c_str()};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    // wxExecute finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // An asynchronous wxExecute gives the new process id, or 0 if nothing could be started. True
    // therefore means that the program was launched, not that it has finished or succeeded.
    return wxExecute(argv.data(), wxEXEC_ASYNC) > 0;
  }

  // ToolSelectionView
  bool HasToolkitDocument() const override { return doc_->GetFPDoc() != nullptr; }
  void HideRotateMarker() override { View().HideRotationCentre(); }
  void ShowRotateMarker() override { View().ShowRotationCentre(); }
  void ClearRotateMark() override { View().ForgetRotationCentre(); }
  void FinishPenTool(int cancel) override { view_->GetTools().FinishPenTool(cancel); }
  // The selection tool may be absent, hence the test; the page is repainted in either case.
  void ClearSelection() override {
    if (VantaSelectObj* tool = GetSelectTool()) tool->ClearSelection();
    view_->Refresh(false);
  }
  bool SetMouseMode(int mode) override { return view_->SetMouseMode(mode); }
  // The tool of the current mouse mode answers here, and a block counts as active only while that
  // tool has a text caret. No tool for the mode means false.
  bool HasActiveTextBlock() const override {
    const PageTool* tool = view_->GetTools().GetModeTool();
    return tool && tool->HasTextCaret();
  }

  // ToolButtons: the buttons of the main and drawing tool bars.
  void SetAccelerators(int table) override { setAccelerators(table); }
  void CheckTool(int command) override { frame_.GetMainToolBar()->ToggleTool(windowIdForCommand(command), true); }
  // Only rows with a mouse mode of 0 or more are released. Buttons with a negative mode do not
  // stand for a mouse mode, so their state is left alone when the tool changes.
  void UncheckMainTools() override {
    for (const ToolRow& row : kMainToolTable)
      if (row.mouseMode >= 0) frame_.GetMainToolBar()->ToggleTool(windowIdForCommand(row.command), false);
  }
  void CheckDrawingTool(int command) override { frame_.GetDrawingToolBar()->ToggleTool(windowIdForCommand(command), true); }
  // Every row of the drawing table is released, without the mouse mode test of the main bar. The
  // row with command 0 ends the table and has no button.
  void UncheckDrawingTools() override {
    for (const ToolRow* row = kDrawingToolTable; row->command != 0; ++row)
      frame_.GetDrawingToolBar()->ToggleTool(windowIdForCommand(row->command), false);
  }

  // AppCommandHost: an article being drawn is finished (its properties
  // asked) before the document is left or exported; Cancel keeps it.
  bool EndArticleEdit() override { return !view_ || view_->GetTools().Boxes().EndArticleEdit(true) != 0; }
  // The repaint is spared when the tools report that no edit was ended.
  void EndTextEdit() override {
    if (view_->GetTools().EndTextEdit()) view_->Refresh(false);
  }
  void OpenDocument(const std::string& path) override {
    // The window has a single document object, so opening a file replaces what it holds. Unsaved
    // changes must be settled first, and a false answer leaves the present document open.
    if (!doc_->SaveModified()) return;
    doc_->OnOpenDocument(path);
    frame_.ShowDocument(doc_);
  }
  // The cast is unchecked and relies on the running application object being a CSollexVantaApp.
  void LaunchNewInstance(const std::string& path) override { static_cast<CSollexVantaApp*>(wxTheApp)->LaunchNewInstance(path); }
  int InsertImageFile(const std::string& path, VisObj* replaced) override {
    return view_->InsertImageFile(path, replaced);
  }
  int InsertDocumentWithDialog(const std::string& path) override {
    return view_->GetPageMenuCommands().InsertDocumentWithDialog(path);
  }
  int PlacePdfFromFile(const std::string& path) override { return view_->PlacePdfFromFile(path); }
  int NewPage() override { return view_->GetPageMenuCommands().OnNewPage(); }
  // Undo, the clipboard, grouping, clipping and the other commands on objects all pass through
  // here; the id alone tells RunViewCommand which one is meant.
  int RunObjectCommand(int id) override { return RunViewCommand(View(), view_->CommandHost(), id); }
  FPPage* GetPage() const override { return view_->GetPage(); }
  bool ShowPreferences() override { return frame_.ShowPreferences(); }

  // BookmarkCommandHost
  void BeginWaitCursor() override { wxBeginBusyCursor(); }
  void EndWaitCursor() override { wxEndBusyCursor(); }

  // The Properties and Change Log dialogs of the open document.
  void ShowProperties() {
    // The dialog opens only with a document, and the modified flag is set only when the dialog
    // reports a change.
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
    // `before` is kept apart from `chosen` so that applyObjectAttributes can be given both the
    // starting values and the chosen ones.
    const ObjectAttributes before =
        selected ? readObjectAttributes(read) : readDrawAttributes(frame_.GetDrawAttributes());
    ObjectAttributes chosen = before;
    // Cancel leaves before anything is stored, so the draw attributes, the selection and the
    // modified flag all stay as they were.
    if (!appPrompt().objectAttributes(&chosen)) return;
    // The choice is stored for new objects whether or not something is selected, so the next
    // object drawn takes the colours last given to a selection.
    storeDrawAttributes(frame_.GetDrawAttributes(), chosen);
    if (selected) {
      // A result other than 0 brings up the engine's error message; the document is marked
      // modified and the page repainted after either result.
      if (applyObjectAttributes(View(), before, chosen) != 0) showEngineError();
      SetModified();
      RepaintPage();
    }
    // This comes after storeDrawAttributes, because the button shows the draw attributes just
    // stored.
    frame_.UpdateColourButton();
  }

  // Starts from what the document alone can tell and then fills in what only the windows know. The
  // order matters, since the later assignments replace values that readCommandState set.
  FrameCommandState Snapshot() const {
    FrameCommandState state = readCommandState(doc_, view_->GetPageNumber());
    // The selection tool answers for its selection, as the edit rule asks.
    if (state.toolkitDocument)
      state.edit = readSelectToolFacts(view_->GetTools().GetSelectTool(), doc_->GetFPDoc(), state.pageNumber);
    // This frame has these dialogs, the bookmark pane and the tool modes whatever document is
    // open, so the flags are set without a condition.
    state.colourDialog = true;
    state.preferencesDialog = true;
    state.securityDialog = true;
    state.bookmarkPane = true;
    state.toolModes = view_->GetTools().AvailableModes();
    state.mouseMode = view_->GetMouseMode();
    // The Text tool's caret takes Paste, Select All and the Text menu's
    // commands, its selection Copy, Cut and Delete.
    if (const PageTool* tool = view_->GetTools().GetModeTool()) {
      // Five flags follow the caret and one the selected text. With a caret but nothing selected,
      // textCanPaste is true while textSelection is false. If the mode has no tool, these flags
      // keep the values readCommandState gave them.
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

// Everything the handlers share, alive as long as the table.
struct CommandSet {
  // Other members are given the addresses of `windows` and `frameCommands` here. The set is
  // therefore made once and shared by pointer; a copy would hold members tied to the first set.
  explicit CommandSet(CMainFrame& main)
      : frame(main), view(main.GetView()), windows(main), frameCommands(&windows, windows.Document(), getAppState()),
        files(&windows), bookmarks(&windows, windows.Document(), &frameCommands, getAppState()),
        modeless(main.GetModeless()) {}
  // Adds to the windows' snapshot what the frame and its modeless windows know. ReadBars comes
  // last and fills in the same state, so it can see and change everything set before it.
  FrameCommandState Snapshot() const {
    FrameCommandState state = windows.Snapshot();
    state.findDialog = true;
    state.findHasSearch = modeless.FindHasSearch();
    frame.ReadBars(&state);
    return state;
  }
  // The page view's own commands on its selection or edited text.
  void RunViewCommand(int id) { windows.RunObjectCommand(id); }
  // The text caret moves by words and to the story's ends (with Shift held,
  // the selection follows), as the text tool moves it by its keys.
  void MoveTextCaret(int id) {
    // The plain and the selecting command give the same key: kWordLeft and kSelectWordLeft both
    // become ToolKey::WordLeft. Whether the selection follows is not passed on from here. An id
    // not named in the chain ends as StoryEnd, which is how kStoryEnd and kSelectStoryEnd get
    // there.
    const ToolKey key = id == cmd::kWordLeft || id == cmd::kSelectWordLeft     ? ToolKey::WordLeft
                        : id == cmd::kWordRight || id == cmd::kSelectWordRight ? ToolKey::WordRight
                        : id == cmd::kStoryStart || id == cmd::kSelectStoryStart ? ToolKey::StoryStart
                                                                                 : ToolKey::StoryEnd;
    // The view is repainted only if the tool took the key.
    if (view->GetTools().HandleKeyDown(key)) view->Refresh(false);
  }
  // No Fill and No Line act on the selected objects or text; without
  // either, on the draw attributes that new objects take, as Object
  // Attributes does, and the colour button shows it.
  void RemoveColour(int id) {
    SelectionColours read;
    // With a selection, the view command does all the work, and the draw attributes and the colour
    // button are not touched.
    if (windows.View().GetSelectionColours(&read, false)) return RunViewCommand(id);
    GState* style = frame.GetDrawAttributes();
    // All the attributes are read, one kind is set to None and all are written back, so the others
    // keep their values. No Fill, for example, leaves the stroke as it was.
    ObjectAttributes attributes = readDrawAttributes(style);
    (id == cmd::kNoFill ? attributes.fill : attributes.stroke).kind = AttributeColour::None;
    storeDrawAttributes(style, attributes);
    frame.UpdateColourButton();
  }
  // The image-box or table-box export of the box the Image Box or Table
  // Box tool marked, else of the first such box of the page shown; without
  // one the user is told how to make one.
  void ExportBox(int id) {
    const bool image = id == cmd::kExportImageBox;
    const char* subtype = image ? kAnnotImageBox : kAnnotTableBox;
    CSollexVantaDoc* doc = windows.Document();
    AnnotItem* list = doc->GetAnnotList();
    const int page = view->GetPageNumber(), pages = doc->GetPageCount();
    AnnotItem* box = view->GetTools().Boxes().LinkBox().GetAnnot();
    // A marked box counts only if it is of the kind being exported. With a table box marked,
    // Export Image Box passes it over and looks for the first image box of the page.
    if (!box || !box->subtype || std::strcmp(box->subtype->text, subtype) != 0)
      box = findBoxItem(list, subtype, page, pages);
    if (!box) {
      appPrompt().message({image ? "This page has no image box: draw one with the Image Box tool first."
                                 : "This page has no table box: draw one with the Table Box tool first.",
                           loadStringA(kStrAppTitle)});
      return;
    }
    // The number is the box's place among the boxes of its kind on the page shown, counted from 1.
    // If it is the third, the loop passes two others and ends with 3. Each search starts after the
    // last match, and the walk also stops when the list runs out.
    int number = 1;
    for (AnnotItem* each = findBoxItem(list, subtype, page, pages); each && each != box;
         each = findBoxItem(trvAnnotNext(each), subtype, page, pages))
      ++number;
    // Both exports get the rectangle and the number; a table box also passes the part count of its
    // page range.
    if (image) exportImageBox(getAppContext(), &box->rect, number);
    else exportTableBox(getAppContext(), &box->rect, number, pageRangePartCount(&box->pages, 0));
  }
  // Null without a document, and Replace Image then makes the same call as Insert Image, which
  // passes null for the image to be replaced.
  VisObj* SelectedImage() const {
    FPDoc* doc = windows.Document()->GetFPDoc();
    return doc ? fpSelectGetFirstImage(fpDocGetSelect(doc)) : nullptr;
  }

  CMainFrame& frame;
  CSollexVantaView* view;
  // Must stay declared before the command classes below. Members are built in the order of their
  // declaration, and those classes take the address of `windows` and call its Document() while
  // they are being built. For the same reason `frameCommands` must come before `bookmarks`.
  CommandWindows windows;
  FrameCommands frameCommands;
  AppFileCommands files;
  BookmarkCommands bookmarks;
  // Belongs to the frame; the set only refers to it, so the find windows opened by commands are
  // the same ones the frame knows.
  ModelessWindows& modeless;
};

// A command's handler: a plain function of the shared set and the number
// the command was given by (a row for several numbers gets each of them).
using CommandHandler = void (*)(CommandSet& set, int id);

// Ties a command row to its code. The handler is a plain function pointer, so the lambdas in
// kHandlers must capture nothing and take all they need from the set.
struct HandlerRow {
  int id;  // its command row's first number
  CommandHandler run;
};

void runViewCommand(CommandSet& set, int id) { set.RunViewCommand(id); }
// The rows for fonts, sizes, alignment and spacing share this handler, so the frame has to tell
// them apart by the id. The sizes take 17 rows, from kSizeFirst to kSizeFirst + 16.
void runTextCommand(CommandSet& set, int id) { set.frame.RunTextCommand(id); }
void moveTextCaret(CommandSet& set, int id) { set.MoveTextCaret(id); }
// `windows` is passed twice because the one object fills both roles the call asks for: it answers
// for the selection and mouse mode, and it sets the buttons.
void chooseTool(CommandSet& set, int id) { OnToolCommand(set.windows, set.windows, id); }
void chooseDrawingTool(CommandSet& set, int id) { OnDrawingTool(set.windows, set.windows, id); }
// The id is dropped on purpose: the fill colour, line colour and attribute commands all open the
// same dialog.
void showObjectAttributes(CommandSet& set, int) { set.windows.ShowObjectAttributes(); }
void removeColour(CommandSet& set, int id) { set.RemoveColour(id); }
// Last Page is the default case, so any further command given this handler would also go to the
// last page unless it gets a case of its own. The navigation bar is updated after the move, to
// show the new page.
void goToPage(CommandSet& set, int id) {
  switch (id) {
    case cmd::kFirstPage: set.view->GoToFirstPage(); break;
    case cmd::kPreviousPage: set.view->GoToPreviousPage(); break;
    case cmd::kNextPage: set.view->GoToNextPage(); break;
    default: set.view->GoToLastPage(); break;
  }
  set.frame.UpdateNavigationBar();
}
void scrollView(CommandSet& set, int id) {
  // The id's distance from kPageUp is the index, so the four commands must be numbered in a row in
  // this order. kLineUp, for instance, has to be kPageUp + 2 to pick kStepLineUp. Another id would
  // read outside the array.
  constexpr int kSteps[] = {kStepPageUp, kStepPageDown, kStepLineUp, kStepLineDown};
  set.view->ScrollStep(kSteps[id - cmd::kPageUp]);
}
void zoomToFit(CommandSet& set, int id) {
  // The id's distance from kActualSize is used both as the fit mode and as the button to check, so
  // the numbering of the three commands matters. Actual Size gives zoom 1.0 and mode 0; the two
  // fit commands pass the present zoom with their own mode. Zoom In and Zoom Out check button 3
  // instead.
  set.view->SetZoom(id == cmd::kActualSize ? 1.0f : set.view->GetZoom(), id - cmd::kActualSize);
  set.frame.CheckZoomButton(id - cmd::kActualSize);
}

// The handler of each command row.
constexpr HandlerRow kHandlers[] = {
    // File
    {57600, [](CommandSet& s, int) { s.frame.NewDocument(); }},
    {cmd::kOpen, [](CommandSet& s, int) { s.files.OnFileOpen(); }},
    {cmd::kOpenInNewWindow, [](CommandSet& s, int) { s.files.OnOpenInNewWindow(); }},
    {cmd::kRecentFirst,
     [](CommandSet& s, int id) {
       // One row serves all the recent files. The id's distance from the first gives the entry, so
       // kRecentFirst + 2 opens the entry with index 2.
       s.files.OpenRecentFile(&s.frame.RecentFiles(), id - cmd::kRecentFirst);
       // The list is shown again afterwards, since opening a file may have changed it.
       s.frame.ShowRecentFiles();
     }},
    {cmd::kCloseDocument, [](CommandSet& s, int) { s.frameCommands.OnCloseDocument(); }},
    {cmd::kSave, [](CommandSet& s, int) { s.frame.SaveDocument(); }},
    {cmd::kSaveAs, [](CommandSet& s, int) { s.frame.SaveDocumentAs(); }},
    {cmd::kRevert, [](CommandSet& s, int) { s.frameCommands.OnRevertToSaved(); }},
    {cmd::kExportAs, [](CommandSet& s, int) { s.files.OnExportAs(); }},
    {cmd::kExportArticles, [](CommandSet& s, int) { s.files.OnExportArticles(); }},
    {cmd::kExportImageBox, [](CommandSet& s, int id) { s.ExportBox(id); }},
    {cmd::kExportTableBox, [](CommandSet& s, int id) { s.ExportBox(id); }},
    {cmd::kProperties, [](CommandSet& s, int) { s.windows.ShowProperties(); }},
    {cmd::kSecurity, [](CommandSet& s, int) { s.windows.ShowSecurity(); }},
    {cmd::kChangeLog, [](CommandSet& s, int) { s.windows.ShowChangeLog(); }},
    {cmd::kPrint, [](CommandSet& s, int) { printDocument(&s.frame, s.windows.Document(), s.view->GetPageNumber()); }},
    {57665, [](CommandSet& s, int) { s.frame.Close(); }},
    // Edit
    {cmd::kUndo, runViewCommand},
    {cmd::kRedo, runViewCommand},
    {cmd::kCut, runViewCommand},
    {cmd::kCopy, runViewCommand},
    {cmd::kPaste, runViewCommand},
    {cmd::kDeleteSelection, [](CommandSet& s, int) { s.files.OnDeleteSelection(); }},
    {cmd::kSelectAll, [](CommandSet& s, int) { s.files.OnSelectAll(); }},
    {cmd::kSelectNone, [](CommandSet& s, int) { s.files.OnSelectNone(); }},
    {cmd::kFind, [](CommandSet& s, int) { s.modeless.Find().ShowFind(); }},
    {cmd::kFindAgain, [](CommandSet& s, int) { s.modeless.Find().FindNext(); }},
    {cmd::kReplace, [](CommandSet& s, int) { s.modeless.Find().ShowReplace(); }},
    {cmd::kSpelling, [](CommandSet& s, int) { checkSpelling(&s.modeless.FindHost(), CSpellCheckDialog::SearchStep()); }},
    {cmd::kPreferences, [](CommandSet& s, int) { s.files.OnPreferences(); }},
    // View
    {cmd::kZoomIn, [](CommandSet& s, int) { s.view->ZoomIn(); s.frame.CheckZoomButton(3); }},
    {cmd::kZoomOut, [](CommandSet& s, int) { s.view->ZoomOut(); s.frame.CheckZoomButton(3); }},
    {cmd::kActualSize, zoomToFit},
    {cmd::kFitInWindow, zoomToFit},
    {cmd::kFitWidth, zoomToFit},
    {cmd::kGoToPage, [](CommandSet& s, int) { s.frameCommands.OnGoToPage(); }},
    {cmd::kFirstPage, goToPage},
    {cmd::kPreviousPage, goToPage},
    {cmd::kNextPage, goToPage},
    {cmd::kLastPage, goToPage},
    {cmd::kHistoryBack, [](CommandSet& s, int) { s.frame.GoInHistory(true); }},
    {cmd::kHistoryForward, [](CommandSet& s, int) { s.frame.GoInHistory(false); }},
    {cmd::kShowBookmarks, [](CommandSet& s, int) { s.frame.ToggleBookmarks(); }},
    {cmd::kToggleToolBar, [](CommandSet& s, int) { s.frame.ToggleBar(s.frame.GetMainToolBar()); }},
    {cmd::kDrawingBar, [](CommandSet& s, int) { s.frame.ToggleBar(s.frame.GetDrawingToolBar()); }},
    {cmd::kToggleStatusBar, [](CommandSet& s, int) { s.frame.ToggleBar(s.frame.GetNavigationBar()); }},
    {cmd::kFormatBar, [](CommandSet& s, int) { s.frame.ToggleFormatBar(); }},
    {cmd::kPageUp, scrollView},
    {cmd::kPageDown, scrollView},
    {cmd::kLineUp, scrollView},
    {cmd::kLineDown, scrollView},
    {cmd::kZoomBox, [](CommandSet& s, int) { s.frame.ZoomFromBox(); }},
    // Document
    {cmd::kInsertDocument, [](CommandSet& s, int) { s.files.OnInsertDocument(); }},
    {cmd::kNewPage, [](CommandSet& s, int) { s.files.OnNewPage(); }},
    {cmd::kPlacePdf, [](CommandSet& s, int) { s.files.ChoosePdfToPlace(); }},
    {cmd::kDeletePages, [](CommandSet& s, int) { s.view->GetPageCommands().OnDeletePages(); }},
    {cmd::kRotatePages, [](CommandSet& s, int) { s.view->GetPageCommands().OnRotatePages(); }},
    {cmd::kResizePages, [](CommandSet& s, int) { s.view->GetPageMenuCommands().OnResizePages(); }},
    {cmd::kReorderPages, [](CommandSet& s, int) { s.view->GetPageMenuCommands().OnReorderPages(); }},
    {cmd::kExtractPages, [](CommandSet& s, int) { s.view->GetPageCommands().OnExtractPages(); }},
    {cmd::kRemoveCrop, [](CommandSet& s, int) { s.view->GetPageMenuCommands().ShowCropDialogAll(); }},
    {cmd::kInsertImage, [](CommandSet& s, int) { s.files.InsertImageWithDialog(nullptr); }},
    {cmd::kReplaceImage, [](CommandSet& s, int) { s.files.InsertImageWithDialog(s.SelectedImage()); }},
    {cmd::kCreateBookmarks, [](CommandSet& s, int) { s.bookmarks.OnCreateBookmarks(); }},
    // Text
    {cmd::kFontFirst, runTextCommand},
    {cmd::kSizeFirst, runTextCommand},
    {cmd::kSizeFirst + 1, runTextCommand},
    {cmd::kSizeFirst + 2, runTextCommand},
    {cmd::kSizeFirst + 3, runTextCommand},
    {cmd::kSizeFirst + 4, runTextCommand},
    {cmd::kSizeFirst + 5, runTextCommand},
    {cmd::kSizeFirst + 6, runTextCommand},
    {cmd::kSizeFirst + 7, runTextCommand},
    {cmd::kSizeFirst + 8, runTextCommand},
    {cmd::kSizeFirst + 9, runTextCommand},
    {cmd::kSizeFirst + 10, runTextCommand},
    {cmd::kSizeFirst + 11, runTextCommand},
    {cmd::kSizeFirst + 12, runTextCommand},
    {cmd::kSizeFirst + 13, runTextCommand},
    {cmd::kSizeFirst + 14, runTextCommand},
    {cmd::kSizeFirst + 15, runTextCommand},
    {cmd::kSizeFirst + 16, runTextCommand},
    {cmd::kSizeOther, runTextCommand},
    {cmd::kAlignLeft, runTextCommand},
    {cmd::kAlignCentre, runTextCommand},
    {cmd::kAlignRight, runTextCommand},
    {cmd::kAlignJustify, runTextCommand},
    {cmd::kSuperscript, runTextCommand},
    {cmd::kSubscript, runTextCommand},
    {cmd::kUnderlineOptions, runTextCommand},
    {cmd::kStrikethroughOptions, runTextCommand},
    {cmd::kFixLineWidth, runTextCommand},
    {cmd::kUnfixLineWidth, runTextCommand},
    {cmd::kLetterSpacing, runTextCommand},
    {cmd::kLineSpacing, runTextCommand},
    {cmd::kParagraphSpacing, runTextCommand},
    {cmd::kAlignCentreKey, runTextCommand},
    {cmd::kUnderline, runTextCommand},
    {cmd::kFitText, runTextCommand},
    {cmd::kWordLeft, moveTextCaret},
    {cmd::kWordRight, moveTextCaret},
    {cmd::kStoryStart, moveTextCaret},
    {cmd::kStoryEnd, moveTextCaret},
    {cmd::kSelectWordLeft, moveTextCaret},
    {cmd::kSelectWordRight, moveTextCaret},
    {cmd::kSelectStoryStart, moveTextCaret},
    {cmd::kSelectStoryEnd, moveTextCaret},
    // Object
    {cmd::kObjectAttributes, showObjectAttributes},
    {cmd::kFillColour, showObjectAttributes},
    {cmd::kNoFill, removeColour},
    {cmd::kLineColour, showObjectAttributes},
    {cmd::kNoLine, removeColour},
    {cmd::kLineColourKey, showObjectAttributes},
    {cmd::kHideSelection, runViewCommand},
    {cmd::kShowAll, runViewCommand},
    {cmd::kGroupSelection, runViewCommand},
    {cmd::kUngroupSelection, runViewCommand},
    {cmd::kBringToFront, runViewCommand},
    {cmd::kSendToBack, runViewCommand},
    {cmd::kLockSelection, runViewCommand},
    {cmd::kUnlockAll, runViewCommand},
    {cmd::kConvertToClip, runViewCommand},
    {cmd::kConvertFromClip, runViewCommand},
    {cmd::kAddToClip, runViewCommand},
    {cmd::kRemoveFromClip, runViewCommand},
    {cmd::kAlignTop, runViewCommand},
    {cmd::kAlignMiddle, runViewCommand},
    {cmd::kAlignBottom, runViewCommand},
    {cmd::kAlignObjectsLeft, runViewCommand},
    {cmd::kAlignObjectsCentre, runViewCommand},
    {cmd::kAlignObjectsRight, runViewCommand},
    {cmd::kSaveSelection, [](CommandSet& s, int) { s.view->ExtractSelection(); }},
    {cmd::kUndoSecond, runViewCommand},
    // Tools
    {cmd::kTogglePictures,
     [](CommandSet& s, int) {
       // The setting belongs to the application state, not to the document, so the document is not
       // marked modified. Without a state nothing is switched, and the repaint does no harm.
       if (SollexAppState* app = getAppState()) app->ToggleShowImages();
       s.view->Refresh(false);
     }},
    {cmd::kToolHand, chooseTool},
    {cmd::kToolZoom, chooseTool},
    {cmd::kToolCrop, chooseTool},
    {cmd::kToolNote, chooseTool},
    {cmd::kToolArticle, chooseTool},
    {cmd::kToolTableBox, chooseTool},
    {cmd::kToolLink, chooseTool},
    {cmd::kToolImageBox, chooseTool},
    {cmd::kToolSelection, chooseTool},
    {cmd::kToolRotate, chooseTool},
    {cmd::kToolText, chooseTool},
    {cmd::kToolConnect, chooseTool},
    {cmd::kDrawFirst, chooseDrawingTool},
    {cmd::kDrawRectangle, chooseDrawingTool},
    {cmd::kDrawLines, chooseDrawingTool},
    {cmd::kDrawCircles, chooseDrawingTool},
    {cmd::kDrawPen, chooseDrawingTool},
    {cmd::kSplitBlocks, runViewCommand},
    {cmd::kJoinBlocks, runViewCommand},
    // Help
    {cmd::kQuickStart, [](CommandSet& s, int) { s.frameCommands.OnQuickStart(); }},
    {cmd::kUserManual, [](CommandSet& s, int) { s.frameCommands.OnUserManual(); }},
    {cmd::kFaq, [](CommandSet& s, int) { s.frameCommands.OnFaq(); }},
    {cmd::kSuggestions, [](CommandSet& s, int) { s.frameCommands.OnSuggestions(); }},
    {57664, [](CommandSet&, int) { appPrompt().aboutBox(getProductVersion()); }},
};

// Files dropped on the page view go to the application's drop command.
class PageDropTarget : public wxFileDropTarget {
 public:
  explicit PageDropTarget(std::shared_ptr<CommandSet> set) : set_(std::move(set)) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
    // The names are copied as UTF-8 strings, because the array belongs to the drop and the work is
    // done after this method has returned.
    std::vector<std::string> paths;
    for (const wxString& file : files) paths.push_back(file.utf8_string());
    // After the drop has ended: the dialogs it opens must not run inside it.
    wxTheApp->CallAfter([set = set_, paths] { set->files.OnDropFiles(paths); });
    // The drop is reported as accepted before any file has been opened, so what happens later
    // cannot change this answer.
    return true;
  }

 private:
  // Shared with the command table, so the set stays alive for as long as the view keeps this drop
  // target. A postponed drop holds a share of its own.
  std::shared_ptr<CommandSet> set_;
};

}  // namespace

// Called with a frame that already has its view, document and modeless windows, since building the
// set reads all three. The frame must outlive the use of the table, because the set refers to it
// without owning it.
void registerFrameCommands(CMainFrame& frame, FrameCommandTable& table) {
  auto set = std::make_shared<CommandSet>(frame);
  // The window takes ownership of the drop target and deletes it, so there is no delete here.
  frame.GetView()->SetDropTarget(new PageDropTarget(set));
  frame.SetImageReplacer([set](VisObj* image) { set->files.InsertImageWithDialog(image); });
  // The state is read afresh at each call, so the table does not work from an old picture of the
  // document and the tools.
  table.SetSnapshot([set] { return set->Snapshot(); });
  // Each handler keeps a share of the set and a copy of its function pointer. The id it receives
  // is the number actually chosen, not row.id, which lets one row serve a range such as the recent
  // files.
  for (const HandlerRow& row : kHandlers) table.SetHandler(row.id, [set, run = row.run](int id) { run(*set, id); });
}
