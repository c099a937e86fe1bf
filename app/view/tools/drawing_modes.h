#pragma once
// The drawing modes' tools. In the Pencil, Rectangle, Lines and Circles
// modes a press makes the mode's shape tool with the first point, the drag
// moves it and the release lets it make its object, which the Select mode
// then takes over selected; the shape tool goes with its drag. In the Pen
// mode each press adds a corner, a double click completes the shape and
// Escape drops it.
#include <memory>

#include "view/tools/page_tool.h"

// `Shape` (VantaRectObj, VantaEllipseObj, VantaLineObj, VantaPencilObj)
// has Start, Track, AutoScroll, Redraw and Finish, which gives the new
// object or null.
template <typename Shape>
class ShapePageTool final : public PageTool {
 public:
  explicit ShapePageTool(ToolContext* context) : context_(context) {}
  bool Press(int, ViewPoint point) override {
    shape_ = std::make_unique<Shape>(&context_->Host());
    shape_->Start(point);
    return true;
  }
  bool Drag(int flags, ViewPoint point, bool inside) override {
    if (inside && shape_) shape_->Track(flags, point);
    return inside;
  }
  // The shape is out of the tool before the Select mode takes over.
  bool Release(int, ViewPoint, bool) override {
    context_->Host().EndDragCapture();
    if (auto shape = std::move(shape_)) context_->SelectMade(shape->Finish());
    return true;
  }
  void FollowScroll(int direction) override {
    if (shape_) shape_->AutoScroll(direction);
  }
  void Draw(GuideCanvas& canvas) const override {
    if (shape_) shape_->Redraw(canvas);
  }
  void Cancel() override {
    if (!shape_) return;
    context_->Host().EndDragCapture();
    shape_.reset();
  }
  bool IsDrawing() const override { return shape_ != nullptr; }

 private:
  ToolContext* context_;
  std::unique_ptr<Shape> shape_;
};

template <typename Shape>
std::unique_ptr<PageTool> makeShapeTool(ToolContext& context) {
  return std::make_unique<ShapePageTool<Shape>>(&context);
}

std::unique_ptr<PageTool> makePenTool(ToolContext& context);
