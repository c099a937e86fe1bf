#include "view/tools/select_tool.h"

#include <string>

#include "core/base/error_status.h"
#include "doc/page/page_record.h"
#include "edit/arrange/select_arrange.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "shell/clipboard_owner.h"
#include "view/page_space.h"
#include "view/tools/band_tools.h"

void VantaSelectObj::ClearSelection() {
  if (select_) fpSelectClear(select_);
}

int VantaSelectObj::SelectObject(VisObj* node) {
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

bool VantaSelectObj::HasSelection() const { return select_ && fpSelectCountObjects(select_) > 0; }

int VantaSelectObj::PageIndex() const {
  const FPPage* page = host_->CurrentPage();
  return select_ && page ? page->index : -1;
}

namespace {

using PageEdit = int (*)(FPSelect* select, int32_t pageIndex);

// The edit on the current page, or the error of a missing page.
int onPage(FPSelect* select, int page, PageEdit edit) {
  return page < 0 ? kErrInvalidArgument : edit(select, page);
}

int groupWithUndo(FPSelect* select, int32_t page) { return fpSelectGroup(select, page, 1); }

}  // namespace

int VantaSelectObj::Align(char side) {
  const int page = PageIndex();
  if (page < 0) return kErrInvalidArgument;
  const FPRect* box = fpSelectGetBBox(select_, page);
  if (!box) return trvGetError() ? trvGetError() : kErrInvalidArgument;
  const FPRect target = *box;  // the shared rectangle is overwritten as objects move
  return fpSelectAlign(select_, &target, page, side);
}

int VantaSelectObj::BringToFront() { return onPage(select_, PageIndex(), fpSelectBringToFront); }
int VantaSelectObj::SendToBack() { return onPage(select_, PageIndex(), fpSelectSendToBack); }
int VantaSelectObj::Group() { return onPage(select_, PageIndex(), groupWithUndo); }
int VantaSelectObj::Ungroup() { return onPage(select_, PageIndex(), fpUngroupSelection); }
int VantaSelectObj::Lock() { return onPage(select_, PageIndex(), fpSelectLock); }
int VantaSelectObj::Hide() { return onPage(select_, PageIndex(), fpSelectHide); }
int VantaSelectObj::ShowAll() { return onPage(select_, PageIndex(), fpSelectShowAll); }
int VantaSelectObj::AddToClip() { return onPage(select_, PageIndex(), fpSelectAddToClip); }
int VantaSelectObj::RemoveFromClip() { return onPage(select_, PageIndex(), fpSelectRemoveFromClip); }
int VantaSelectObj::ConvertToClip() { return onPage(select_, PageIndex(), fpSelectConvertToClipMask); }
int VantaSelectObj::ConvertFromClip() { return onPage(select_, PageIndex(), fpSelectConvertFromClipMask); }
int VantaSelectObj::SelectAll() { return onPage(select_, PageIndex(), fpSelectAll); }

int VantaSelectObj::UnlockAll(FPPage* page) {
  return select_ && page ? fpSelectUnlockAll(select_, page) : kErrInvalidArgument;
}

int VantaSelectObj::Copy() {
  const int page = PageIndex();
  if (page < 0) return kErrInvalidArgument;
  char path[kSelectCopyPathSize] = {};
  if (int rc = fpSelectCopy(select_, page, path)) return rc;
  if (path[0]) putCopiedObjects(path);
  return 0;
}

int VantaSelectObj::Cut() {
  const int rc = Copy();
  return rc ? rc : DeleteAs("cut");
}

int VantaSelectObj::Delete() { return DeleteAs("delete"); }

int VantaSelectObj::DeleteAs(const char* label) {
  const int page = PageIndex();
  if (page < 0) return kErrInvalidArgument;
  int deleted = 0;
  return fpSelectDelete(select_, page, label, nullptr, &deleted);
}

// Pastes what this program copied last; the clipboard's path names the same
// objects when this instance put it there.
int VantaSelectObj::Paste(const FPRect& target) {
  const int page = PageIndex();
  if (page < 0) return kErrInvalidArgument;
  const std::string path = fpSelectCanPaste(select_) ? std::string() : copiedObjectsPath();
  return fpSelectPaste(select_, page, path.empty() ? nullptr : path.c_str(), &target, nullptr, 0);
}

int VantaSelectObj::SetFillColour(const FPColour& colour, int closeGroup) {
  const int page = PageIndex();
  return page < 0 ? kErrInvalidArgument : fpSelectSetFillColour(select_, &colour, page, closeGroup);
}

int VantaSelectObj::SetStrokeColour(const FPColour& colour, int openGroup) {
  const int page = PageIndex();
  return page < 0 ? kErrInvalidArgument : fpSelectSetStrokeColour(select_, &colour, page, openGroup);
}

int VantaSelectObj::RemoveFill(int closeGroup) {
  const int page = PageIndex();
  return page < 0 ? kErrInvalidArgument : fpSelectRemoveFill(select_, page, closeGroup);
}

int VantaSelectObj::RemoveStroke(int openGroup) {
  const int page = PageIndex();
  return page < 0 ? kErrInvalidArgument : fpSelectRemoveStroke(select_, page, openGroup);
}

int VantaSelectObj::SetLineWidth(float width) {
  const int page = PageIndex();
  return page < 0 ? kErrInvalidArgument : fpSelectSetLineWidth(select_, width, page);
}

namespace {

// The band is drawn while this mode's drag lasts; leaving the mode ends
// it (the document may be gone by then: the selection tool is not asked).
class SelectPageTool final : public PageTool {
 public:
  explicit SelectPageTool(ToolContext* context) : context_(context) {}
  bool Press(int, ViewPoint point) override {
    VantaSelectObj* select = context_->GetSelectTool();
    if (select) select->Start(point);
    dragging_ = select != nullptr;
    return dragging_;
  }
  bool Drag(int flags, ViewPoint point, bool inside) override {
    if (!inside) return false;
    if (VantaSelectObj* select = context_->GetSelectTool()) select->Track(flags, point);
    return true;
  }
  bool Release(int, ViewPoint, bool wasDown) override {
    ToolViewHost& host = context_->Host();
    host.EndDragCapture();
    dragging_ = false;
    VantaSelectObj* select = context_->GetSelectTool();
    if (!select || !wasDown) return false;
    select->Finish();
    host.UpdateColourButtons();
    return true;
  }
  bool DoubleClickIsPress() const override { return true; }
  bool KeyDown(ToolKey key) override {
    VantaSelectObj* select = context_->GetSelectTool();
    if (!select || (key != ToolKey::Delete && key != ToolKey::Back) || !select->HasSelection()) return false;
    ToolViewHost& host = context_->Host();
    if (select->Delete() == 0) host.SetModified();
    host.InvalidateAll();
    return true;
  }
  void Draw(GuideCanvas& canvas) const override {
    VantaSelectObj* select = dragging_ ? context_->GetSelectTool() : nullptr;
    if (select) select->Redraw(canvas);
  }
  void Cancel() override {
    if (dragging_) context_->Host().EndDragCapture();
    dragging_ = false;
  }

 private:
  ToolContext* context_;
  bool dragging_ = false;
};

}  // namespace

std::unique_ptr<PageTool> makeSelectTool(ToolContext& context) { return std::make_unique<SelectPageTool>(&context); }
