#pragma once
// The page view as its page operations see it (view/page_operations.h):
// page moves that re-read the document's pages, repaints of page
// rectangles, the document's modified flag and the view's selection tool.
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
  VantaSelectObj* SelectTool() override;

 private:
  CSollexVantaView* view_;
};
