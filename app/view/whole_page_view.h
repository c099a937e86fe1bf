#pragma once
// A page view without a window, for the page operations run from scripts
// (the probe's pageops, the page-operations fuzz target): its window shows
// the whole current page and nothing is drawn.
#include "view/page_operations.h"

class WholePageView : public PageOpsView {
 public:
  explicit WholePageView(FPDoc* doc) : doc_(doc) {}
  FPDoc* GetDocument() const override { return doc_; }
  int GetPageNumber() const override { return page_; }
  void DropPage() override {}
  // Goes to page `number` (from 1), held to the document's pages.
  void GoToPage(int number) override;
  void PageCountChanged() override { GoToPage(page_ + 1); }
  void SetModified() override {}
  // The current page's crop box, upright; empty without a page.
  FPRect GetVisiblePageRect() const override;
  void InvalidatePageRect(const FPRect*) override {}
  void SelectSelectionTool() override {}

 private:
  FPDoc* doc_;
  int page_ = 0;
};
