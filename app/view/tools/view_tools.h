#pragma once
// The page view's mouse modes and the dispatch to the tool of the current
// one: which modes the view offers, switching modes (the tool of the mode
// left goes, the new mode's tool is made from its row in
// view/tools/tool_registry.h), and the presses, drags, releases, double
// clicks and keys handed to that tool, with the scrolling at the window's
// edges during a drag. The window class forwards its messages here (points
// in scroll coordinates); tests drive it through a ToolViewHost.
#include <cstdint>
#include <memory>
#include <vector>

#include "view/tools/page_boxes.h"
#include "view/tools/page_tool.h"
#include "view/tools/select_tool.h"

class PageViewTools : public ToolContext {
 public:
  explicit PageViewTools(ToolViewHost* host);
  PageViewTools(const PageViewTools&) = delete;
  PageViewTools& operator=(const PageViewTools&) = delete;
  ~PageViewTools() override;

  // Whether the view offers `mode`: its tool exists in this program.
  bool IsModeAvailable(int mode) const;
  // Bit m set for each mode m the view offers.
  uint32_t AvailableModes() const;
  // True when `mode` is set (or already was); false when the view does
  // not offer it, the mode then staying as it was.
  bool SetMouseMode(int mode);
  int GetMouseMode() const { return mode_; }
  bool IsSelectMode() const;
  // The Connect Text Blocks mode with a block picked.
  bool IsConnectingTextBlocks() const;
  ToolCursor CursorForMode() const;

  // The messages, with the key flags of the mouse message (kToolShiftFlag,
  // kToolControlFlag) and the pointer in scroll coordinates. Each returns
  // true when the tool took it (the view repaints its overlays).
  bool HandleLButtonDown(int flags, ViewPoint point);
  bool HandleMouseMove(int flags, ViewPoint point, bool inside);
  bool HandleLButtonUp(int flags, ViewPoint point);
  bool HandleDoubleClick(int flags, ViewPoint point);
  bool HandleKeyDown(ToolKey key);
  bool HandleKeyUp(ToolKey key);
  bool HandleChar(int code);
  // The view scrolled during a drag (a ToolScrollDirection): the tool's
  // moving corner follows to that edge.
  void FollowScroll(int direction);
  bool IsButtonDown() const { return buttonDown_; }

  // Completes a Pen shape in progress; with `cancel` drops it instead (the
  // preview leaves the page).
  void FinishPenTool(int cancel);
  // Completes a Pen shape in progress, then the tool of the mode drops
  // what it holds and the selection tool goes, as before the document is
  // saved or closed.
  void ResetTools(bool all);
  // Drops what the tools hold without completing anything (a Pen shape in
  // progress leaves the page), as before the document goes; the mode keeps
  // a fresh tool.
  void DeleteTools();
  // Another document (or none) is shown: the tools of the old one go and
  // the view is in `mode` (the Hand mode when it does not offer `mode`).
  void ResetForDocument(int mode);
  // The Text tool's edit ends as before a job reads the document: its
  // caret and selection go, the mode stays. False when none was running.
  bool EndTextEdit();
  // The Text tool forgets its caret and selection (an undo step may
  // replace their lines), still editing.
  void ForgetTextCaret();
  // Around an undo or redo step: the Text tool's caret let go of and found
  // again where its text still stands (PageTool::HoldCaret).
  void HoldTextCaret();
  void FindTextCaret();
  // The Text tool's caret place on `*page` (PageTool::CaretPlace), and
  // editing begun at such a place of the page shown.
  bool TextCaretPlace(int* page, FPPoint* upright) const { return tool_ && tool_->CaretPlace(page, upright); }
  void PlaceTextCaret(FPPoint upright);
  // Find's match becomes the Text tool's selection (the Text mode chosen):
  // false when the tool could not take it.
  bool SelectFoundText(TLSelect* match);
  // Whether the finder's search is stale: the caret moved since the last
  // match, or the Text mode was left.
  bool MovedSinceFind() const { return !tool_ || tool_->MovedSinceFind(); }
  // Where Find starts: the text caret; false without one.
  bool TextSearchStart(TLine** line, int32_t* index) const {
    return tool_ && tool_->TextCaretPosition(line, index);
  }
  // Another page is shown: the tool of the mode drops what it holds on the
  // page left (a drag ends, a crop rectangle goes), keeping the mode.
  void PageChanged();

  // The selection tool, made when first needed; null without a document.
  VantaSelectObj* GetSelectTool() override;
  VantaSelectObj* ExistingSelectTool() override;
  // The tool of the current mode.
  PageTool* GetModeTool() const { return tool_.get(); }
  // Whether the tool of the mode is drawing an object.
  bool HasDrawingTool() const { return tool_ && tool_->IsDrawing(); }
  // Draws the tool's bands, marquees and lines (client coordinates).
  void Redraw(GuideCanvas& canvas) const;
  // Draws the frames the tool shows over the page into the paint's target,
  // their texts into `labels` for the window to write.
  void DrawFrames(PaintTarget target, std::vector<FrameLabel>* labels) const;
  // What the status bar tells of the tool of the mode.
  ToolStatus Status() const { return tool_ ? tool_->Status() : ToolStatus{}; }

  // Link Properties' OK for a new link drawn on page `page` over `rect`
  // (upright page space): the Link mode is chosen and the link made as
  // `link` says. 0 or the toolkit's error.
  int CommitLinkBox(int page, const FPRect& rect, const LinkRequest& link);
  // The view may show another page or zoom: then the link/box frame lets
  // go of its box (on another page) or follows it, a zoom finishes an
  // article being drawn (its properties asked), and the article frame
  // follows its bead. Not during a drag.
  void ViewChanged();

  ToolViewHost& Host() override { return *host_; }
  void SelectMade(VisObj* made) override;
  PageBoxes& Boxes() override { return boxes_; }

 private:
  std::unique_ptr<PageTool> MakeTool(int mode);
  // The notes while one of them is dragged, else null.
  NoteWidgetList* DraggedNotes() const;
  // The tool of the mode left drops what it holds; one that is handling a
  // message stays alive until the message is done.
  void Replace(std::unique_ptr<PageTool> next);
  template <typename Call>
  bool Dispatch(Call call);

  ToolViewHost* host_;
  int mode_ = 0;
  bool buttonDown_ = false;
  // The page and zoom the frames were placed for.
  int framedPage_ = -1;
  float framedZoom_ = 0;
  // The frames live before the tools that use them and after them.
  PageBoxes boxes_;
  std::unique_ptr<PageTool> tool_;
  int dispatching_ = 0;
  std::vector<std::unique_ptr<PageTool>> retired_;
  std::unique_ptr<VantaSelectObj> select_;
};

// The edge scrolling of a drag: every 100 ms tick, a pointer within 10
// pixels of an edge of the client area (or beyond it) scrolls one line
// toward it, every (6 - a) ticks where a grows by one every 20 pixels
// further out, every tick from a = 6 on.
class DragScrollTimer {
 public:
  void Start() { ticks_ = 0; }
  // The directions (ToolScrollDirection) to scroll by one line this tick,
  // for the pointer at (x, y) in client coordinates.
  std::vector<int> Tick(int width, int height, int x, int y);

 private:
  int ticks_ = 0;
};

// Edge flags of a client point within 20 pixels of the edges of a
// `width` x `height` client area: left 8, right 2, top 1, bottom 4.
int GetEdgeFlags(ViewPoint client, int width, int height);
// 35 pixels toward each flagged edge (opposite edges cancel).
ViewPoint edgeScrollDelta(int flags);

// The frame drags' edge scrolling: the distance to scroll for the pointer
// at `client`, or {0, 0} when the last step (`*lastStep`, milliseconds of
// `now`'s clock, updated) was under 0.1 second ago.
ViewPoint AutoScrollAtEdge(ViewPoint client, int width, int height, int64_t now, int64_t* lastStep);
