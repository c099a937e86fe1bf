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

// One link of the page shown, as a region of the view rather than a child
// window of its own (a transparent child window neither shows the page
// through nor passes clicks on reliably on GTK).
class CSollexHitWnd {
 public:
  // Copies the destination and the action, each when given. The zoom stays
  // only for a position with zoom (kDestFitXYZ) above 0.0001, else 0.
  bool SetLink(const FPDestInfo* dest, const LinkAction* action);
  // The link's rectangle on the upright page.
  FPRect GetPageRect() const { return link_.action.rect; }
  const PageLink& Link() const { return link_; }

 private:
  PageLink link_;
};

// The hit region of `link`.
CSollexHitWnd CreateHitWindow(const PageLink& link);

class LinkHitRegions {
 public:
  // The links of a newly shown page; nothing pressed.
  void SetLinks(std::vector<PageLink> links);
  void Clear() { SetLinks({}); }
  std::size_t Count() const { return hits_.size(); }
  const CSollexHitWnd& Hit(std::size_t index) const { return hits_[index]; }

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
  std::vector<CSollexHitWnd> hits_;
  int pressed_ = -1;
};
