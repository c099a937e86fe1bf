/*
 * Converts points and rectangles between client, scroll and page coordinates for the mouse tools,
 * keeping no state. Scroll coordinates are the middle step between client and page. The model is
 * asked anew on each call, so a result kept across a scroll or zoom goes stale.
 */
#include "view/tools/tool_host.h"

#include <algorithm>

#include "view/page_space.h"

FPPoint toolPagePoint(const ToolHost& host, ViewPoint scroll) {
  const ViewPoint p = host.Model().ScrollPointToPage(scroll);
  return {p.x, p.y};
}

// The edges are sorted because the mapping may swap them; toolInvalidateAround relies on that
// order for its margin to widen the rectangle.
ViewRect toolClientRect(const ToolHost& host, const FPRect& page) {
  const PageViewModel& model = host.Model();
  const ViewRect r = model.ScrollToClientRect(model.PageRectToScroll(page, false));
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

FPRect toolVisiblePageRect(const ToolHost& host) {
  const PageViewModel& model = host.Model();
  const ViewRect client = {1, 1, model.ClientWidth() - 1, model.ClientHeight() - 1};
  return model.ScrollRectToPage(model.ClientToScrollRect(client));
}

void toolInvalidateAround(ToolHost& host, const FPRect& page) {
  const ViewRect r = toolClientRect(host, grownRect(page, 8));
  host.InvalidateClient({r.left - 12, r.top - 12, r.right + 12, r.bottom + 12});
}

ViewPoint toolClientEdgePoint(const ToolHost& host, ViewPoint client, int direction) {
  const PageViewModel& model = host.Model();
  switch (direction) {
    case kScrollLeft: client.x = 0; break;
    case kScrollRight: client.x = static_cast<float>(model.ClientWidth()); break;
    case kScrollUp: client.y = 0; break;
    case kScrollDown: client.y = static_cast<float>(model.ClientHeight()); break;
    default: break;
  }
  return client;
}

// With the visible left edge at 100, a corner at x = 250 moves to 100 and gives true; a repeated
// call gives false.
bool toolFollowEdge(const ToolHost& host, int direction, FPPoint* corner) {
  const FPRect visible = toolVisiblePageRect(host);
  const FPPoint before = *corner;
  switch (direction) {
    case kScrollLeft: corner->x = visible.left; break;
    case kScrollRight: corner->x = visible.right; break;
    case kScrollUp: corner->y = visible.top; break;
    case kScrollDown: corner->y = visible.bottom; break;
    default: break;
  }
  return corner->x != before.x || corner->y != before.y;
}
