#include "view/tools/select_tool.h"

#include "doc/page/page_record.h"
#include "edit/select/select.h"
#include "view/page_space.h"
#include "view/tools/band_tools.h"

void VantaSelectObj::ClearSelection() {
  if (select_) fpSelectClear(select_);
}

int VantaSelectObj::SelectOnly(VisObj* node) {
  FPPage* page = host_->CurrentPage();
  if (!select_ || !page || !node) return 0;
  fpSelectClear(select_);
  return fpSelectToggleObject(select_, node, page);
}

void VantaSelectObj::Start(ViewPoint point) {
  const FPPoint p = toolPagePoint(*host_, point);
  dragging_ = true;
  moved_ = false;
  band_ = {p.y, p.x, p.y, p.x};
  host_->BeginDragCapture();
}

void VantaSelectObj::Track(int, ViewPoint point) {
  if (!dragging_) return;
  const FPPoint p = toolPagePoint(*host_, point);
  moved_ = moved_ || p.x != band_.left || p.y != band_.top;
  band_.right = p.x;
  band_.bottom = p.y;
}

int VantaSelectObj::Finish() {
  host_->EndDragCapture();
  const bool moved = moved_;
  dragging_ = moved_ = false;
  FPPage* page = host_->CurrentPage();
  if (!select_ || !page) return 0;
  if (moved) {
    const FPRect rect = uprightRectToPage(page, grownRect(band_, 0));
    return fpSelectByRect(select_, page->index, &rect, 0);
  }
  const FPPoint at = uprightPointToPage(page, {band_.left, band_.top});
  int result = 0;
  return fpSelectAtPoint(select_, page->index, &at, &result);
}

void VantaSelectObj::Redraw(GuideCanvas& canvas) const {
  if (!dragging_ || !moved_) return;
  GuidePoint corners[5];
  rectOutlinePoints(toolClientRect(*host_, band_), corners);
  canvas.Polyline(corners, 5, toolBandPen());
}
