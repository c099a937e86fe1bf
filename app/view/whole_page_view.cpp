/*
 * Keeps the page index within the document, 0 when it has no pages, and reports the whole crop box
 * as visible.
 */
#include "view/whole_page_view.h"

#include <algorithm>

#include "doc/page/page.h"
#include "view/page_paint.h"

void WholePageView::GoToPage(int number) { page_ = std::clamp(number - 1, 0, std::max(doc_->pageCount - 1, 0)); }

FPRect WholePageView::GetVisiblePageRect() const {
  FPPage* page = fpDocGetPage(doc_, page_);
  const FPRect box = page ? uprightCropBox(page) : FPRect{};
  fpPageRelease(page);
  return box;
}
