#pragma once
// The links of the page shown as hit regions of the page view: each lies
// over its link's rectangle at the current zoom and scroll position. With
// the Hand tool a press on one shows it pressed and a release inside the
// same one follows it; a release elsewhere only takes the pressed look
// away. With other tools the regions take nothing: the tools work over
// links as anywhere on the page.
#include <vector>

#include "shell/page_links.h"
#include "view/page_view_model.h"

// The Hand tool's mouse mode.
constexpr int kMouseModeHand = 0;

class LinkHitRegions {
 public:
  // The links of a newly shown page; nothing pressed.
  void SetLinks(std::vector<PageLink> links);
  void Clear() { SetLinks({}); }
  const std::vector<PageLink>& Links() const { return links_; }

  // Link `index`'s rectangle in client coordinates, as the last paint
  // placed the page.
  ViewRect ClientRect(const PageViewModel& model, std::size_t index) const;
  // The link under the client point (the last one in page order when they
  // overlap), or -1.
  int HitTest(const PageViewModel& model, ViewPoint client) const;

  // A press in `mode`: with the Hand tool on a link, true (it is pressed).
  bool Press(const PageViewModel& model, ViewPoint client, int mode);
  // The release that ends a press: the link to follow when released inside
  // the pressed one, else null (also when nothing was pressed).
  const PageLink* Release(const PageViewModel& model, ViewPoint client);
  // The pressed link, or -1.
  int Pressed() const { return pressed_; }

 private:
  std::vector<PageLink> links_;
  int pressed_ = -1;
};
