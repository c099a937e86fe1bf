/*
 * Keeps the shown page, zoom and scroll position consistent without a window. The page box and
 * zoom_ give the pixel size, which with the client size gives the totals that limit scrolling, so
 * a change of page, zoom or client size must be followed by UpdateScrollSizes before scrolling.
 * The zoom methods and ShowPage do this themselves, while LoadPage and SetClientSize just store
 * their values. Scroll coordinates start at the scaled page's top left, and client coordinates add
 * the centring margins and subtract the scroll position.
 */
#include "view/page_view_model.h"

#include <algorithm>
#include <cmath>
#include <climits>

namespace {

int truncInt(double value) {
  // Converting an out-of-range double to int is undefined, so large values give INT_MAX and very
  // low ones 0. The negated tests also catch NaN, which gives 0.
  if (!(value > INT_MIN) || !(value < INT_MAX)) return value > 0 ? INT_MAX : 0;
  return static_cast<int>(value);
}

int roundInt(double value) { return truncInt(std::lround(value)); }

}  // namespace

ViewRect intersectRects(const ViewRect& a, const ViewRect& b) {
  // Rectangles that don't overlap give crossed sides, which ViewRect::empty() reports as empty.
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool aspectFitsWidth(float cw, float ch, float w, float h) {
  // Compares the client with the page scaled to the other direction. A 600 x 800 page in 800 x 600
  // would be 600 * 600 / 800 = 450 wide at full height; 800 is not below that, so the height
  // limits it.
  if (w < h) return cw < w * (h != 0 ? ch / h : ch);
  return !(ch < h * (w != 0 ? cw / w : cw));
}

void PageViewModel::SetDocument(int pageCount, PageBoxes boxes) {
  pageCount_ = std::max(0, pageCount);
  boxes_ = std::move(boxes);
  page_ = -1;
  box_ = {};
  scrollX_ = scrollY_ = 0;
}

void PageViewModel::SetClientSize(int width, int height) {
  clientWidth_ = std::max(0, width);
  clientHeight_ = std::max(0, height);
}

bool PageViewModel::LoadPage(int index) {
  if (index < 0 || index >= pageCount_ || !boxes_) return false;
  page_ = index;
  box_ = boxes_(index);
  return true;
}

void PageViewModel::ShowPage(int index) {
  // Saved first because applying a zoom overwrites both members. The scroll to the top left comes
  // last, since ZoomAt keeps the old centre in view.
  const float zoom = zoom_;
  const int mode = fitMode_;
  LoadPage(index);
  ApplyZoom(zoom, mode, nullptr);
  UpdateScrollSizes();
  ScrollToPosition(0, 0);
}

bool PageViewModel::GoToPage(int number) {
  if (number < 1 || number > pageCount_ || number - 1 == page_) return false;
  ShowPage(number - 1);
  return true;
}

bool PageViewModel::GoToFirstPage() { return page_ != 0 && GoToPage(1); }
// page_ counts from 0 and GoToPage from 1, so page_ passed unchanged names the page before: index
// 4 calls GoToPage(4), which shows index 3. The next page is therefore page_ + 2.
bool PageViewModel::GoToPreviousPage() { return page_ > 0 && GoToPage(page_); }
bool PageViewModel::GoToNextPage() { return page_ + 1 < pageCount_ && GoToPage(page_ + 2); }
bool PageViewModel::GoToLastPage() { return page_ != pageCount_ - 1 && GoToPage(pageCount_); }

void PageViewModel::SetZoom(float zoom, int mode, const ViewPoint* anchor) {
  // The negated comparison also sends NaN to kMaxZoom.
  if (!(zoom < kMaxZoom)) {
    zoom = kMaxZoom;
  } else if (!(zoom > kMinZoom)) {
    zoom = kMinZoom;
  }
  // Refitting after a client resize needs ApplyZoom or a fit method, because the same mode and
  // zoom are skipped here.
  if (mode != fitMode_ || std::fabs(zoom - zoom_) >= 0.0001f) ApplyZoom(zoom, mode, anchor);
}

void PageViewModel::ApplyZoom(float zoom, int mode, const ViewPoint* anchor) {
  switch (mode) {
    // ZoomAt leaves fitMode_ at kFitExplicit, so actual size is a one-time zoom to 1, not a mode
    // that stays.
    case kFitActualSize: ZoomAt(1.0f, anchor); break;
    case kFitInWindow: FitInWindow(); break;
    case kFitWidth: FitWidth(anchor); break;
    case kFitExplicit: ZoomAt(zoom, anchor); break;
    default: break;
  }
}

bool PageViewModel::ZoomIn(const ViewPoint* anchor) {
  float zoom = std::min(zoom_ * 1.5f, kMaxZoom);
  // A step that would reach the limit is refused: 20 goes to 30, but 22 would give 33, is cut to
  // 32 and stays at 22.
  if (std::fabs(zoom - kMaxZoom) < 0.0001f) return false;
  SetZoom(zoom, kFitExplicit, anchor);
  return true;
}

bool PageViewModel::ZoomOut(const ViewPoint* anchor) {
  float zoom = std::max(zoom_ * 0.6666667f, kMinZoom);
  if (std::fabs(zoom - kMinZoom) < 0.0001f) return false;
  SetZoom(zoom, kFitExplicit, anchor);
  return true;
}

bool PageViewModel::ZoomAbout(bool in, ViewPoint client) {
  // The page point must be read before zooming. Afterwards the scroll position is solved from
  // ClientToScroll, with margins read at the new zoom: scroll 900 under client 400 without margins
  // needs position 500.
  const ViewPoint page = ScrollPointToPage(ClientToScroll(client));
  if (!(in ? ZoomIn() : ZoomOut())) return false;
  const ViewPoint scroll = PagePointToScroll(page);
  const ViewPoint margins = GetMargins();
  ScrollToPosition(roundInt(scroll.x - client.x + std::round(margins.x)),
                   roundInt(scroll.y - client.y + std::round(margins.y)));
  return true;
}

void PageViewModel::FitInWindow() {
  const float w = GetPageWidth(), h = GetPageHeight();
  if (w > 0 && h > 0) {
    const float cw = static_cast<float>(clientWidth_), ch = static_cast<float>(clientHeight_);
    zoom_ = aspectFitsWidth(cw, ch, w, h) ? cw / w : ch / h;
  }
  fitMode_ = kFitInWindow;
  UpdateScrollSizes();
  ScrollToPosition(0, 0);
}

void PageViewModel::FitWidth(const ViewPoint* anchor) {
  const float w = GetPageWidth();
  const float zoom = w > 0 ? static_cast<float>(clientWidth_) / w : zoom_;
  // Taken before zoom_ changes, so that the vertical position keeps its place on the page: from
  // zoom 1 to 2, scrollY_ 300 becomes 600.
  const float ratio = zoom_ > 0 ? zoom / zoom_ : 1.0f;
  const int y = truncInt(double{ratio} * scrollY_);
  fitMode_ = kFitWidth;
  zoom_ = zoom;
  UpdateScrollSizes();
  ScrollToPosition(0, y);
  if (anchor) ScrollToPosition(0, truncInt(double{anchor->y} * ratio - clientHeight_ / 2.0));
}

void PageViewModel::ZoomAt(float zoom, const ViewPoint* anchor) {
  const ViewPoint centre = {clientWidth_ / 2.0f, clientHeight_ / 2.0f};
  // An anchor is in scroll coordinates at the old zoom and ends up in the window's centre. Without
  // one the present centre stays: client width 800 at scrollX_ 100 has its centre at 500, and
  // doubling the zoom scrolls to 1000 - 400 = 600.
  const ViewPoint at = anchor ? *anchor : ClientToScroll(centre);
  const float ratio = zoom_ > 0 ? zoom / zoom_ : 1.0f;
  fitMode_ = kFitExplicit;
  zoom_ = zoom;
  UpdateScrollSizes();
  ScrollToPosition(truncInt(double{at.x} * ratio - centre.x), truncInt(double{at.y} * ratio - centre.y));
}

void PageViewModel::UpdateScrollSizes() {
  pixelWidth_ = truncInt(double{GetPageWidth()} * zoom_);
  pixelHeight_ = truncInt(double{GetPageHeight()} * zoom_);
  lineWidth_ = truncInt(clientWidth_ * 0.1);
  lineHeight_ = truncInt(clientHeight_ * 0.1);
  // A page that fits in a direction gets a total below the window there, so
  // no scroll bar shows in that direction.
  totalWidth_ = clientWidth_ < pixelWidth_ ? pixelWidth_ : pixelWidth_ / 2;
  totalHeight_ = clientHeight_ < pixelHeight_ ? pixelHeight_ : pixelHeight_ / 2;
  // Clamps the old position to the new limits, which may have shrunk.
  ScrollToPosition(scrollX_, scrollY_);
}

int PageViewModel::ScrollLimitX() const { return std::max(0, totalWidth_ - clientWidth_); }
int PageViewModel::ScrollLimitY() const { return std::max(0, totalHeight_ - clientHeight_); }

void PageViewModel::ScrollToPosition(int x, int y) {
  scrollX_ = std::clamp(x, 0, ScrollLimitX());
  scrollY_ = std::clamp(y, 0, ScrollLimitY());
}

bool PageViewModel::ScrollBy(int dx, int dy) {
  const int x = scrollX_, y = scrollY_;
  // Added as doubles so that the sum cannot overflow an int.
  ScrollToPosition(truncInt(static_cast<double>(x) + dx), truncInt(static_cast<double>(y) + dy));
  return x != scrollX_ || y != scrollY_;
}

int PageViewModel::ScrollStep(int kind) {
  int distance;
  switch (kind) {
    case kStepLineUp: distance = -lineHeight_; break;
    case kStepLineDown: distance = lineHeight_; break;
    case kStepPageUp: distance = -clientHeight_; break;
    case kStepPageDown: distance = clientHeight_; break;
    case kStepTop: distance = -scrollY_; break;
    // Aims past the limit on purpose; ScrollBy clamps it to the lowest position.
    case kStepBottom: distance = pixelHeight_ - scrollY_; break;
    default: return 0;
  }
  // A step that moved at all ends here, so a page turns just when the view was already at its end.
  // Top and bottom steps stay on their page.
  if (ScrollBy(0, distance) || kind > kStepPageDown) return 1;
  if (kind == kStepLineUp || kind == kStepPageUp) {
    // GoToPreviousPage leaves the view at the top; INT_MAX is clamped to the bottom, so reading
    // backwards continues from the page's end.
    if (GoToPreviousPage()) ScrollToPosition(scrollX_, INT_MAX);
  } else {
    GoToNextPage();
  }
  return 1;
}

ViewPoint PageViewModel::GetMargins() const {
  const float w = GetPageWidth() * zoom_, h = GetPageHeight() * zoom_;
  const float cw = static_cast<float>(clientWidth_), ch = static_cast<float>(clientHeight_);
  // One direction fills the window in this mode, so its margin is set to 0 outright, free of float
  // rounding.
  if (fitMode_ == kFitInWindow) {
    if (aspectFitsWidth(cw, ch, w, h)) return {0, (ch - h) * 0.5f};
    return {(cw - w) * 0.5f, 0};
  }
  return {cw > w ? (cw - w) * 0.5f : 0, ch > h ? (ch - h) * 0.5f : 0};
}

PageViewModel::PaintFrame PageViewModel::GetPaintFrame() const {
  const double w = double{GetPageWidth()} * zoom_, h = double{GetPageHeight()} * zoom_;
  // The size is rounded to whole pixels before halving: width 600.6 in a client of 800 counts as
  // 601 and gives margin 99. A page larger than the client keeps margin 0.
  const int wholeW = truncInt(w + 0.5), wholeH = truncInt(h + 0.5);
  PaintFrame frame{};
  if (wholeW < clientWidth_) frame.marginX = (clientWidth_ - wholeW) / 2;
  if (wholeH < clientHeight_) frame.marginY = (clientHeight_ - wholeH) / 2;
  frame.page = {frame.marginX, frame.marginY, truncInt(frame.marginX + w), truncInt(frame.marginY + h)};
  return frame;
}

ViewPoint PageViewModel::PagePointToScroll(ViewPoint page) const {
  const float w = GetPageWidth(), h = GetPageHeight();
  if (!(w > 0) || !(h > 0)) return {0, 0};
  // Works by proportion of the truncated pixel size, so the page's edges land exactly on 0 and
  // pixelWidth_ or pixelHeight_. Page y runs up and scroll y down: y 600 on a page 800 high, shown
  // 1600 pixels high, gives 0.25 * 1600 = 400.
  return {(page.x - box_.left) / w * static_cast<float>(pixelWidth_),
          (1 - (page.y - box_.bottom) / h) * static_cast<float>(pixelHeight_)};
}

ViewPoint PageViewModel::ScrollPointToPage(ViewPoint scroll) const {
  // Before a page has been sized there is nothing to divide by, so the box's lower left corner is
  // returned.
  if (pixelWidth_ <= 0 || pixelHeight_ <= 0) return {box_.left, box_.bottom};
  return {GetPageWidth() * (scroll.x / static_cast<float>(pixelWidth_)) + box_.left,
          (1 - scroll.y / static_cast<float>(pixelHeight_)) * GetPageHeight() + box_.bottom};
}

FPRect PageViewModel::ScrollRectToPage(const ViewRect& scroll) const {
  const float h = GetPageHeight();
  return {h - static_cast<float>(scroll.top) / zoom_ + box_.bottom, static_cast<float>(scroll.left) / zoom_ + box_.left,
          h - static_cast<float>(scroll.bottom) / zoom_ + box_.bottom,
          static_cast<float>(scroll.right) / zoom_ + box_.left};
}

FPRect PageViewModel::ViewRectToPage(const ViewRect& view) const {
  const PaintFrame frame = GetPaintFrame();
  // Takes off the paint's whole-pixel margins first, because ScrollRectToPage knows of none.
  return ScrollRectToPage({view.left - frame.marginX, view.top - frame.marginY, view.right - frame.marginX,
                           view.bottom - frame.marginY});
}

ViewRect PageViewModel::PageRectToScroll(const FPRect& page, bool margins) const {
  const float h = GetPageHeight();
  // Truncates each side toward zero and keeps the sides' order, so a rectangle with crossed sides
  // stays crossed.
  ViewRect r = {truncInt((double{page.left} - box_.left) * zoom_), truncInt((h - (double{page.top} - box_.bottom)) * zoom_),
                truncInt((double{page.right} - box_.left) * zoom_),
                truncInt((h - (double{page.bottom} - box_.bottom)) * zoom_)};
  if (margins) {
    const ViewPoint m = GetMargins();
    const int mx = roundInt(m.x), my = roundInt(m.y);
    r = {r.left + mx, r.top + my, r.right + mx, r.bottom + my};
  }
  return r;
}

ViewPoint PageViewModel::ClientToScroll(ViewPoint client) const {
  const ViewPoint m = GetMargins();
  // Margins are rounded to whole pixels, as in ScrollToClient, so the two undo each other.
  return {client.x + static_cast<float>(scrollX_) - std::round(m.x), client.y + static_cast<float>(scrollY_) - std::round(m.y)};
}

ViewPoint PageViewModel::ScrollToClient(ViewPoint scroll) const {
  const ViewPoint m = GetMargins();
  return {scroll.x - static_cast<float>(scrollX_) + std::round(m.x), scroll.y - static_cast<float>(scrollY_) + std::round(m.y)};
}
