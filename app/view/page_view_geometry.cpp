// The page view's conversions between page, scroll, view and client
// coordinates that the tools and the painting of their marks use.
#include <algorithm>
#include <cmath>

#include "view/page_view_model.h"

namespace {

ViewRect moved(const ViewRect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

// Adds the rounded GetMargins, as ScrollToClient does, but leaves the scroll position in: the
// result is relative to the view, not the window.
ViewPoint PageViewModel::PagePointToScroll(ViewPoint page, bool margins) const {
  ViewPoint p = PagePointToScroll(page);
  if (margins) {
    const ViewPoint m = GetMargins();
    p.x += std::round(m.x);
    p.y += std::round(m.y);
  }
  return p;
}

// Scales by zoom_ itself, where PagePointToScroll uses the truncated pixel size. A page 101 points
// wide at zoom 1.5 has its right edge at 151.5 here and at 151 there, before margins.
ViewPoint PageViewModel::PagePointToView(ViewPoint page) const {
  const PaintFrame frame = GetPaintFrame();
  return {static_cast<float>(frame.marginX) + (page.x - box_.left) * zoom_,
          zoom_ * (GetPageHeight() - (page.y - box_.bottom)) + static_cast<float>(frame.marginY)};
}

ViewPoint PageViewModel::ScrollPointToView(ViewPoint scroll) const {
  const PaintFrame frame = GetPaintFrame();
  return {scroll.x + static_cast<float>(frame.marginX), scroll.y + static_cast<float>(frame.marginY)};
}

ViewRect PageViewModel::ScrollRectToView(const ViewRect& scroll) const {
  const PaintFrame frame = GetPaintFrame();
  return moved(scroll, frame.marginX, frame.marginY);
}

ViewRect PageViewModel::ScrollToClientRect(const ViewRect& scroll) const {
  const PaintFrame frame = GetPaintFrame();
  return moved(scroll, frame.marginX - scrollX_, frame.marginY - scrollY_);
}

// Takes rounded GetMargins like ClientToScroll, not the paint's margins. With a client 101 wide
// and a page 50 wide, 25.5 rounds to 26 here, while GetPaintFrame gives 25.
ViewRect PageViewModel::ClientToScrollRect(const ViewRect& client) const {
  const ViewPoint m = GetMargins();
  return moved(client, scrollX_ - static_cast<int>(std::lround(m.x)), scrollY_ - static_cast<int>(std::lround(m.y)));
}

void PageViewModel::PageQuadToScroll(const FPQuad& quad, ViewPoint out[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = PagePointToScroll(ViewPoint{quad.p[i].x, quad.p[i].y});
}

// Expects a quad already in scroll coordinates, because the margins are pixels and are added
// unscaled.
FPQuad PageViewModel::OffsetQuadByMargins(const FPQuad& quad) const {
  const PaintFrame frame = GetPaintFrame();
  FPQuad out = quad;
  for (FPPoint& p : out.p) {
    p.x += static_cast<float>(frame.marginX);
    p.y += static_cast<float>(frame.marginY);
  }
  return out;
}

void PageViewModel::ZoomToPageRect(const FPRect& page) {
  const ViewRect scroll = PageRectToScroll(page, false);
  // The anchor is taken at the present zoom, since ZoomAt scales it by the zoom ratio itself.
  const ViewPoint anchor = {(scroll.left + scroll.right) / 2.0f, (scroll.top + scroll.bottom) / 2.0f};
  const float width = std::fabs(page.right - page.left), height = std::fabs(page.top - page.bottom);
  // The rectangle's longer side picks the direction: 100 x 200 in a window of 800 x 600 gives 600
  // / 200 = 3. An empty rectangle divides by zero, and the result, not being finite, becomes
  // kMaxZoom.
  const float zoom = height > width ? static_cast<float>(clientHeight_) / height : static_cast<float>(clientWidth_) / width;
  SetZoom(std::clamp(std::isfinite(zoom) ? zoom : kMaxZoom, kMinZoom, kMaxZoom), kFitExplicit, &anchor);
}
