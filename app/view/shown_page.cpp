/*
 * Swaps the page held: Show releases the old one before it fetches the new one, so a failed fetch
 * leaves none, yet reports a change if one was held.
 */
#include "view/shown_page.h"

#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "edit/select/select.h"

bool ShownPage::Show(FPDoc* doc, int index) {
  if (page_ && doc && page_->doc == doc && page_->index == index) return false;
  const bool hadPage = page_ != nullptr;
  Release();
  page_ = doc && index >= 0 ? fpDocGetPage(doc, index) : nullptr;
  return hadPage || page_;
}

void ShownPage::Release() {
  if (!page_) return;
  fpSelectClear(fpDocGetSelect(page_->doc));
  fpPageRelease(page_);
  page_ = nullptr;
}
