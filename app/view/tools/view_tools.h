#pragma once
// The page view's mouse modes and the tool objects behind them: which
// modes the view offers, switching modes (the tool of the mode left goes),
// making and deleting the tools, and the dispatch of presses, drags,
// releases, double clicks and keys to the tool of the current mode, with
// the pointer capture and the scrolling at the window's edges during a
// drag. The window class forwards its messages here (points in scroll
// coordinates); tests drive it through a ToolViewHost.
#include <cstdint>
#include <memory>
#include <vector>

#include "view/tools/band_tools.h"
#include "view/tools/crop_tool.h"
#include "view/tools/line_tools.h"
#include "view/tools/select_tool.h"

// What the dispatch needs of the view beyond what its tools need.
class ToolViewHost : public ToolHost {
 public:
  // The document's object selection, null without a document.
  virtual FPSelect* GetDocumentSelect() const = 0;
  // Sets `mode` and presses its tool button (the frame's tool command).
  virtual void SetModeAndTool(int mode) = 0;
  virtual void InvalidateAll() = 0;
  // The fill/line colour button follows the selection.
  virtual void UpdateColourButtons() = 0;
};

// The tools of the Hand (0), Zoom (1) and Sticky note (19) modes: the note
// widgets and the zoom frame. Those modes dispatch here and nowhere else.
class NoteZoomTools {
 public:
  virtual ~NoteZoomTools() = default;
  // Whether `mode` has its tool here (the Hand mode is offered without).
  virtual bool Serves(int mode) const = 0;
  virtual void ButtonDown(int mode, int flags, ViewPoint scroll) = 0;
  virtual void MouseMove(int mode, int flags, ViewPoint scroll, bool buttonDown) = 0;
  virtual void ButtonUp(int mode, int flags, ViewPoint scroll) = 0;
  virtual void DoubleClick(int mode, ViewPoint scroll) = 0;
  // True when the key was taken (a note deleted).
  virtual bool KeyDown(int mode, ToolKey key) = 0;
};

// The cursor of a mode (the numbers of the program's cursor resources; 0
// the standard arrow).
enum ToolCursor : int {
  kCursorArrow = 0,
  kCursorCross = 233,
  kCursorCrop = 235,
  kCursorSelect = 639,
  kCursorPen = 644,
  kCursorPencil = 649,
  kCursorPlacePage = 652,
};

// The place-page tool: nothing makes one (Place PDF works without a mouse
// tool, view/page_operations.h), so its slot stays empty.
class VantaPlacePageObj;

class PageViewTools {
 public:
  explicit PageViewTools(ToolViewHost* host) : host_(host) {}
  PageViewTools(const PageViewTools&) = delete;
  PageViewTools& operator=(const PageViewTools&) = delete;
  ~PageViewTools();

  // The Hand, Zoom and Sticky note tools (null: none yet).
  void SetNoteZoomTools(NoteZoomTools* tools) { noteZoom_ = tools; }

  // Whether the view offers `mode`: its tool exists in this program.
  bool IsModeAvailable(int mode) const;
  // Bit m set for each mode m the view offers.
  uint32_t AvailableModes() const;
  // True when `mode` is set (or already was); false when the view does
  // not offer it, the mode then staying as it was.
  bool SetMouseMode(int mode);
  int GetMouseMode() const { return mode_; }
  bool IsSelectMode() const;
  ToolCursor CursorForMode() const;

  // The messages, with the key flags of the mouse message (kToolShiftFlag)
  // and the pointer in scroll coordinates. Each returns true when a tool
  // took it (the view repaints its overlays).
  bool HandleLButtonDown(int flags, ViewPoint point);
  bool HandleMouseMove(int flags, ViewPoint point, bool inside);
  bool HandleLButtonUp(int flags, ViewPoint point);
  bool HandleDoubleClick(int flags, ViewPoint point);
  bool HandleKeyDown(ToolKey key);
  bool HandleKeyUp(ToolKey key);
  // The view scrolled during a drag (a ToolScrollDirection): the tool's
  // moving corner follows to that edge.
  void FollowScroll(int direction);
  bool IsButtonDown() const { return buttonDown_; }

  // The drawing tools: make the tool and give it the first point.
  void StartRectTool(int flags, ViewPoint point);
  void StartLineTool(int flags, ViewPoint point);
  void StartPenTool(int flags, ViewPoint point);
  void StartPencilTool(int flags, ViewPoint point);
  void StartEllipseTool(int flags, ViewPoint point);
  // The tool makes its object, the Select tool takes over with the new
  // object selected, and the tool goes.
  void FinishRectTool();
  void FinishLineTool();
  void FinishPencilTool();
  void FinishEllipseTool();
  // Completes a Pen shape in progress; with `cancel` drops it instead.
  void FinishPenTool(int cancel);
  // Drops the Pen shape in progress: its preview leaves the page.
  void CancelPenTool();

  // Deletes the selection, crop and drawing tools (a Pen shape in progress
  // is completed first), as before the document is saved or closed.
  void ResetTools(bool all);
  // Deletes every tool without completing anything (a Pen shape in
  // progress leaves the page), as before the document goes.
  void DeleteTools();
  // Another document (or none) is shown: the tools of the old one go and
  // the view is in `mode` (the Hand mode when it does not offer `mode`).
  void ResetForDocument(int mode);

  // The selection tool, made when first needed; null without a document.
  VantaSelectObj* GetSelectTool();
  VantaCropObj* GetCropTool() const { return crop_.get(); }
  VantaPenObj* GetPenTool() const { return pen_.get(); }
  VantaPlacePageObj* GetPlacePageTool() const { return placePage_; }
  // Whether any drawing tool exists (one exists only while it draws).
  bool HasDrawingTool() const;
  // Draws the tools' bands, marquees and lines (client coordinates).
  void Redraw(GuideCanvas& canvas) const;

 private:
  void DropModeTools();
  void FinishMade(VisObj* made);
  // The tool in `slot` makes its object and goes.
  template <typename Tool>
  void FinishTool(std::unique_ptr<Tool>& slot) {
    if (auto tool = std::move(slot)) FinishMade(tool->Finish());
  }
  bool ServedElsewhere(int mode) const;

  ToolViewHost* host_;
  NoteZoomTools* noteZoom_ = nullptr;
  int mode_ = 0;
  bool buttonDown_ = false;
  std::unique_ptr<VantaSelectObj> select_;
  std::unique_ptr<VantaCropObj> crop_;
  std::unique_ptr<VantaRectObj> rect_;
  std::unique_ptr<VantaEllipseObj> ellipse_;
  std::unique_ptr<VantaLineObj> line_;
  std::unique_ptr<VantaPencilObj> pencil_;
  std::unique_ptr<VantaPenObj> pen_;
  VantaPlacePageObj* placePage_ = nullptr;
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
