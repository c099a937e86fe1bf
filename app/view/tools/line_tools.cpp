/*
 * Shape tools that collect points in upright page space during a drag and turn them into page
 * objects at Finish. Start takes the pointer capture, Track and AutoScroll move the free end,
 * Redraw draws the band in client pixels, and Finish releases the capture and asks the engine for
 * the object. The pen builds on the line: each corner ends one segment and starts the next, while
 * a preview polygon on the page shows those already set. Points are mapped to the page's own space
 * only when handed to the engine.
 */
#include "view/tools/line_tools.h"

#include <cmath>
#include <cstdlib>

#include "doc/page/page_list.h"
#include "view/page_space.h"
#include "view/tools/band_tools.h"

namespace {

// Freehand samples are at least this far apart in time.
constexpr int64_t kSampleMs = 30;
// The connected-lines shape closes when its ends are this near (pixels).
constexpr float kCloseDistance = 5.0f;

GuidePoint clientPixel(const ToolHost& host, FPPoint page) {
  // The model maps rectangles, so the point goes through as one without extent, from page to
  // scroll to client coordinates, and its top left corner is read back.
  const PageViewModel& model = host.Model();
  const ViewRect r = model.ScrollToClientRect(model.PageRectToScroll({page.y, page.x, page.y, page.x}, false));
  return {r.left, r.top};
}

void drawSegment(const ToolHost& host, GuideCanvas& canvas, FPPoint from, FPPoint to) {
  const GuidePoint points[2] = {clientPixel(host, from), clientPixel(host, to)};
  canvas.Polyline(points, 2, toolBandPen());
}

// The two points may lie either way round; growing by 0 puts the edges in order.
FPRect boundsOf(FPPoint a, FPPoint b) { return grownRect({a.y, a.x, b.y, b.x}, 0); }

// Page y grows upwards, so top takes the larger y and bottom the smaller.
void growBounds(FPRect* box, FPPoint p) {
  *box = {std::fmax(box->top, p.y), std::fmin(box->left, p.x), std::fmin(box->bottom, p.y), std::fmax(box->right, p.x)};
}

}  // namespace

// Snaps to horizontal or vertical when one distance is over four times the other, else to 45
// degrees with the height as the measure. From (0, 0), a pointer at (50, 10) gives (50, 0) since
// 50 > 40, while (-30, 20) gives (-20, 20).
FPPoint snappedLineEnd(FPPoint start, FPPoint pointer) {
  const float dx = std::fabs(pointer.x - start.x), dy = std::fabs(pointer.y - start.y);
  if (dx > 4 * dy) return {pointer.x, start.y};
  if (dy > 4 * dx) return {start.x, pointer.y};
  return {pointer.x < start.x ? start.x - dy : start.x + dy, pointer.y};
}

void VantaLineObj::Start(ViewPoint point) {
  done_ = false;
  host_->BeginDragCapture();
  start_ = end_ = toolPagePoint(*host_, point);
}

void VantaLineObj::Track(int flags, ViewPoint point) {
  // Kept in a member because the pen's AddVertex gets no flags and reuses the last state.
  shift_ = (flags & kToolShiftFlag) != 0;
  const FPPoint p = toolPagePoint(*host_, point);
  end_ = shift_ ? snappedLineEnd(start_, p) : p;
}

void VantaLineObj::AutoScroll(int direction) { toolFollowEdge(*host_, direction, &end_); }

void VantaLineObj::Redraw(GuideCanvas& canvas) const {
  if (!done_) drawSegment(*host_, canvas, start_, end_);
}

VisObj* VantaLineObj::Finish() {
  FPPage* page = host_->CurrentPage();
  // The capture is ended and the band hidden before the page is checked, so a missing page cannot
  // leave the pointer held.
  host_->EndDragCapture();
  done_ = true;
  if (!page) return nullptr;
  const FPPoint points[2] = {uprightPointToPage(page, start_), uprightPointToPage(page, end_)};
  const ShapeTool tool = host_->GetDrawAttributes();
  VisObj* made = fpSelectAddLine(page, points, &tool);
  if (!made) return nullptr;
  // Reached only when the engine made the line, so a failed attempt leaves the document
  // unmodified.
  host_->SetModified();
  toolInvalidateAround(*host_, boundsOf(start_, end_));
  return made;
}

void VantaPencilObj::Start(ViewPoint point) {
  done_ = false;
  host_->BeginDragCapture();
  current_ = toolPagePoint(*host_, point);
  points_.assign(1, current_);
  lastSample_ = host_->NowMs();
}

// Stores the previous sample and holds the new one in current_, so points_ trails by one. After a
// start at A and samples B and C, points_ is A, A, B and current_ is C; Redraw adds the segment
// from B to C.
void VantaPencilObj::Sample(FPPoint next) {
  points_.push_back(current_);
  current_ = next;
  lastSample_ = host_->NowMs();
}

void VantaPencilObj::Track(int, ViewPoint point) {
  // Moves that come too soon are dropped: 30 ms after the last sample is still too early, 31 ms is
  // enough.
  if (host_->NowMs() - lastSample_ > kSampleMs) Sample(toolPagePoint(*host_, point));
}

void VantaPencilObj::AutoScroll(int direction) {
  // A copy is moved, so current_ changes only when a sample is really taken.
  FPPoint next = current_;
  if (toolFollowEdge(*host_, direction, &next) && host_->NowMs() - lastSample_ > kSampleMs) Sample(next);
}

void VantaPencilObj::Redraw(GuideCanvas& canvas) const {
  if (done_) return;
  for (std::size_t i = 1; i < points_.size(); ++i) drawSegment(*host_, canvas, points_[i - 1], points_[i]);
  if (!points_.empty()) drawSegment(*host_, canvas, points_.back(), current_);
}

VisObj* VantaPencilObj::Finish() {
  FPPage* page = host_->CurrentPage();
  host_->EndDragCapture();
  done_ = true;
  if (!page || points_.empty()) return nullptr;
  std::vector<FPPoint> mapped;
  for (FPPoint p : points_) mapped.push_back(uprightPointToPage(page, p));
  FPRect bounds{};
  const ShapeTool tool = host_->GetDrawAttributes();
  VisObj* made = fpSelectAddPolygon(page, mapped.data(), static_cast<int32_t>(mapped.size()), &bounds, nullptr, &tool);
  if (!made) return nullptr;
  host_->SetModified();
  // The engine reports the bounds in page space, while the redraw works in upright space.
  toolInvalidateAround(*host_, pageRectToUpright(page, bounds));
  return made;
}

VantaPenObj::~VantaPenObj() {
  // Covers a pen dropped without Finish, so that no preview stays behind on the page.
  if (preview_) RemovePreview();
}

void VantaPenObj::Start(ViewPoint point) {
  VantaLineObj::Start(point);
  vertices_.assign(1, start_);
  // Starts without extent at the first corner and only grows, so it covers every corner set so
  // far.
  previewBox_ = {start_.y, start_.x, start_.y, start_.x};
}

std::vector<FPPoint> VantaPenObj::PagePoints(FPPage* page) const {
  std::vector<FPPoint> mapped;
  for (FPPoint p : vertices_) mapped.push_back(uprightPointToPage(page, p));
  return mapped;
}

void VantaPenObj::AddVertex(ViewPoint point) {
  // Brings end_ to the press point, snapped if Shift was down at the last move, so the corner
  // lands where the band showed it.
  Track(shift_ ? kToolShiftFlag : 0, point);
  vertices_.push_back(end_);
  growBounds(&previewBox_, end_);
  start_ = end_;
  FPPage* page = host_->CurrentPage();
  if (!page) return;
  const std::vector<FPPoint> mapped = PagePoints(page);
  FPRect bounds{};
  // The old preview is passed in and the returned one takes its place, so a single preview stands
  // for all corners.
  preview_ = fpSelectAddPreviewPolygon(page, mapped.data(), static_cast<int32_t>(mapped.size()), &bounds, preview_, &tool_);
  toolInvalidateAround(*host_, previewBox_);
}

VisObj* VantaPenObj::Finish() {
  FPPage* page = host_->CurrentPage();
  host_->EndDragCapture();
  done_ = true;
  if (!page || vertices_.empty()) return nullptr;
  const PageViewModel& model = host_->Model();
  const ViewPoint first = model.PagePointToScroll({vertices_.front().x, vertices_.front().y});
  const ViewPoint last = model.PagePointToScroll({vertices_.back().x, vertices_.back().y});
  // Measured in scroll coordinates, so closeness is judged at the current zoom. Ends 3 and 4
  // pixels apart are exactly 5 away and still close; the first corner is then repeated as the
  // last. A single corner is left alone.
  if (vertices_.size() > 1 && std::hypot(first.x - last.x, first.y - last.y) <= kCloseDistance)
    vertices_.push_back(vertices_.front());
  const std::vector<FPPoint> mapped = PagePoints(page);
  FPRect bounds{};
  VisObj* made = fpSelectAddPolygon(page, mapped.data(), static_cast<int32_t>(mapped.size()), &bounds, preview_, &tool_);
  preview_ = nullptr;  // the engine took it off the page
  if (!made) return nullptr;
  host_->SetModified();
  toolInvalidateAround(*host_, pageRectToUpright(page, bounds));
  return made;
}

void VantaPenObj::RemovePreview() {
  FPPage* page = host_->CurrentPage();
  if (!preview_ || !page) return;
  // Taken off the page before its memory is freed, so the page never refers to a freed object.
  // Clearing preview_ then keeps the destructor from freeing it again.
  fpPageDeleteVisObject(page, preview_);
  std::free(preview_);
  preview_ = nullptr;
  toolInvalidateAround(*host_, previewBox_);
}
