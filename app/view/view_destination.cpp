/*
 * Moves the view to a stored destination and, the other way round, describes the present view as
 * one. followDestination changes the page first, then the zoom, then the scroll position, because
 * each later conversion depends on what was set before. historyViewData and linkViewSpotOf both
 * start from visiblePageRect. Coordinates are turned upright on their way into the model and back
 * into the page's own space on their way out.
 */
#include "view/view_destination.h"

#include <algorithm>
#include <cmath>

namespace {

// Stands for a side the destination does not give: beyond any page, so the
// scroll position clamps to that edge.
constexpr float kFarSide = 1.0e9f;

// Converting a float beyond int's range is undefined, so the value is limited first: 3.0e9 gives
// 2000000000. Fractions are cut towards zero, so -1.7 gives -1.
int truncClamped(float value) {
  return static_cast<int>(std::clamp(static_cast<double>(value), -2.0e9, 2.0e9));
}

void scrollToPoint(PageViewModel& model, const FPDestInfo& dest, const QuadSpace* space) {
  if (dest.view.left == -1 && dest.view.top == -1) {
    model.ScrollToPosition(0, 0);
    return;
  }
  // A side of -1 is not given. Left -1 with top 700 makes the point (-1e9, 700), which is turned
  // like any other, so the missing side means an edge in the page's own space.
  FPPoint point = {dest.view.left == -1 ? -kFarSide : dest.view.left, dest.view.top == -1 ? kFarSide : dest.view.top};
  if (space) quadSpacePointToUpright(space, &point);
  const ViewPoint scroll = model.PagePointToScroll({point.x, point.y});
  model.ScrollToPosition(truncClamped(scroll.x), truncClamped(scroll.y));
}

}  // namespace

bool followDestination(PageViewModel& model, const FPDestInfo& dest, const QuadSpace* space) {
  if (dest.pageNumber < 0 || dest.pageNumber >= model.GetPageCount()) return false;
  if (dest.pageNumber != model.GetPageNumber()) model.GoToPage(dest.pageNumber + 1);
  switch (dest.fitKind) {
    case kDestFitPage:
      model.SetZoom(30.0f, kFitInWindow);
      break;
    case kDestFitXYZ:
      // A zoom of 0 leaves the present one in place, which is how the fit width entry of
      // historyViewData comes back.
      if (dest.zoom > 0) model.SetZoom(dest.zoom, kFitExplicit);
      scrollToPoint(model, dest, space);
      break;
    case kDestFitRect: {
      FPRect rect = dest.view;
      if (space) quadSpaceRectToUpright(space, &rect);
      zoomToPageRect(model, rect);
      break;
    }
    default:
      break;
  }
  return true;
}

void zoomToPageRect(PageViewModel& model, const FPRect& rect) {
  const float width = std::fabs(rect.right - rect.left), height = std::fabs(rect.top - rect.bottom);
  if (!(width > 0) || !(height > 0)) return;
  const ViewRect scroll = model.PageRectToScroll(rect, false);
  const ViewPoint anchor = {(scroll.left + scroll.right) * 0.5f, (scroll.top + scroll.bottom) * 0.5f};
  // The anchor above is taken in scroll coordinates before the zoom changes. In a client area of
  // 800 by 600, a rectangle 200 wide and 100 high gives 800 / 200 = 4, one 100 wide and 200 high
  // gives 600 / 200 = 3.
  const float zoom = height > width ? static_cast<float>(model.ClientHeight()) / height
                                    : static_cast<float>(model.ClientWidth()) / width;
  model.SetZoom(std::clamp(zoom, kMinZoom, kMaxZoom), kFitExplicit, &anchor);
}

FPRect visiblePageRect(const PageViewModel& model) {
  const ViewPoint topLeft = model.ClientToScroll({0, 0});
  const ViewPoint bottomRight =
      model.ClientToScroll({static_cast<float>(model.ClientWidth()), static_cast<float>(model.ClientHeight())});
  return model.ScrollRectToPage({truncClamped(topLeft.x), truncClamped(topLeft.y), truncClamped(bottomRight.x),
                                 truncClamped(bottomRight.y)});
}

FPDestInfo historyViewData(const PageViewModel& model, const QuadSpace* space) {
  FPDestInfo data{};
  data.source = kDestFromLink;
  data.pageNumber = model.GetPageNumber();
  const FPRect visible = visiblePageRect(model);
  data.view = visible;
  if (space) quadSpaceRectToPage(space, &data.view);
  switch (model.GetFitMode()) {
    case kFitActualSize:
      data.fitKind = kDestFitXYZ;
      data.zoom = model.GetZoom();
      break;
    case kFitInWindow:
      data.fitKind = kDestFitPage;
      break;
    case kFitWidth:
      data.fitKind = kDestFitXYZ;
      data.zoom = 0;
      break;
    default:
      // On the way back followDestination works out the zoom from the rectangle and does not read
      // the one stored here.
      data.fitKind = kDestFitRect;
      data.zoom = model.GetZoom();
      break;
  }
  // A position is the visible top left corner itself, whatever the turn.
  if (data.fitKind == kDestFitXYZ) {
    FPPoint corner = {visible.left, visible.top};
    if (space) quadSpacePointToPage(space, &corner);
    data.view.left = corner.x;
    data.view.top = corner.y;
  }
  return data;
}

LinkViewSpot linkViewSpotOf(const PageViewModel& model, const QuadSpace* space) {
  LinkViewSpot spot;
  spot.page = model.GetPageNumber();
  spot.zoom = model.GetZoom();
  const FPRect visible = visiblePageRect(model);
  const FPRect page = model.GetPageBox();
  // The page box may have its sides in either order, hence the inner min and max. A page from 0 to
  // 612 in a window showing -94 to 706 gives 0 to 612.
  spot.visible.left = std::max(visible.left, std::min(page.left, page.right));
  spot.visible.right = std::min(visible.right, std::max(page.left, page.right));
  spot.visible.top = std::min(visible.top, std::max(page.top, page.bottom));
  spot.visible.bottom = std::max(visible.bottom, std::min(page.top, page.bottom));
  // Taken before the rectangle is turned: afterwards its left and top can belong to another
  // corner.
  spot.topLeft = {spot.visible.left, spot.visible.top};
  if (space) {
    quadSpacePointToPage(space, &spot.topLeft);
    quadSpaceRectToPage(space, &spot.visible);
  }
  return spot;
}
