#pragma once
// The Hand and Zoom modes of the page view. The hand drags the page under
// the pointer. The zoom tool zooms in by 1.5 about a click, out by 1/1.5
// with Control, and to a frame dragged out (at least 40 pixels one way):
// the frame's longer side fills the window. Both work on the view's model;
// the frame is drawn from the tool's state on every paint.
#include "view/page_view_model.h"
#include "view/tools/page_tool.h"

// The Zoom mode's cursor at `zoom`: the limit cursor when the next step
// (in, or out with Control) would reach the zoom's bound.
ToolCursor zoomCursor(float zoom, bool control);

// The zoom tool's rubber band, in scroll coordinates; -1 marks a side not
// set yet.
class ZoomBox {
 public:
  void Reset();
  void BeginCreate(ViewPoint point);
  // Within 10 pixels of the first corner a side stays where it was (a
  // click makes no frame); the frame stays on the page.
  void TrackCreate(const PageViewModel& model, ViewPoint point);
  // All four sides set and, unless small frames are allowed, at least 40
  // pixels wide or high.
  bool IsValid(bool smallAllowed = false) const;
  bool IsCreating() const { return creating_; }
  // Zooms `model` to the frame (centred on it): true when it zoomed.
  bool FinishCreate(PageViewModel& model);
  void Redraw(const PageViewModel& model, GuideCanvas& canvas) const;
  const ViewRect& Frame() const { return frame_; }

 private:
  ViewRect frame_ = {-1, -1, -1, -1};
  bool creating_ = false;
  bool changed_ = false;
};

// The Zoom mode: press, drag and release (scroll coordinates).
class ZoomTool {
 public:
  void Start(ViewPoint point, bool control);
  void Track(const PageViewModel& model, ViewPoint point);
  // A Control-click zooms out about the release point, a frame zooms to
  // it, any other click zooms in about the release point. True when the
  // zoom changed.
  bool Finish(PageViewModel& model, ViewPoint point, bool control);
  void Redraw(const PageViewModel& model, GuideCanvas& canvas) const { box_.Redraw(model, canvas); }
  const ZoomBox& Box() const { return box_; }

 private:
  ZoomBox box_;
};

// The Hand mode: the page follows the pointer (client coordinates).
class HandTool {
 public:
  void Start(ViewPoint client);
  // Scrolls `model` by the pointer's move since the last point: true when
  // it scrolled.
  bool Track(PageViewModel& model, ViewPoint client);
  void Finish() { down_ = false; }
  ToolCursor Cursor() const { return down_ ? kCursorHandClosed : kCursorHandOpen; }
  bool IsDown() const { return down_; }

 private:
  bool down_ = false;
  ViewPoint last_ = {};
};
