#pragma once
// The drawing modes' tools. In the Pencil, Rectangle, Lines and Circles
// modes a press starts the mode's shape tool with the first point, the drag
// moves it and the release finishes it: the shape tool makes its object,
// which the Select mode then takes over selected, and goes. In the Pen
// mode each press adds a corner, a double click completes the shape and
// Escape drops it.
#include <memory>

#include "view/tools/page_tool.h"

// A shape tool being dragged (VantaRectObj, VantaEllipseObj, VantaLineObj,
// VantaPencilObj), whichever its kind.
class DrawnShape {
 public:
  virtual ~DrawnShape() = default;
  virtual void Track(int flags, ViewPoint point) = 0;
  virtual void AutoScroll(int direction) = 0;
  virtual void Redraw(GuideCanvas& canvas) const = 0;
  // The new object, or null.
  virtual VisObj* Finish() = 0;
};

// The Pencil (13), Rectangle (14), Lines (15) and Circles (16) modes' tool.
class DrawingModeTool final : public PageTool {
 public:
  DrawingModeTool(ToolContext* context, int mode) : context_(context), mode_(mode) {}
  bool Press(int flags, ViewPoint point) override;
  bool Drag(int flags, ViewPoint point, bool inside) override;
  bool Release(int flags, ViewPoint point, bool wasDown) override;
  void FollowScroll(int direction) override;
  void Draw(GuideCanvas& canvas) const override;
  void Cancel() override;
  bool IsDrawing() const override { return shape_ != nullptr; }

  // The mode's shape tool made, bound to the view, with the first point
  // (scroll coordinates).
  void StartPencilTool(int flags, ViewPoint point);
  void StartRectTool(int flags, ViewPoint point);
  void StartLineTool(int flags, ViewPoint point);
  void StartEllipseTool(int flags, ViewPoint point);
  // The shape tool makes its object; the Select mode takes it over
  // selected (this tool may be gone from its mode on return).
  void FinishPencilTool(ViewPoint point);
  void FinishRectTool(int flags);
  void FinishLineTool(int flags);
  void FinishEllipseTool(int flags);

 private:
  template <typename Shape>
  void StartShape(ViewPoint point);
  void FinishShape();

  ToolContext* context_;
  int mode_;
  std::unique_ptr<DrawnShape> shape_;
};

template <int Mode>
std::unique_ptr<PageTool> makeDrawingTool(ToolContext& context) {
  return std::make_unique<DrawingModeTool>(&context, Mode);
}

std::unique_ptr<PageTool> makePenTool(ToolContext& context);
