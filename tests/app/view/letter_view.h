#pragma once
// A page view of letter pages (upright, 612 x 792) at an explicit zoom in a
// client area, scrolled to its top left: what the view folder's tests draw
// and hit on.
#include "view/page_view_model.h"

namespace folvo::test {

inline PageViewModel letterPageView(int pages, float zoom, int width, int height) {
  PageViewModel view;
  view.SetClientSize(width, height);
  view.SetDocument(pages, [](int) { return FPRect{792, 0, 0, 612}; });
  view.LoadPage(0);
  view.SetZoom(zoom, kFitExplicit);
  view.UpdateScrollSizes();
  view.ScrollToPosition(0, 0);
  return view;
}

}  // namespace folvo::test
