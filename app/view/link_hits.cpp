/*
 * Keeps a hit region for each link and decides which link a click follows. Press remembers the
 * region under the pointer, and Release gives its link only if the pointer is still over it.
 * Rectangles are worked out from the view model at every test, so scrolling needs no update here.
 */
#include "view/link_hits.h"

#include <algorithm>
#include <utility>

#include "shell/commands/command_ids.h"

namespace {

constexpr float kLeastZoom = 0.0001f;

}  // namespace

bool CSollexHitWnd::SetLink(const FPDestInfo* dest, const LinkAction* action) {
  if (dest) {
    link_.dest = *dest;
    // Zoom counts only for an XYZ destination; the negated comparison also turns NaN into 0.
    if (link_.dest.fitKind != kDestFitXYZ || !(link_.dest.zoom > kLeastZoom)) link_.dest.zoom = 0;
  }
  if (action) link_.action = *action;
  return true;
}

CSollexHitWnd CreateHitWindow(const PageLink& link) {
  CSollexHitWnd hit;
  hit.SetLink(&link.dest, &link.action);
  return hit;
}

void LinkHitRegions::SetLinks(std::vector<PageLink> links) {
  hits_.clear();
  for (const PageLink& link : links) hits_.push_back(CreateHitWindow(link));
  // A remembered index would point into the old list.
  pressed_ = -1;
}

ViewRect LinkHitRegions::ClientRect(const PageViewModel& model, std::size_t index) const {
  const ViewRect scroll = model.PageRectToScroll(hits_[index].GetPageRect(), false);
  const PageViewModel::PaintFrame frame = model.GetPaintFrame();
  const int dx = frame.marginX - model.ScrollX(), dy = frame.marginY - model.ScrollY();
  // Sorts the edges, because the hit tests need left below right and top below bottom.
  return {std::min(scroll.left, scroll.right) + dx, std::min(scroll.top, scroll.bottom) + dy,
          std::max(scroll.left, scroll.right) + dx, std::max(scroll.top, scroll.bottom) + dy};
}

int LinkHitRegions::HitTest(const PageViewModel& model, ViewPoint client) const {
  // Goes backwards, so the later link wins where two overlap.
  for (std::size_t i = hits_.size(); i-- > 0;) {
    const ViewRect r = ClientRect(model, i);
    if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

bool LinkHitRegions::Press(const PageViewModel& model, ViewPoint client, int mode) {
  // Outside Hand mode an earlier press is left as it is.
  if (mode != cmd::kModeHand) return false;
  pressed_ = HitTest(model, client);
  return pressed_ >= 0;
}

const PageLink* LinkHitRegions::Release(const PageViewModel& model, ViewPoint client) {
  // The press is used up whatever the outcome, so a second release gives null.
  const int pressed = std::exchange(pressed_, -1);
  if (pressed < 0) return nullptr;
  const ViewRect r = ClientRect(model, static_cast<std::size_t>(pressed));
  const bool inside = client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom;
  // The result points into hits_, so it must not be used after the next SetLinks.
  return inside ? &hits_[static_cast<std::size_t>(pressed)].Link() : nullptr;
}
