#pragma once
// The main window: the main, drawing and format tool bars and the ruler
// above the splitter that holds the bookmark pane and the page view, the
// navigation bar below (it shows every status text) and a hidden framework
// status bar. Its menus, tool bars and keys are made from the command rows
// (shell/commands/command_rows.h: menus through shell/frame_menus.h, keys
// through the key router, shell/key_router.h); its commands run through one
// command table (shell/frame_command_table.h) whose handlers
// registerFrameCommands gives (frame_commands.h). It keeps its place under "Main" of "Window
// Positions", its bars' state in "Control Bar State2", and runs the
// document's autosave when idle.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/frame_command_table.h"
#include "shell/frame_slot.h"
#include "shell/recent_files.h"
#include "view/text_format_state.h"
#include "wx/base/framework_names.h"
#include "view/page_view_model.h"
#include "wx/frame/wx_link_opener.h"
#include "wx/view/view_frame.h"

struct AnnotItem;
class wxEventFilter;
class wxMenuItem;
class CBookmarkSplitter;
class CLinkDialog;
class ModelessWindows;
class CFormatBar;
class CMainStatusBar;
class CMainToolBar;
class CNavigationBar;
class CRulerBar;
class CSollexVantaDoc;
class CSollexVantaView;
class VantaTextObj;
struct FPDoc;
struct GState;
struct MenuEntry;
struct RulerDrop;
struct RulerViewState;

class CMainFrame : public CFrameWnd, public FrameServices, public ViewFrame {
 public:
  explicit CMainFrame(CSollexVantaDoc* doc);
  ~CMainFrame() override;
  // Shows the document's name in the title (none: the program's alone),
  // makes the bookmark column for it and refreshes the navigation bar.
  void ShowDocument(const CSollexVantaDoc* doc) override;
  CSollexVantaView* GetView() const { return view_; }
  // The page view of the active document, or none without one.
  CSollexVantaView* GetDocumentView() const;
  CSollexVantaDoc* GetDocument() const { return doc_; }
  CBookmarkSplitter* GetSplitter() const { return splitter_; }
  CMainToolBar* GetMainToolBar() const { return toolbar_; }
  CToolBar* GetDrawingToolBar() const { return drawing_; }
  CNavigationBar* GetNavigationBar() const { return navigation_; }
  // The format bar, or none until text is first edited.
  CFormatBar* GetFormatBar() const { return format_; }
  CRulerBar* GetRulerBar() const { return ruler_; }
  FrameCommandTable& GetCommands() { return commands_; }
  // The fill, stroke and line width new objects take (black, width 1 at first).
  GState* GetDrawAttributes() const override { return drawAttributes_.get(); }
  // Runs command `id` through the table when it is enabled.
  bool RunCommand(int id);
  // What some commands do to the frame itself.
  void NewDocument();
  void SaveDocument();
  void SaveDocumentAs();
  void GoInHistory(bool back);
  void ToggleBookmarks();
  void ToggleBar(wxWindow* bar) { ShowBar(bar, !bar->IsShown()); }
  void ToggleFormatBar();
  // The recent-file list, and its entries shown in the File menu before
  // Exit as it holds them now.
  RecentFileList& RecentFiles() { return recent_; }
  void ShowRecentFiles();
  // The zoom chosen in the navigation bar's zoom box; a zoom the box does
  // not hold puts the view's back in it.
  void ZoomFromBox();
  // The bars and the bookmark column as the commands' rules see them.
  void ReadBars(FrameCommandState* state) const;
  // The window style the frame is made with: the framework's frame whose
  // title also names the document (ShowDocument adds it).
  static long PreCreateWindow(long style);
  // Shows the frame and brings it up when `show` is set; otherwise it stays hidden.
  void ActivateFrame(bool show);
  // The Preferences dialog; afterwards the view shows changed text as chosen
  // and the navigation bar the page size in the ruler unit chosen. False
  // when cancelled.
  bool ShowPreferences();
  // Repaints the fill/line colour button with the selection's colours, or
  // the draw attributes' without one (getSelectionColours).
  void UpdateColourButton();
  // Repaints the fill/line colour button (-1 components: no colour).
  void UpdateColourButton(int fillRed, int fillGreen, int fillBlue, int lineRed, int lineGreen, int lineBlue);

  // Shows a status text on the navigation bar; while a menu item's or a
  // tool button's prompt shows there (DoGiveHelp), once the prompt goes.
  void ShowStatusText(const std::string& text);
  void DoGiveHelp(const wxString& text, bool show) override;

  // The modeless windows: Find & Replace and Link Properties.
  ModelessWindows& GetModeless() const { return *modeless_; }
  // The link dialog: shown for `link` of the page view (null: a new link
  // between the two scroll points) when the dialog edits its action, else
  // string 1003 is shown. The target typed and the view chosen.
  void EditLink(AnnotItem* link, ViewPoint a, ViewPoint b);
  std::string GetLinkTarget() const;
  int GetLinkViewMode() const;
  CLinkDialog* GetLinkDialog() const;
  // ViewFrame: EditLink while a document is shown.
  void ShowLinkDialog(AnnotItem* link, ViewPoint first, ViewPoint second) override;
  bool FrameCommandEnabled(int id) override { return commands_.IsEnabled(id); }
  void RunFrameCommand(int id) override { RunCommand(id); }
  bool RunKeyCommand(const std::string& chord, int id) override;
  // The format bar and the ruler (frame_text.cpp).
  void ShowFormatBars(bool shown) override;
  void EnableFormatBars(bool enabled) override;
  void SyncFormatControls() override;
  int GetFormatBarOffset() const override;
  void ReplaceImage(VisObj* image) override {
    if (replaceImage_) replaceImage_(image);
  }
  void FontsChanged() override;
  FormatBarChoice ChosenFormat() override;
  // How Replace Image... replaces a given image (registerFrameCommands).
  void SetImageReplacer(std::function<void(VisObj*)> replace) { replaceImage_ = std::move(replace); }

  // The text tool while it has a caret, else null (frame_text.cpp).
  VantaTextObj* EditedText() const;
  // A Text menu command on the edited text: a size, an alignment, super-
  // or subscript, underline, or a font of the Font submenu.
  void RunTextCommand(int id);

  // FrameServices.
  void UpdateNavigationBar() override;
  void CheckZoomButton(int kind) override;
  void UpdateZoomCombo() override;
  void SetToolForMode(int mode) override;
  void ResetSearch() override;
  void ClearHighlightRect() override;

 private:
  bool OnCreate();
  void OnCreateClient();
  void MakeMenus();
  wxMenu* MakeMenu(const MenuEntry& entry);
  void ShowBar(wxWindow* bar, bool shown);
  // The format bar, made the first time text is edited (under the drawing
  // bar): most sessions never show it, and its fields cost the start.
  CFormatBar& FormatBar();
  bool FormatBarShown() const;
  void OnSizing();
  void OnKeyDown(wxKeyEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnMenu(wxCommandEvent& event);
  void OnUpdateCommand(wxUpdateUIEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnMenuOpen(wxMenuEvent& event);
  // The format bar shown while text is edited, following the caret; the
  // Text menu's checks with it.
  void FollowTextEditing();
  void CheckTextMenuItem(wxUpdateUIEvent& event, int command);
  // The Text menu's Font, Size and Align checks follow the text at the
  // caret of `tool` (none: nothing checked).
  void SyncTextMenus(const VantaTextObj* tool);
  // The ruler's links to the view (frame_text.cpp): its state while text
  // is edited, the indents let go, and the guide line of a drag.
  bool RulerState(RulerViewState* state) const;
  void RulerDropped(const RulerDrop& drop);
  void RulerGuide(std::optional<int> x);
  // The document's name (marked while it has unsaved changes) and the program's.
  void ShowTitle();
  // False when the user keeps the document (the save-changes question).
  bool SaveModified();

  CSollexVantaDoc* doc_;
  CBookmarkSplitter* splitter_ = nullptr;
  CSollexVantaView* view_ = nullptr;
  std::unique_ptr<ModelessWindows> modeless_;
  CMainToolBar* toolbar_ = nullptr;
  CToolBar* drawing_ = nullptr;
  CFormatBar* format_ = nullptr;
  CRulerBar* ruler_ = nullptr;
  CNavigationBar* navigation_ = nullptr;
  CMainStatusBar* status_ = nullptr;
  FrameCommandTable commands_;
  // A new update pass of the commands once any event but an update and a
  // repaint came.
  std::unique_ptr<wxEventFilter> passes_;
  std::function<void(VisObj*)> replaceImage_;
  WxLinkOpener opener_;
  struct GStateFree {
    void operator()(GState* state) const;
  };
  std::unique_ptr<GState, GStateFree> drawAttributes_;
  // What the navigation bar and the title show.
  int shownPage_ = -1;
  int shownPageCount_ = 0;
  bool shownModified_ = false;
  bool fontMenuLoaded_ = false;  // for the document shown
  RecentFileList recent_;
  wxMenuItem* recentSeparator_ = nullptr;  // after the recent files' entries
  // What the colour button was painted for: document, page, selected
  // objects and the selection's change count.
  struct ColourButtonKey {
    FPDoc* doc = nullptr;
    int page = -1;
    int32_t selected = 0;
    uint32_t changes = 0;
    bool operator==(const ColourButtonKey&) const = default;
  };
  ColourButtonKey colourButtonKey_;
  float shownZoom_ = 0;
  // What the format bar was shown for: tool, caret, anchor and changes.
  struct TextKey {
    const void* tool = nullptr;
    const void* caretLine = nullptr;
    int caretIndex = -1;
    const void* anchorLine = nullptr;
    int anchorIndex = -1;
    uint32_t changes = 0;
    FPDoc* doc = nullptr;
    bool operator==(const TextKey&) const = default;
  };
  TextKey textKey_;
  TextFormatState textState_;
  FPDoc* formatFontsFor_ = nullptr;
  std::string statusText_;     // the last status text reported
  bool promptShown_ = false;   // a menu item's or tool's prompt shows instead
};
