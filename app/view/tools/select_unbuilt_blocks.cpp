// The Select mode on a page whose text is not laid out as blocks: a press,
// a band or Select All picks the characters of the text blocks the layout
// would make, found from the page's analysis, so that picking leaves the
// page's content as it was; the page is laid out only when the pick is
// moved, scaled or turned.
#include <vector>

#include "core/base/error_status.h"
#include "edit/select/select.h"
#include "export/begin/begin_edit.h"
#include "view/page_space.h"
#include "view/tools/select_tool.h"

bool VantaSelectObj::ToggleUnbuiltBlocks(FPPage* page, const FPRect& upright) {
  TRVPage* layout = host_->CurrentLayoutPage();
  if (page->galleys || !layout) return false;
  std::vector<FPRect> blocks;
  if (trvPageBlockBoxes(layout, &upright, &blocks) != 0) {
    Report(trvGetError(), "Error starting edit");
    trvClearError();
    return false;
  }
  if (blocks.empty()) return false;
  for (FPRect& block : blocks) block = uprightRectToPage(page, block);
  if (fpSelectTextInBlocks(select_, page->index, blocks.data(), static_cast<int32_t>(blocks.size())) != 0) {
    Report(trvGetError(), nullptr);
    return false;
  }
  return true;
}

void VantaSelectObj::PickUnbuiltBlock(FPPage* page, FPPoint upright, FPPoint onPage) {
  if (page->galleys || fpSelectIsTextAtPoint(select_, page->index, &onPage) != 1) return;
  fpSelectClear(select_);
  if (ToggleUnbuiltBlocks(page, {.top = upright.y, .left = upright.x, .bottom = upright.y, .right = upright.x}) &&
      fpSelectCount(select_) > 0) {
    unbuilt_ = UnbuiltPick{page->index, onPage, {}, fpSelectCount(select_)};
    return;
  }
  // A box that takes none of the characters leaves the one pressed on.
  int hit = 2;
  if (fpSelectAtPoint(select_, page->index, &onPage, &hit) != 0) Report(trvGetError(), nullptr);
}

void VantaSelectObj::PickUnbuiltArea(FPPage* page, const FPRect& rect, bool note) {
  if (!ToggleUnbuiltBlocks(page, pageRectToUpright(page, rect)) || !note || fpSelectCount(select_) == 0) return;
  unbuilt_ = UnbuiltPick{page->index, std::nullopt, rect, fpSelectCount(select_)};
}

// The characters are let go before the layout cuts the page's text into
// the pieces its lines hold.
bool VantaSelectObj::RealiseBlock() {
  if (!unbuilt_) return true;
  const UnbuiltPick pick = *unbuilt_;
  unbuilt_.reset();
  FPPage* page = Page();
  TRVPage* layout = host_->CurrentLayoutPage();
  if (!page || !layout || page->index != pick.page || fpSelectCount(select_) != pick.count) return true;
  fpSelectClear(select_);
  if (trvPageBeginTextEdit(layout) != 0) {
    Report(trvGetError() ? trvGetError() : kErrInvalidArgument, "Error starting edit");
    trvClearError();
    return false;
  }
  if (!pick.press) {
    if (fpSelectByRect(select_, page->index, &pick.area, 0) == 0) return fpSelectCount(select_) > 0;
    Report(trvGetError(), nullptr);
    return false;
  }
  int hit = 2;
  if (fpSelectAtPoint(select_, page->index, &*pick.press, &hit) != 0) {
    Report(trvGetError(), nullptr);
    return false;
  }
  return hit == 0;
}
