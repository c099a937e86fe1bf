#include "view/tools/crop_tool.h"

#include "view/page_space.h"
#include "view/tools/band_tools.h"

namespace {

bool isArrow(ToolKey key) {
  return key == ToolKey::Left || key == ToolKey::Right || key == ToolKey::Up || key == ToolKey::Down;
}

FPRect movedRect(const FPRect& r, float dx, float dy) {
  return {r.top + dy, r.left + dx, r.bottom + dy, r.right + dx};
}

}  // namespace

bool VantaCropObj::Inside(FPPoint p) const {
  return hasRect_ && p.x >= rect_.left && p.x <= rect_.right && p.y >= rect_.bottom && p.y <= rect_.top;
}

bool VantaCropObj::HitTest(ViewPoint point) const { return Inside(toolPagePoint(*host_, point)); }

void VantaCropObj::ButtonDown(ViewPoint point) {
  marquee_ = false;
  const FPPoint p = toolPagePoint(*host_, point);
  if (Inside(p)) {
    moving_ = true;
    last_ = p;
    return;
  }
  Reset();
  marquee_ = true;
  host_->BeginDragCapture();
  band_ = {p.y, p.x, p.y, p.x};
}

void VantaCropObj::Track(int flags, ViewPoint point) {
  const FPPoint p = toolPagePoint(*host_, point);
  if (marquee_) {
    const FPPoint corner = (flags & kToolShiftFlag) ? squareCorner({band_.left, band_.top}, p) : p;
    band_.right = corner.x;
    band_.bottom = corner.y;
    drawn_ = drawn_ || band_.right != band_.left || band_.bottom != band_.top;
  } else if (moving_ && (p.x != last_.x || p.y != last_.y)) {
    rect_ = movedRect(rect_, p.x - last_.x, p.y - last_.y);
    last_ = p;
  }
}

void VantaCropObj::ButtonUp() {
  if (moving_) {
    moving_ = false;
    return;
  }
  if (!marquee_) return;
  host_->EndDragCapture();
  marquee_ = false;
  if (!drawn_) {
    Reset();
    return;
  }
  rect_ = grownRect(band_, 0);
  hasRect_ = true;
}

bool VantaCropObj::KeyDown(ToolKey key) {
  if (key == ToolKey::Shift) shiftHeld_ = true;
  if (!isArrow(key) || !hasRect_) return false;
  if (heldArrow_ != ToolKey::Other && heldArrow_ != key) return true;
  const float step = shiftHeld_ ? 10.0f : 1.0f;
  const float dx = key == ToolKey::Left ? -step : key == ToolKey::Right ? step : 0;
  const float dy = key == ToolKey::Up ? step : key == ToolKey::Down ? -step : 0;
  rect_ = movedRect(rect_, dx, dy);
  heldArrow_ = key;
  return true;
}

void VantaCropObj::KeyUp(ToolKey key) {
  switch (key) {
    case ToolKey::Back:
    case ToolKey::Escape:
    case ToolKey::Delete: Reset(); break;
    case ToolKey::Enter: OpenDialog(hasRect_); break;
    case ToolKey::Shift: shiftHeld_ = false; break;
    default:
      if (key == heldArrow_) heldArrow_ = ToolKey::Other;
      break;
  }
}

void VantaCropObj::DoubleClick(ViewPoint point) {
  if (!hasRect_) {
    OpenDialog(false);
  } else if (HitTest(point)) {
    OpenDialog(true);
  }
  Reset();
}

void VantaCropObj::OpenDialog(bool withRect) {
  const FPRect rect = rect_;
  Reset();
  host_->ShowCropDialogRect(withRect ? &rect : nullptr);
}

void VantaCropObj::AutoScroll(int direction) {
  if (!marquee_) return;
  FPPoint corner = {band_.right, band_.bottom};
  if (toolFollowEdge(*host_, direction, &corner)) {
    band_.right = corner.x;
    band_.bottom = corner.y;
    drawn_ = true;
  }
}

void VantaCropObj::Paint(GuideCanvas& canvas) const {
  if (!marquee_ && !hasRect_) return;
  GuidePoint corners[5];
  rectOutlinePoints(toolClientRect(*host_, marquee_ ? band_ : rect_), corners);
  canvas.Polyline(corners, 5, toolBandPen());
}

void VantaCropObj::Reset() {
  marquee_ = drawn_ = moving_ = hasRect_ = false;
  heldArrow_ = ToolKey::Other;
  band_ = rect_ = {};
}

namespace {

class CropPageTool final : public PageTool {
 public:
  explicit CropPageTool(ToolHost* host) : host_(host), crop_(host) {}
  bool Press(int, ViewPoint point) override {
    crop_.ButtonDown(point);
    return true;
  }
  bool Drag(int flags, ViewPoint point, bool inside) override {
    if (inside) crop_.Track(flags, point);
    return inside;
  }
  bool Release(int, ViewPoint, bool) override {
    host_->EndDragCapture();
    crop_.ButtonUp();
    return true;
  }
  bool DoubleClick(int, ViewPoint point) override {
    crop_.DoubleClick(point);
    return true;
  }
  bool KeyDown(ToolKey key) override { return crop_.KeyDown(key); }
  bool KeyUp(ToolKey key) override {
    crop_.KeyUp(key);
    return true;
  }
  void FollowScroll(int direction) override { crop_.AutoScroll(direction); }
  void Draw(GuideCanvas& canvas) const override { crop_.Paint(canvas); }
  void Cancel() override {
    crop_.Reset();
    host_->EndDragCapture();
  }

 private:
  ToolHost* host_;
  VantaCropObj crop_;
};

}  // namespace

std::unique_ptr<PageTool> makeCropTool(ToolContext& context) {
  return std::make_unique<CropPageTool>(&context.Host());
}
