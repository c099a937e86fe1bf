/*
 * Turns the presses, drags and releases of the drawing modes into shape objects. DrawingModeTool
 * holds one shape from press to release, while PenPageTool holds its pen over many presses until a
 * double click, Finish or Cancel. In both, the owning pointer is the whole state: null means
 * nothing is being drawn, and each event checks it. A finished shape is moved out of the tool
 * first, then makes its object, which goes to SelectMade.
 */
#include "view/tools/drawing_modes.h"

#include "shell/commands/command_ids.h"
#include "view/tools/band_tools.h"
#include "view/tools/line_tools.h"

namespace {

// Lets one DrawnShape pointer hold any of the shape classes by forwarding each call. Start is not
// part of DrawnShape, so it has to be called while the concrete type is still known, as StartShape
// does.
template <typename Shape>
class HeldShape final : public DrawnShape {
 public:
  explicit HeldShape(ToolHost* host) : shape_(host) {}
  void Start(ViewPoint point) { shape_.Start(point); }
  void Track(int flags, ViewPoint point) override { shape_.Track(flags, point); }
  void AutoScroll(int direction) override { shape_.AutoScroll(direction); }
  void Redraw(GuideCanvas& canvas) const override { shape_.Redraw(canvas); }
  VisObj* Finish() override { return shape_.Finish(); }

 private:
  Shape shape_;
};

// The Pen keeps the pointer between its corners, from the first press to
// the shape's completion.
class PenPageTool final : public PageTool {
 public:
  explicit PenPageTool(ToolContext* context) : context_(context) {}
  bool Press(int, ViewPoint point) override {
    // The first press makes the pen and sets its first corner; later ones add corners to the same
    // pen.
    if (pen_) {
      pen_->AddVertex(point);
    } else {
      StartPenTool(point);
    }
    return true;
  }
  bool Drag(int flags, ViewPoint point, bool inside) override {
    if (inside && pen_) pen_->Track(flags, point);
    return inside;
  }
  // The line from the last corner follows the pointer.
  bool Hover(int flags, ViewPoint point) override {
    if (pen_) pen_->Track(flags, point);
    // Moves are taken only while a shape is under way; before the first press they are passed on.
    return pen_ != nullptr;
  }
  // Nothing ends on a release, so the capture begun by the first press lasts from corner to
  // corner.
  bool Release(int, ViewPoint, bool) override { return false; }
  bool DoubleClick(int, ViewPoint) override {
    FinishPenTool();
    return true;
  }
  bool KeyDown(ToolKey key) override {
    // Escape without a shape is not taken, so it keeps its other uses.
    if (key != ToolKey::Escape || !pen_) return false;
    CancelPenTool();
    return true;
  }
  void FollowScroll(int direction) override {
    if (pen_) pen_->AutoScroll(direction);
  }
  void Draw(GuideCanvas& canvas) const override {
    if (pen_) pen_->Redraw(canvas);
  }
  void Finish() override { FinishPenTool(); }
  void Cancel() override { CancelPenTool(); }
  bool IsDrawing() const override { return pen_ != nullptr; }

 private:
  // The Pen made, bound to the view, with its first corner.
  void StartPenTool(ViewPoint point) {
    pen_ = std::make_unique<VantaPenObj>(&context_->Host());
    pen_->Start(point);
  }
  // The shape is out of the tool before the Select mode takes over.
  void FinishPenTool() {
    // The local owner keeps the pen alive through Finish while pen_ is already null, so a Finish
    // or Cancel arriving during the mode change finds nothing to do. Without a pen, as on a double
    // click before any press, nothing happens.
    if (auto pen = std::move(pen_)) context_->SelectMade(pen->Finish());
  }
  // The preview leaves the page.
  void CancelPenTool() {
    auto pen = std::move(pen_);
    if (!pen) return;
    // RemovePreview only takes the polygon off the page, so the capture has to be ended here.
    context_->Host().EndDragCapture();
    pen->RemovePreview();
  }

  ToolContext* context_;
  std::unique_ptr<VantaPenObj> pen_;
};

}  // namespace

bool DrawingModeTool::Press(int flags, ViewPoint point) {
  switch (mode_) {
    case cmd::kModePencil: StartPencilTool(flags, point); break;
    case cmd::kModeRectangle: StartRectTool(flags, point); break;
    case cmd::kModeLines: StartLineTool(flags, point); break;
    case cmd::kModeCircles: StartEllipseTool(flags, point); break;
    // A mode without a shape here leaves the press untaken.
    default: return false;
  }
  return true;
}

bool DrawingModeTool::Drag(int flags, ViewPoint point, bool inside) {
  if (inside && shape_) shape_->Track(flags, point);
  return inside;
}

bool DrawingModeTool::Release(int flags, ViewPoint point, bool) {
  // Ended before the mode is looked at, so the pointer is let go even when no shape was started.
  context_->Host().EndDragCapture();
  switch (mode_) {
    case cmd::kModePencil: FinishPencilTool(point); break;
    case cmd::kModeRectangle: FinishRectTool(flags); break;
    case cmd::kModeLines: FinishLineTool(flags); break;
    case cmd::kModeCircles: FinishEllipseTool(flags); break;
    default: return false;
  }
  return true;
}

void DrawingModeTool::FollowScroll(int direction) {
  if (shape_) shape_->AutoScroll(direction);
}

void DrawingModeTool::Draw(GuideCanvas& canvas) const {
  if (shape_) shape_->Redraw(canvas);
}

void DrawingModeTool::Cancel() {
  // Dropping the shape without calling Finish adds no object to the page. With no shape, the
  // capture is left alone.
  if (!shape_) return;
  context_->Host().EndDragCapture();
  shape_.reset();
}

template <typename Shape>
void DrawingModeTool::StartShape(ViewPoint point) {
  // Kept under its concrete type until Start has run, then stored as a DrawnShape. A shape still
  // held from before is destroyed by the assignment.
  auto shape = std::make_unique<HeldShape<Shape>>(&context_->Host());
  shape->Start(point);
  shape_ = std::move(shape);
}

void DrawingModeTool::StartPencilTool(int, ViewPoint point) { StartShape<VantaPencilObj>(point); }
void DrawingModeTool::StartRectTool(int, ViewPoint point) { StartShape<VantaRectObj>(point); }
void DrawingModeTool::StartLineTool(int, ViewPoint point) { StartShape<VantaLineObj>(point); }
void DrawingModeTool::StartEllipseTool(int, ViewPoint point) { StartShape<VantaEllipseObj>(point); }

// The shape is out of the tool before the Select mode takes over.
void DrawingModeTool::FinishShape() {
  // With shape_ already null, a Cancel during the mode change does nothing. Finish may return
  // null, which is passed on to SelectMade as it is.
  if (auto shape = std::move(shape_)) context_->SelectMade(shape->Finish());
}

// The four finishers differ only in name and parameters; the held shape knows its own kind, and
// the release point is not added to it.
void DrawingModeTool::FinishPencilTool(ViewPoint) { FinishShape(); }
void DrawingModeTool::FinishRectTool(int) { FinishShape(); }
void DrawingModeTool::FinishLineTool(int) { FinishShape(); }
void DrawingModeTool::FinishEllipseTool(int) { FinishShape(); }

std::unique_ptr<PageTool> makePenTool(ToolContext& context) { return std::make_unique<PenPageTool>(&context); }
