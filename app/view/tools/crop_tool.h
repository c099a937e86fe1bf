#pragma once
// The crop tool: a marquee dragged on the page (a square with Shift)
// becomes the crop rectangle, which a drag inside it moves and the arrow
// keys nudge by one point (ten with Shift); Enter or a double click inside
// it hands it to the Crop Pages dialog, Escape, Backspace or Delete drop
// it. While it is shown the arrow keys move it instead of turning pages.
#include <memory>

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
  // Draws the marquee being dragged, or the crop rectangle.
  void Paint(GuideCanvas& canvas) const;
  // True when `point` (scroll coordinates) lies in the crop rectangle.
  bool HitTest(ViewPoint point) const;
  void Reset();

  bool HasRect() const { return hasRect_; }
  // The crop rectangle, upright page space, in order.
  const FPRect& Rect() const { return rect_; }

 private:
  bool Inside(FPPoint p) const;
  void OpenDialog(bool withRect);

  ToolHost* host_;
  bool marquee_ = false, drawn_ = false, moving_ = false;
  bool shiftHeld_ = false;
  ToolKey heldArrow_ = ToolKey::Other;
  FPRect band_ = {};
  FPRect rect_ = {};
  bool hasRect_ = false;
  FPPoint last_ = {};
};

// The Crop mode's tool: the crop tool lives while the mode is chosen.
std::unique_ptr<PageTool> makeCropTool(ToolContext& context);
