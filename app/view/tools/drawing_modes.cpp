#include "view/tools/drawing_modes.h"

#include "view/tools/line_tools.h"

namespace {

// The Pen keeps the pointer between its corners, from the first press to
// the shape's completion.
class PenPageTool final : public PageTool {
 public:
  explicit PenPageTool(ToolContext* context) : context_(context) {}
  bool Press(int, ViewPoint point) override {
    if (pen_) {
      pen_->AddVertex(point);
    } else {
      pen_ = std::make_unique<VantaPenObj>(&context_->Host());
      pen_->Start(point);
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
    return pen_ != nullptr;
  }
  bool Release(int, ViewPoint, bool) override { return false; }
  bool DoubleClick(int, ViewPoint) override {
    FinishPenTool();
    return true;
  }
  bool KeyDown(ToolKey key) override {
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
  // The shape is out of the tool before the Select mode takes over.
  void FinishPenTool() {
    if (auto pen = std::move(pen_)) context_->SelectMade(pen->Finish());
  }
  // The preview leaves the page.
  void CancelPenTool() {
    auto pen = std::move(pen_);
    if (!pen) return;
    context_->Host().EndDragCapture();
    pen->RemovePreview();
  }

  ToolContext* context_;
  std::unique_ptr<VantaPenObj> pen_;
};

}  // namespace

std::unique_ptr<PageTool> makePenTool(ToolContext& context) { return std::make_unique<PenPageTool>(&context); }
