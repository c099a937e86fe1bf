#pragma once
// The page view as its page operations see it (view/page_operations.h):
// page moves that re-read the document's pages, repaints of page
// rectangles and the document's modified flag.
#include "view/page_operations.h"

class CSollexVantaView;

class ViewPageHost : public PageOpsView {
 public:
  explicit ViewPageHost(CSollexVantaView* view) : view_(view) {}
  FPDoc* GetDocument() const override;
  int GetPageNumber() const override;
  void DropPage() override;
  void GoToPage(int number) override;
  void PageCountChanged() override;
  void SetModified() override;
  FPRect GetVisiblePageRect() const override;
  void InvalidatePageRect(const FPRect* rect) override;
  void SelectSelectionTool() override;
  void FontsChanged() override;

 private:
  CSollexVantaView* view_;
};
