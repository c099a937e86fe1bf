/*
 * Turns presses, drags and releases into zooming or scrolling of the page view's model. A press
 * without Control arms the rubber band, tracking changes it only while armed, and the release
 * picks a frame zoom or a step about the point, then leaves the band cleared. The hand keeps just
 * the last client point.
 */
#include "view/tools/zoom_tools.h"

#include "view/tools/band_tools.h"
#include "view/tools/page_box.h"

namespace {

int pixelOf(float value) { return truncateToPixel(value); }

}  // namespace

ToolCursor zoomCursor(float zoom, bool control) {
  if (control) {
    const float next = zoom * 0.6666667f;
    // The slack of 0.0001 absorbs float rounding, so a step landing just above the minimum still
    // counts as reaching it.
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
  trackFrameCorner(&frame_, point);
  clampRectToPage(model, &frame_);
}

bool ZoomBox::IsValid(bool smallAllowed) const { return isValidFrame(frame_, smallAllowed); }

bool ZoomBox::FinishCreate(PageViewModel& model) {
  // Must be read before Reset clears both; a press without a drag leaves changed_ false and the
  // zoom as it was.
  const bool zoom = changed_ && IsValid();
  if (zoom) model.ZoomToPageRect(model.ScrollRectToPage(normalisedRect(frame_)));
  Reset();
  return zoom;
}

void ZoomBox::Redraw(const PageViewModel& model, GuideCanvas& canvas) const {
  if (!creating_ || !IsValid(true)) return;
  GuidePoint corners[5];
  rectOutlinePoints(model.ScrollToClientRect(normalisedRect(frame_)), corners);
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
  // Last minus current: a pointer going from x 100 to 90 gives dx 10.
  const int dx = pixelOf(last_.x - client.x), dy = pixelOf(last_.y - client.y);
  last_ = client;
  return (dx || dy) && model.ScrollBy(dx, dy);
}
