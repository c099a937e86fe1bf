/*
 * Tracks one rectangle dragged with the mouse and hands the result to the Create or Commit of a
 * derived kind. BeginCreate, BeginMove and BeginResize set drag_, TrackBoxDrag picks its step by
 * that state, and FinishCreate, EndMove or EndResize closes the drag. A move or resize is compared
 * with the copy in start_, and changed_ decides whether anything is written. Creating and resizing
 * share one path: left and top hold the fixed corner, so the sides may be out of order until they
 * are normalised.
 */
#include "view/tools/page_box.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "shell/frame_slot.h"
#include "view/tools/band_tools.h"

namespace {

constexpr int kDeadZone = 10;
constexpr int kSmallestFrame = 40;
constexpr int kUnset = -1;

bool sameRect(const ViewRect& a, const ViewRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// One unset side is enough, so a frame just begun, with only left and top known, counts as unset.
bool anyUnset(const ViewRect& r) { return r.left == kUnset || r.top == kUnset || r.right == kUnset || r.bottom == kUnset; }

ViewRect movedBy(const ViewRect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

ViewRect unitedRects(const ViewRect& a, const ViewRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

int quietCancel() { return trvSetError(kErrUserCancel, nullptr); }

void trackFrameCorner(ViewRect* frame, ViewPoint point) {
  const int x = truncateToPixel(point.x), y = truncateToPixel(point.y);
  // A bottom already set keeps its last value inside the dead zone, while the right edge snaps
  // back. With the first corner at (100, 100), going to (150, 150) and then (105, 105) leaves
  // bottom 150 and right 100.
  if (std::abs(y - frame->top) > kDeadZone) {
    frame->bottom = y;
  } else if (frame->bottom == kUnset) {
    frame->bottom = frame->top;
  }
  frame->right = std::abs(x - frame->left) <= kDeadZone ? frame->left : x;
}

void clampRectToPage(const PageViewModel& model, ViewRect* rect) {
  // The page is put in order first because std::clamp needs its lower bound not above its upper
  // one.
  const ViewRect page = normalisedRect(model.PageRectToScroll(model.GetPageBox(), false));
  rect->left = std::clamp(rect->left, page.left, page.right);
  rect->right = std::clamp(rect->right, page.left, page.right);
  rect->top = std::clamp(rect->top, page.top, page.bottom);
  rect->bottom = std::clamp(rect->bottom, page.top, page.bottom);
}

bool isValidFrame(const ViewRect& frame, bool smallAllowed) {
  if (anyUnset(frame)) return false;
  // One long side is enough: 60 by 0 passes, 39 by 39 does not.
  return smallAllowed || std::abs(frame.right - frame.left) >= kSmallestFrame ||
         std::abs(frame.bottom - frame.top) >= kSmallestFrame;
}

ViewRect normalisedRect(const ViewRect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

bool PageBox::Draw(bool handles, bool force, BoxFrame* frame) const {
  FPRect rect;
  PageRange range{};
  bool visible = false;
  // False stands both for nothing to draw and for a hatched frame; a caller that needs the
  // difference looks at frame->hatched, as InvalidateFrame does.
  if (!GetRect(&rect, &range, &visible) || (!visible && !force)) return false;
  if (!boxFrameOf(Host().Model(), rect, range, CurrentPage(), PageCount(), GetColour(), frame)) return false;
  frame->handles = handles && !frame->hatched;
  return !frame->hatched;
}

void PageBox::Reset() {
  frame_ = start_ = {kUnset, kUnset, kUnset, kUnset};
  drag_ = savedDrag_ = kBoxIdle;
  changed_ = false;
  bandShown_ = false;
  // The label place is forgotten without a repaint, so labels still on screen have to be
  // invalidated before Reset.
  labelRect_ = {0, 0, 0, 0};
}

void PageBox::BeginCreate(ViewPoint point) {
  Reset();
  frame_.left = truncateToPixel(point.x);
  frame_.top = truncateToPixel(point.y);
  drag_ = kBoxCreating;
  bandPage_ = CurrentPage();
}

void PageBox::TrackCreate(ViewPoint point) {
  // Set for the smallest step too, so changed_ says that the pointer was tracked, not that the
  // frame is large enough; IsValid tests the size.
  changed_ = true;
  trackFrameCorner(&frame_, point);
  // Clamping comes after trackFrameCorner has filled in right and bottom, as it would turn an
  // unset side into a page edge.
  ClampToPage(&frame_);
  DrawDragFrame();
}

void PageBox::BeginMove() {
  start_ = frame_;
  changed_ = false;
  drag_ = kBoxMoving;
  bandPage_ = CurrentPage();
}

void PageBox::TrackMove(ViewPoint delta) {
  const ViewRect moved = movedBy(frame_, truncateToPixel(delta.x), truncateToPixel(delta.y));
  // The whole step is refused, not shortened: with the page's right edge at 600, a frame ending at
  // 595 stays there when asked to move by 8.
  if (!IsInsidePage(moved)) return;
  frame_ = moved;
  changed_ = true;
  DrawDragFrame();
}

void PageBox::TrackBoxDrag(ViewPoint point, ViewPoint previous) {
  if (IsMoving()) {
    // Positions are truncated before subtracting: 10.4, 10.8, 11.2 gives steps of 0 and 1, where
    // truncated differences would give 0 and 0.
    TrackMove({static_cast<float>(truncateToPixel(point.x) - truncateToPixel(previous.x)),
               static_cast<float>(truncateToPixel(point.y) - truncateToPixel(previous.y))});
  } else if (IsResizing() || IsCreating()) {
    TrackCreate(point);
  }
}

int PageBox::HitHandle(ViewPoint point) const {
  const ViewRect r = normalisedRect(frame_);
  const int x = truncateToPixel(point.x), y = truncateToPixel(point.y);
  const bool left = x >= r.left && x < r.left + kBoxHandleSize, right = x >= r.right - kBoxHandleSize && x < r.right;
  const bool top = y >= r.top && y < r.top + kBoxHandleSize, bottom = y >= r.bottom - kBoxHandleSize && y < r.bottom;
  // In a frame smaller than two handles the squares overlap, and the first test that holds wins,
  // top left before the others.
  if (top && left) return 1;
  if (top && right) return 2;
  if (bottom && right) return 3;
  if (bottom && left) return 4;
  return 0;
}

// The state before the resize comes back when it ends.
void PageBox::BeginResize(ViewPoint point) {
  // Read before BeginMove, which overwrites drag_ and copies the whole frame into start_.
  const int saved = drag_;
  const int handle = HitHandle(point);
  BeginMove();
  const ViewRect r = normalisedRect(frame_);
  // Indexed by handle - 1, these give the corner opposite the handle. For {100, 100, 200, 180}
  // handle 1 leaves {200, 180, unset, unset}; a pointer at (90, 90) then fills in 90 and 90, which
  // EndResize orders into {90, 90, 200, 180}.
  const int fixedX[] = {r.right, r.left, r.left, r.right}, fixedY[] = {r.bottom, r.bottom, r.top, r.top};
  if (handle > 0) frame_ = {fixedX[handle - 1], fixedY[handle - 1], kUnset, kUnset};
  savedDrag_ = saved;
  drag_ = kBoxResizing;
}

int PageBox::EndMove() {
  drag_ = kBoxIdle;
  // A frame brought back to its starting place counts as unchanged, so Commit is not called.
  if (sameRect(frame_, start_)) changed_ = false;
  if (!changed_) {
    EraseDragFrame();
    return quietCancel();
  }
  EraseDragFrame();
  // Repainted on both sides of Commit: first where the marked object was, then where it is now.
  InvalidateFrame();
  const int rc = Commit();
  InvalidateFrame();
  return rc;
}

int PageBox::EndResize() {
  // Without a tracked step the moving corner is still unset; start_ comes back and EndMove finds
  // no change.
  if (anyUnset(frame_)) frame_ = start_;
  frame_ = normalisedRect(frame_);
  // start_ is ordered as well, or EndMove could take the same rectangle with swapped corners for a
  // change.
  start_ = normalisedRect(start_);
  const int rc = EndMove();
  drag_ = savedDrag_;
  return rc;
}

int PageBox::FinishCreate(int mode, int page) {
  EraseDragFrame();
  drag_ = kBoxIdle;
  if (!changed_) return quietCancel();
  // An object marked from before is repainted while the box still marks it, since Create moves the
  // mark to the new one.
  if (HasObject()) InvalidateFrame();
  const int rc = Create(mode, page);
  if (rc == 0) {
    clearHighlightRect();
    InvalidateFrame();
  }
  return rc;
}

bool PageBox::IsValid(bool smallAllowed) const { return isValidFrame(frame_, smallAllowed); }

// The labels' last place is repainted as well: a label may stand beyond
// the frame, where the item no longer says it is.
void PageBox::InvalidateFrame() {
  if (!labelRect_.empty()) Host().InvalidateClient(labelRect_);
  labelRect_ = {0, 0, 0, 0};
  BoxFrame frame;
  // A hatched frame also makes DrawAll return false but is on the screen, so it is repainted too.
  if (!DrawAll(&frame) && !frame.hatched) return;
  const PageViewModel& model = Host().Model();
  const auto toClient = [&](const ViewRect& r, int grow) {
    return ViewRect{r.left - model.ScrollX() - grow, r.top - model.ScrollY() - grow, r.right - model.ScrollX() + grow,
                    r.bottom - model.ScrollY() + grow};
  };
  Host().InvalidateClient(toClient(frame.rect, 2));
  for (const FrameLabel& label : frame.labels) {
    int width = 0, height = 0;
    Host().MeasureLabel(label.text, &width, &height);
    const ViewRect at = toClient(frameLabelRect(label, width, height), 1);
    Host().InvalidateClient(at);
    // The first label replaces the empty rectangle; uniting with {0, 0, 0, 0} would stretch the
    // area to the client origin.
    SetLabelRect(labelRect_.empty() ? at : unitedRects(labelRect_, at));
  }
}

bool PageBox::IsInsidePage(const ViewRect& rect) const {
  const ViewRect page = normalisedRect(Host().Model().PageRectToScroll(Host().Model().GetPageBox(), false));
  const ViewRect r = normalisedRect(rect);
  // A frame clamped onto the page's edge fails this test, so TrackMove accepts just those steps
  // that bring it off the edge.
  return r.left > page.left && r.right < page.right && r.top > page.top && r.bottom < page.bottom;
}

void PageBox::SetFrameFromPoints(ViewPoint first, ViewPoint second) {
  frame_ = {truncateToPixel(first.x), truncateToPixel(first.y), truncateToPixel(second.x), truncateToPixel(second.y)};
}

FPRect PageBox::FramePageRect() const {
  FPRect rect = Host().Model().ScrollRectToPage(normalisedRect(frame_));
  // Ordered again after the conversion, because page space wants bottom below top.
  fpRectNormalise(&rect);
  return rect;
}

// A 2-pixel inverted outline, as a drag rectangle.
void PageBox::DrawBand(GuideCanvas& canvas) const {
  if (!bandShown_ || anyUnset(frame_) || bandPage_ != CurrentPage()) return;
  const ViewRect r = normalisedRect(Host().Model().ScrollToClientRect(frame_));
  GuidePoint outline[5];
  rectOutlinePoints(r, outline);
  canvas.Polyline(outline, 5, toolBandPen());
  // At a width of 2 the inner line's sides would coincide, left + 1 being right - 1, so small
  // bands get the outer line alone.
  if (r.right - r.left > 2 && r.bottom - r.top > 2) {
    rectOutlinePoints({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, outline);
    canvas.Polyline(outline, 5, toolBandPen());
  }
}
