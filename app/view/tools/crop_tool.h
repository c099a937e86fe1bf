#pragma once
// The crop tool: a marquee dragged on the page (a square with Shift)
// becomes the crop rectangle, shown in the object tracker with its eight
// handles: a drag on a handle sizes it (Shift keeps its shape), a drag
// inside moves it, and the arrow keys nudge it by one point (ten with
// Shift). Enter or a double click inside it hands it to the Crop Pages
// dialog, Escape, Backspace or Delete drop it. While it is shown the arrow
// keys move it instead of turning pages.
#include <memory>

#include "view/tools/object_tracker.h"
#include "view/tools/page_tool.h"

class VantaCropObj {
 public:
  explicit VantaCropObj(ToolHost* host) : host_(host) {}
  VantaCropObj(const VantaCropObj&) = delete;
  VantaCropObj& operator=(const VantaCropObj&) = delete;

  void ButtonDown(ViewPoint point);
  void Track(int flags, ViewPoint point);
  void ButtonUp();
  // True when the tool took the key (the view then does nothing else).
  bool KeyDown(ToolKey key);
  void KeyUp(ToolKey key);
  void DoubleClick(ViewPoint point);
  void AutoScroll(int direction);
  // Draws the marquee being dragged, or the crop rectangle with its handles.
  void Paint(GuideCanvas& canvas) const;
  // The cursor kind of the handle under `point` (scroll coordinates): 1-4
  // the corners', 5-8 the edges' (ObjectTracker), 0 none.
  int HitTest(ViewPoint point) const;
  void Reset();

  bool HasRect() const { return hasRect_; }
  // The crop rectangle, upright page space, in order.
  FPRect Rect() const;

 private:
  bool Inside(FPPoint p) const;
  void OpenDialog(bool withRect);

  ToolHost* host_;
  bool marquee_ = false, drawn_ = false;
  bool shiftHeld_ = false;
  ToolKey heldArrow_ = ToolKey::Other;
  FPRect band_ = {};
  ObjectTracker tracker_;
  bool hasRect_ = false;
  ViewPoint last_ = {};
};

// The Crop mode's tool: the crop tool lives while the mode is chosen.
std::unique_ptr<PageTool> makeCropTool(ToolContext& context);
