// The Select and Rotate modes' tools: each hands the mouse, the keys and
// the paints to the document's selection tool, which every mode shares.
#include "shell/commands/command_ids.h"
#include "view/tools/select_tool.h"

namespace {

// What both modes share: the paints, the scrolling during a drag, and
// letting go of a drag when the mode is left (the document may be going:
// a selection tool is not made for it).
class SelectionModeTool : public PageTool {
 public:
  explicit SelectionModeTool(ToolContext* context) : context_(context) {}
  void FollowScroll(int side) override {
    if (VantaSelectObj* select = context_->ExistingSelectTool()) select->FollowScroll(side);
  }
  void Draw(GuideCanvas& canvas) const override {
    if (VantaSelectObj* select = context_->ExistingSelectTool()) select->Draw(canvas);
  }
  void Cancel() override {
    if (VantaSelectObj* select = context_->ExistingSelectTool()) select->CancelDrag();
  }

 protected:
  ToolContext* context_;
};

class SelectPageTool final : public SelectionModeTool {
 public:
  // A selection made in another mode (a page placed) shows at once.
  explicit SelectPageTool(ToolContext* context) : SelectionModeTool(context) {
    if (VantaSelectObj* select = context_->ExistingSelectTool()) select->RebuildTracker();
  }
  bool Press(int flags, ViewPoint point) override {
    VantaSelectObj* select = context_->GetSelectTool();
    if (!select) return false;
    select->OnButtonDown(flags, point);
    return true;
  }
  bool Drag(int flags, ViewPoint point, bool) override {
    VantaSelectObj* select = context_->ExistingSelectTool();
    if (!select) return false;
    select->OnMouseMove(flags, point);
    return select->IsDragging();
  }
  bool Hover(int, ViewPoint point) override {
    VantaSelectObj* select = context_->ExistingSelectTool();
    context_->Host().SetPointerCursor(trackerCursor(select ? select->GetHandleAtPoint(point) : 0, kCursorSelect));
    return false;
  }
  // The drag ends where the button went up, whether or not a move came
  // there first.
  bool Release(int flags, ViewPoint point, bool wasDown) override {
    VantaSelectObj* select = context_->ExistingSelectTool();
    if (!select || !wasDown) return false;
    select->OnMouseMove(flags, point);
    select->OnButtonUp(flags);
    return true;
  }
  bool DoubleClickIsPress() const override { return true; }
  bool KeyDown(ToolKey key) override {
    VantaSelectObj* select = context_->GetSelectTool();
    return select && select->OnKeyDown(key);
  }
  bool KeyUp(ToolKey key) override {
    VantaSelectObj* select = context_->ExistingSelectTool();
    return select && select->OnKeyUp(key);
  }
};

// The rotation centre's marker shows while the mode lasts.
class RotatePageTool final : public SelectionModeTool {
 public:
  explicit RotatePageTool(ToolContext* context) : SelectionModeTool(context) {
    if (VantaSelectObj* select = context_->ExistingSelectTool()) {
      select->RebuildTracker();
      select->ShowCentreMarker();
    }
  }
  bool Press(int flags, ViewPoint point) override {
    VantaSelectObj* select = context_->GetSelectTool();
    if (!select) return false;
    select->OnRotateButtonDown(flags, point);
    return true;
  }
  bool Drag(int flags, ViewPoint point, bool) override {
    VantaSelectObj* select = context_->ExistingSelectTool();
    if (!select) return false;
    select->OnRotateMouseMove(flags, point);
    return true;
  }
  bool Release(int flags, ViewPoint point, bool wasDown) override {
    VantaSelectObj* select = context_->ExistingSelectTool();
    if (!select || !wasDown) return false;
    select->OnRotateMouseMove(flags, point);
    select->OnRotateButtonUp(flags);
    return true;
  }
  void Cancel() override {
    SelectionModeTool::Cancel();
    if (VantaSelectObj* select = context_->ExistingSelectTool()) select->HideCentreMarker();
  }
};

}  // namespace

std::unique_ptr<PageTool> makeSelectTool(ToolContext& context) { return std::make_unique<SelectPageTool>(&context); }

std::unique_ptr<PageTool> makeRotateTool(ToolContext& context) { return std::make_unique<RotatePageTool>(&context); }
