#include "view/tools/zoom_tools.h"

#include <algorithm>
#include <cmath>

#include "view/tools/band_tools.h"

namespace {

constexpr int kDeadZone = 10;
constexpr int kSmallestFrame = 40;

int pixelOf(float value) { return truncateToPixel(value); }

}  // namespace

ToolCursor zoomCursor(float zoom, bool control) {
  if (control) {
    const float next = zoom * 0.6666667f;
    return next <= kMinZoom + 0.0001f ? kCursorZoomLimit : kCursorZoomOut;
  }
  const float next = zoom * 1.5f;
  return next >= kMaxZoom - 0.0001f ? kCursorZoomLimit : kCursorZoomIn;
}

void ZoomBox::Reset() {
  frame_ = {-1, -1, -1, -1};
  creating_ = changed_ = false;
}

void ZoomBox::BeginCreate(ViewPoint point) {
  Reset();
  frame_.left = pixelOf(point.x);
  frame_.top = pixelOf(point.y);
  creating_ = true;
}

void ZoomBox::TrackCreate(const PageViewModel& model, ViewPoint point) {
  if (!creating_) return;
  changed_ = true;
  const int x = pixelOf(point.x), y = pixelOf(point.y);
  if (std::abs(y - frame_.top) > kDeadZone) {
    frame_.bottom = y;
  } else if (frame_.bottom == -1) {
    frame_.bottom = frame_.top;
  }
  frame_.right = std::abs(x - frame_.left) <= kDeadZone ? frame_.left : x;
  // Kept on the page.
  const ViewRect page = model.PageRectToScroll(model.GetPageBox(), false);
  frame_.right = std::clamp(frame_.right, page.left, std::max(page.left, page.right));
  frame_.bottom = std::clamp(frame_.bottom, page.top, std::max(page.top, page.bottom));
}

bool ZoomBox::IsValid(bool smallAllowed) const {
  if (frame_.left == -1 || frame_.top == -1 || frame_.right == -1 || frame_.bottom == -1) return false;
  return smallAllowed || std::abs(frame_.right - frame_.left) >= kSmallestFrame ||
         std::abs(frame_.bottom - frame_.top) >= kSmallestFrame;
}

bool ZoomBox::FinishCreate(PageViewModel& model) {
  const bool zoom = changed_ && IsValid();
  if (zoom) {
    const ViewRect frame = {std::min(frame_.left, frame_.right), std::min(frame_.top, frame_.bottom),
                            std::max(frame_.left, frame_.right), std::max(frame_.top, frame_.bottom)};
    model.ZoomToPageRect(model.ScrollRectToPage(frame));
  }
  Reset();
  return zoom;
}

void ZoomBox::Redraw(const PageViewModel& model, GuideCanvas& canvas) const {
  if (!creating_ || !IsValid(true)) return;
  const ViewRect frame = {std::min(frame_.left, frame_.right), std::min(frame_.top, frame_.bottom),
                          std::max(frame_.left, frame_.right), std::max(frame_.top, frame_.bottom)};
  GuidePoint corners[5];
  rectOutlinePoints(model.ScrollToClientRect(frame), corners);
  canvas.Polyline(corners, 5, toolBandPen());
}

void ZoomTool::Start(ViewPoint point, bool control) {
  box_.Reset();
  if (!control) box_.BeginCreate(point);
}

void ZoomTool::Track(const PageViewModel& model, ViewPoint point) { box_.TrackCreate(model, point); }

bool ZoomTool::Finish(PageViewModel& model, ViewPoint point, bool control) {
  if (control) {
    box_.Reset();
    return model.ZoomOut(&point);
  }
  if (box_.IsValid()) return box_.FinishCreate(model);
  box_.Reset();
  return model.ZoomIn(&point);
}

void HandTool::Start(ViewPoint client) {
  down_ = true;
  last_ = client;
}

bool HandTool::Track(PageViewModel& model, ViewPoint client) {
  if (!down_) return false;
  const int dx = pixelOf(last_.x - client.x), dy = pixelOf(last_.y - client.y);
  last_ = client;
  return (dx || dy) && model.ScrollBy(dx, dy);
}
