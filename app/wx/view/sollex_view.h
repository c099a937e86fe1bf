#pragma once
// The page view: one page of the open document at a zoom chosen by a fit
// mode, centred in the window with scroll bars when it is larger. Its rules
// are PageViewModel's; this class binds them to a window, paints through
// the view's painting code and takes the keys, wheel and scroll bars.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/cursor.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "shell/link_edit.h"
#include "shell/page_notes.h"
#include "shell/sollex_doc.h"
#include "view/alt_numpad.h"
#include "view/font_menu.h"
#include "view/link_hits.h"
#include "view/page_paint.h"
#include "view/page_picture.h"
#include "view/page_view_model.h"
#include "view/ruler_support.h"
#include "view/shown_page.h"
#include "view/page_commands.h"
#include "view/page_menu_commands.h"
#include "view/page_operations.h"
#include "view/tools/view_tools.h"
#include "view/tools/note_widgets.h"
#include "view/view_commands.h"
#include "wx/view/view_command_host.h"
#include "wx/view/view_note_host.h"
#include "wx/view/view_page_host.h"
#include "wx/view/view_tool_host.h"

class CSollexVantaView : public wxWindow, public DocumentView {
 public:
  explicit CSollexVantaView(wxWindow* parent);
  ~CSollexVantaView() override;

  DocViewPosition GetPosition() const override;
  void ShowDocument(FPDoc* doc, const DocViewPosition& position) override;
  void ShowDestination(const FPDestInfo& dest) override;
  bool GetViewData(FPDestInfo* data) const override;
  // Lets go of the tools, the page, its links and notes before the
  // document they belong to goes.
  void DeleteTools() override;
  // Completes or drops what the tools hold (a Pen shape in progress is
  // completed) and deletes them, as before a save.
  void ResetTools(int all) override;
  // Another document (or none) is shown from page `page` (-1: the first,
  // in the Hand mode) in mouse mode `mode`.
  void ResetForDocument(int page, int mode);

  // The mouse mode (view/tools/view_tools.h): false when the view does not
  // offer `mode`.
  bool SetMouseMode(int mode);
  int GetMouseMode() const { return tools_.GetMouseMode(); }
  bool IsSelectMode() const { return tools_.IsSelectMode(); }
  bool HasObjectSelection() { return commands_.HasObjectSelection(); }
  PageViewTools& GetTools() { return tools_; }
  // The commands about the page's content (view/view_commands.h).
  ViewCommands& Commands() { return commands_; }
  ViewCommandHost& CommandHost() { return commandHost_; }

  int GetPageNumber() const { return model_.GetPageNumber(); }
  FPPage* GetPage() const { return page_.Get(); }
  FPDoc* GetDocument() const { return doc_; }
  float GetZoom() const { return model_.GetZoom(); }
  int GetFitMode() const { return model_.GetFitMode(); }

  // The commands of the view; each repaints when something changed.
  void GoToPage(int number);  // from 1
  void GoToFirstPage();
  void GoToPreviousPage();
  void GoToNextPage();
  void GoToLastPage();
  void ZoomIn();
  void ZoomOut();
  void SetZoom(float zoom, int mode);
  void ScrollStep(int kind);
  // Zooms so that `rect` (upright page space) fills the window.
  void ZoomToPageRect(const FPRect& rect);
  // Paints the whole window again.
  void RedrawAll();

  // The view's drawing context: during a paint the paint's picture;
  // otherwise the picture of what the window shows, taken on first use and
  // counted, which ReleaseViewDC puts on the window when its last user lets
  // go. Drawing there lasts until the next paint, which draws the tools'
  // overlays again from their state.
  PaintTarget GetViewDC();
  void ReleaseViewDC();
  // Gives `dc` the view's origin: its pixel (0, 0) is the view point at
  // the scroll position.
  void OnPrepareDC(PaintTarget* dc) const;
  // Shows page 0 of the document opened or made (nothing without one).
  void OnInitialUpdate();
  // Scrolls by (dx, dy) pixels within the scroll range; false when nothing
  // moved.
  bool OnScrollBy(int dx, int dy);
  wxPoint ClientToScreenPoint(const wxPoint& client) const { return ClientToScreen(client); }
  // The page's links as hit regions (view_links.cpp): made from the link
  // sources of the page shown (gathered when it has none), placed again
  // after the page moved under a still pointer, dropped (their union in
  // client coordinates into `united` when given), and gathered again after
  // a link changed.
  void CreateHitWindows();
  void RepositionHitWindows();
  void DestroyHitWindows(ViewRect* united = nullptr);
  void RefreshLinks();
  // The page's link regions and where link `index` lies in the window.
  const LinkHitRegions& GetLinks() const { return links_; }
  ViewRect LinkClientRect(std::size_t index) const { return links_.ClientRect(model_, index); }
  // Where `box` (upright page space) of the page shown lies on the screen.
  wxRect PageRectOnScreen(const FPRect& box) const;
  // The view as a go-to link made now would lead to it.
  LinkViewSpot GetLinkViewSpot() const;
  // Link Properties for `item` of the page shown (null: a new link between
  // the two scroll points).
  void ShowLinkDialog(AnnotItem* item, ViewPoint first, ViewPoint second);

  // The page operations (view/page_operations.h).
  int InsertImageFile(const std::string& path, VisObj* replaced);
  int PlacePdfFromFile(const std::string& path);
  int PlacePageAndSelect(const std::string& path, int page);
  int DeletePages(int last, int count);
  int CropPages(const std::vector<int32_t>& pages, const FPRect* rect);
  int ReorderPages(int first, int count, int target, bool before);
  int RotatePages(const std::vector<int32_t>& pages, int choice);
  int ResizePages(int unit, float w, float h, int first, int count);
  int ExtractPages(int first, int count);
  int ExtractSelection();
  // Rebuilds the Text menu's Font submenu from the fonts of `doc` and the
  // installed ones (view/font_menu.h): 0.
  int LoadFontMenu(FPDoc* doc);
  // A font chosen elsewhere goes to the top of the Font submenu.
  void AddFontMenuItem(const std::string& name);
  // Checks the first Font item named `name` and unchecks the others; all
  // unchecked for none.
  void CheckFontMenu(const std::string* name);
  PageCommands& GetPageCommands() { return pageCommands_; }
  // The text found last, marked on its page (from 0; -1: no mark) until
  // the next find.
  void SetFindMark(int page, const FPRect& box);
  PageMenuCommands& GetPageMenuCommands() { return pageMenuCommands_; }

  // The ruler's questions (view_ruler.cpp): the page's size, the edited
  // frame's margins and paragraph's indents, in twips; where the ruler's
  // zero point and scroll stand for a ruler whose left edge lies
  // `rulerLeft` screen pixels left of the view; the indents the ruler
  // let go applied to the paragraph (`marker`: 0 first line, 1 left, 2
  // right); and the guide line of a dragged marker (client x; -1: none).
  RulerRange GetRulerRange() const;
  RulerOrigin GetRulerOrigin() const;
  RulerIndentReport GetRulerIndents() const;
  bool SetRulerIndents(const RulerIndents& indents, int marker);
  void FillRulerState(int rulerLeft, RulerViewState* state) const;
  void SetRulerGuide(int x);
  // The text tool while it edits text, else null.
  VantaTextObj* EditedText() const;
  // Text found (Find, Spelling) made the Text tool's selection, its
  // overlays drawn and the format bar following it: false when it could
  // not be shown (view_text_edit.cpp).
  bool BeginEditInGalley(TLSelect* found);
  // The distance in pixels between the left edges of the format bar's
  // first two controls while it is shown; 0 otherwise.
  int GetFormatBarOffset() const;

  // The sticky notes (view_notes.cpp).
  // Writes the notes' changes into their annotations: 0 or the toolkit's
  // error of the first that could not be written.
  int SaveNoteWidgets() override;
  void ClearNoteWidgets();
  NoteWidgetList& GetNoteWidgets() { return noteWidgets_; }

 private:
  void OnDraw(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnVScroll(wxScrollWinEvent& event);
  void OnHScroll(wxScrollWinEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  // Holds the model's current page record and repaints.
  void Changed();
  void SyncScrollBars();
  void ReportRenderError(int rc, const std::string& message);
  // The links and notes of the page shown (view_links.cpp).
  void LoadPageExtras();
  void DrawOverlays(const PaintTarget& target);
  // The mouse and keys go to the tool of the mouse mode (view_mouse.cpp);
  // the links take theirs first (view_links.cpp).
  void OnLButtonDown(wxMouseEvent& event);
  void OnLButtonUp(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnLButtonDblClk(wxMouseEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  // A key released with Alt held: the keypad's digits spell a character,
  // typed when Alt is let go.
  void OnSysKeyUp(const wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  // A character for the Text tool (the accumulator cleared): true when it took it.
  bool OnUniChar(int code);
  // The tool of the mode takes the key first (the crop rectangle's arrows).
  bool ToolsTakeKeyDown(const wxKeyEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  // The tools' cursors, made when the window is and let go with it.
  void LoadCursors();
  void DestroyCursors();
  void SetCursorForMode();
  void SetToolCursor(ToolCursor cursor);
  // True when a link took the message.
  bool LinksLButtonDown(const wxMouseEvent& event);
  bool LinksLButtonUp(const wxMouseEvent& event);
  // Status text and cursor of the link under the pointer.
  void LinksMouseMove(const wxMouseEvent& event);
  void FollowLink(const PageLink& link);
  // Opens Link Properties for link `index` of the page shown.
  void EditLinkAt(int index);
  // The link under `client` (or none) becomes the one the status bar tells of.
  void TrackLinkUnder(ViewPoint client, bool inside);
  // What the link under the pointer does, for the status line; empty off
  // the links.
  std::string LinkTextUnderPointer() const;
  // Records the page shown in the history when it is another than `before`.
  void PushHistoryIfMoved(int before);
  // The sticky notes (view_notes.cpp): the Hand and Sticky note modes'
  // tools reach them through the tool host; the right button opens a
  // note's menu.
  void BindNoteTools();
  void CreateNoteWidgets();
  // The right press (view_context_menu.cpp): a note's menu, else the
  // context menu; ShowContextMenu is false when the press offers none.
  void OnRButtonDown(wxMouseEvent& event);
  bool ShowContextMenu(wxMouseEvent& event);
  void DrawToolFrames(const PaintTarget& target);

  // The Font submenu as built (view_font_menu.cpp), and the name checked.
  void FillFontMenu();
  std::vector<FontMenuItem> fontItems_;
  int nextFontCommand_ = kFirstFontCommand;
  std::string checkedFont_;
  bool fontChecked_ = false;

  PageViewModel model_;
  PaintTarget paint_ = {nullptr, 0, 0};  // the paint's, while OnDraw runs
  std::unique_ptr<PagePicture> shown_;    // what the window shows
  // What the picture kept shows: the view as the last paint found it.
  struct PaintedView {
    FPDoc* doc;
    int page, scrollX, scrollY, pixelWidth, pixelHeight, width, height;
    float zoom;
    bool operator==(const PaintedView&) const = default;
  };
  PaintedView painted_{};
  // The client rectangle a paint draws: what was damaged, or the whole
  // window when the view moved since the last paint.
  ViewRect DamagedBox(int width, int height);
  int viewDCUses_ = 0;
  FPDoc* doc_ = nullptr;
  ShownPage page_;
  int reportedPage_ = -1;  // the page whose render error was shown
  friend class ViewPageHost;
  friend class ViewToolHost;
  ViewPageHost pageHost_{this};
  ViewToolHost toolHost_{this};
  PageViewTools tools_{&toolHost_};
  friend class ViewCommandsHost;
  ViewCommandsHost commandHost_{this};
  ViewCommands commands_{&commandHost_};
  wxTimer dragTimer_{this};
  DragScrollTimer dragScroll_;
  AltNumpad altNumpad_;
  bool dragCaptured_ = false;
  // Where the last press stood on the screen, and whether the pointer left
  // it since: a window laid out anew under a still pointer (the text bars
  // a press shows) is no drag.
  wxPoint pressOnScreen_;
  bool movedSincePress_ = false;
  PageOperations pageOps_{&pageHost_};
  PageCommands pageCommands_{&pageOps_, &pageHost_};
  PageMenuCommands pageMenuCommands_{&pageOps_, &pageHost_};
  LinkHitRegions links_;
  friend class ViewNoteHost;
  ViewNoteHost noteHost_{this};
  NoteWidgetList noteWidgets_{&noteHost_};
  int overLink_ = -1;  // the link under the pointer
  ViewPoint pointer_{-1, -1};  // the pointer's last place in the window
  ViewRect placedFor_{};       // the page's place when the regions were last placed
  int rulerGuide_ = -1;
  int findMarkPage_ = -1;
  FPRect findMark_{};
  std::map<int, wxCursor> cursors_;
};
