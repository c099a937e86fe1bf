/*
 * Pointer and key events build one crop rectangle in upright page space, which the Crop Pages
 * dialog is then given. ButtonDown chooses between a drag of the tracker's rectangle and a new
 * marquee, Track feeds whichever was chosen, and ButtonUp turns a drawn marquee into the tracker's
 * rectangle. At most one of marquee_ and hasRect_ is set, and outside a marquee the tracker's kind
 * tells which drag is going on. CropPageTool at the end passes the view's events on and looks
 * after the pointer capture.
 */
#include "view/tools/crop_tool.h"

#include "view/page_space.h"
#include "view/tools/band_tools.h"

namespace {

bool isArrow(ToolKey key) {
  return key == ToolKey::Left || key == ToolKey::Right || key == ToolKey::Up || key == ToolKey::Down;
}

}  // namespace

// Page y grows upwards, so bottom is the smaller y. Points on the border count as inside.
bool VantaCropObj::Inside(FPPoint p) const {
  const FPRect r = Rect();
  return hasRect_ && p.x >= r.left && p.x <= r.right && p.y >= r.bottom && p.y <= r.top;
}

// Read from the tracker each time, so moves, sizings and nudges are included; growing by 0 only
// puts the edges in order.
FPRect VantaCropObj::Rect() const { return hasRect_ ? grownRect(tracker_.GetBox(), 0) : FPRect{}; }

int VantaCropObj::HitTest(ViewPoint point) const { return hasRect_ ? tracker_.HandleCursorKind(point) : 0; }

// A press on the rectangle's handles sizes it, inside it moves it; any
// other press drops it and starts a new marquee.
void VantaCropObj::ButtonDown(ViewPoint point) {
  marquee_ = false;
  if (hasRect_ && tracker_.ButtonDownOnRect(point) != 0) {
    // Track compares with this point, so a report from the press point itself moves nothing.
    last_ = point;
    return;
  }
  // Reset must come before the lines below: it clears marquee_ and band_, and may end the pointer
  // capture.
  Reset();
  const FPPoint p = toolPagePoint(*host_, point);
  marquee_ = true;
  host_->BeginDragCapture();
  // Left and top stay at the press as the anchor; Track moves only right and bottom, which may end
  // up on either side of it.
  band_ = {p.y, p.x, p.y, p.x};
}

void VantaCropObj::Track(int flags, ViewPoint point) {
  if (marquee_) {
    const FPPoint p = toolPagePoint(*host_, point);
    const FPPoint corner = (flags & kToolShiftFlag) ? squareCorner({band_.left, band_.top}, p) : p;
    band_.right = corner.x;
    band_.bottom = corner.y;
    // Stays set once the band has had any extent; ButtonUp uses it to tell a drag from a plain
    // click.
    drawn_ = drawn_ || band_.right != band_.left || band_.bottom != band_.top;
    return;
  }
  if (point.x == last_.x && point.y == last_.y) return;
  if (tracker_.GetKind() == kTrackMoving) tracker_.MoveBy(point);
  if (tracker_.GetKind() == kTrackScaling) tracker_.ScaleTo(point, (flags & kToolShiftFlag) != 0);
  last_ = point;
}

void VantaCropObj::ButtonUp() {
  if (tracker_.GetKind() == kTrackMoving) {
    tracker_.EndMove();
    return;
  }
  if (tracker_.GetKind() == kTrackScaling) {
    tracker_.EndScale();
    return;
  }
  // A release that ends neither a tracker drag nor a marquee changes nothing.
  if (!marquee_) return;
  host_->EndDragCapture();
  marquee_ = false;
  if (!drawn_) {
    Reset();
    return;
  }
  // A drag up and to the left leaves the band reversed. From (100, 500) to (40, 620) it has left
  // 100 and right 40, top 500 and bottom 620; in order it is left 40, right 100, top 620, bottom
  // 500.
  tracker_.InitFromRect(host_, grownRect(band_, 0), nullptr);
  hasRect_ = true;
}

bool VantaCropObj::KeyDown(ToolKey key) {
  // Shift is only noted here; the result is still false, so the view handles the key as well.
  if (key == ToolKey::Shift) shiftHeld_ = true;
  if (!isArrow(key) || !hasRect_) return false;
  // While one arrow is held, another is taken but moves nothing. Repeats of the held arrow go on
  // nudging.
  if (heldArrow_ != ToolKey::Other && heldArrow_ != key) return true;
  const float step = shiftHeld_ ? 10.0f : 1.0f;
  const float dx = key == ToolKey::Left ? -step : key == ToolKey::Right ? step : 0;
  // Up adds to y because page y grows upwards: Down with Shift gives dy = -10.
  const float dy = key == ToolKey::Up ? step : key == ToolKey::Down ? -step : 0;
  tracker_.OffsetBy(dx, dy);
  heldArrow_ = key;
  return true;
}

void VantaCropObj::KeyUp(ToolKey key) {
  switch (key) {
    case ToolKey::Back:
    case ToolKey::Escape:
    case ToolKey::Delete: Reset(); break;
    // Without a rectangle Enter still opens the dialog, which then gets null.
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
  } else if (Inside(toolPagePoint(*host_, point))) {
    OpenDialog(true);
  }
  // Needed for a double click outside the rectangle, which opens no dialog and only drops it.
  Reset();
}

void VantaCropObj::OpenDialog(bool withRect) {
  // Copied before Reset, after which Rect() would return an empty rectangle. The dialog gets a
  // pointer to this local, good only during the call.
  const FPRect rect = Rect();
  Reset();
  host_->ShowCropDialogRect(withRect ? &rect : nullptr);
}

void VantaCropObj::AutoScroll(int direction) {
  if (!marquee_) return;
  FPPoint corner = {band_.right, band_.bottom};
  if (toolFollowEdge(*host_, direction, &corner)) {
    band_.right = corner.x;
    band_.bottom = corner.y;
    // Scrolling alone can stretch the band under a still pointer, and that counts as drawn too.
    drawn_ = true;
  }
}

void VantaCropObj::Paint(GuideCanvas& canvas) const {
  if (marquee_) {
    GuidePoint corners[5];
    rectOutlinePoints(toolClientRect(*host_, band_), corners);
    canvas.Polyline(corners, 5, toolBandPen());
    return;
  }
  if (hasRect_) tracker_.Draw(canvas, false);
}

void VantaCropObj::Reset() {
  // Tested before the tracker is reset, which would lose its kind. A marquee's capture is not
  // ended here: ButtonUp and Cancel do that. shiftHeld_ is left alone, since the key may still be
  // down.
  if (tracker_.GetKind() != kTrackIdle) host_->EndDragCapture();
  marquee_ = drawn_ = hasRect_ = false;
  heldArrow_ = ToolKey::Other;
  band_ = {};
  tracker_.Reset();
}

namespace {

// The pointer over a handle of the crop rectangle shows the sizing arrow
// of its direction.
class CropPageTool final : public PageTool {
 public:
  explicit CropPageTool(ToolViewHost* host) : host_(host), crop_(host) {}
  bool Press(int, ViewPoint point) override {
    crop_.ButtonDown(point);
    return true;
  }
  bool Drag(int flags, ViewPoint point, bool inside) override {
    // Moves outside the view are left to the caller, and the rectangle stays as it was.
    if (inside) crop_.Track(flags, point);
    return inside;
  }
  bool Hover(int, ViewPoint point) override {
    host_->SetPointerCursor(trackerCursor(crop_.HitTest(point), kCursorCrop));
    return false;
  }
  // The drag ends where the button went up, whether or not a move
  // reported that point.
  bool Release(int flags, ViewPoint point, bool wasDown) override {
    if (wasDown) crop_.Track(flags, point);
    // Ends the capture for tracker drags too, for which ButtonUp makes no such call.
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
  ToolViewHost* host_;
  VantaCropObj crop_;
};

}  // namespace

std::unique_ptr<PageTool> makeCropTool(ToolContext& context) {
  return std::make_unique<CropPageTool>(&context.Host());
}
