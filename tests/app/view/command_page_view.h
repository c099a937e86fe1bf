#pragma once
// The page view as the page commands see it: the whole current page
// visible, page moves kept within the document.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "view/page_operations.h"
#include "shell/app_test_helpers.h"
#include "shell/sollex_doc.h"
#include "support/test_paths.h"
#include "view/page_paint.h"

namespace folvo::test {

class CommandPageView : public PageOpsView {
 public:
  FPDoc* GetDocument() const override { return doc; }
  int GetPageNumber() const override { return page; }
  void DropPage() override {}
  void GoToPage(int number) override { page = std::clamp(number - 1, 0, std::max(doc->pageCount - 1, 0)); }
  void PageCountChanged() override {}
  void SetModified() override { modified = true; }
  FPRect GetVisiblePageRect() const override {
    FPPage* shown = fpDocGetPage(doc, page);
    const FPRect box = uprightCropBox(shown);
    fpPageRelease(shown);
    return box;
  }
  void InvalidatePageRect(const FPRect*) override {}
  void SelectSelectionTool() override {}

  FPDoc* doc = nullptr;
  int page = 0;
  bool modified = false;
};

// The two-page fixture open as the application opens it, in that view.
class TwoPageViewTest : public AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    setUpToolkitData("");
    doc = std::make_unique<CSollexVantaDoc>();
    ASSERT_EQ(doc->OnOpenDocument(fixture("app/two-pages.pdf").string()), 0);
    view.doc = doc->GetFPDoc();
  }
  int rotationOf(int index) {
    FPPage* page = fpDocGetPage(view.doc, index);
    const int rotation = fpPageGetRotation(page);
    fpPageRelease(page);
    return rotation;
  }

  std::unique_ptr<CSollexVantaDoc> doc;
  CommandPageView view;
};

}  // namespace folvo::test
