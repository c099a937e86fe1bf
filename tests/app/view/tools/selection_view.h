#pragma once
// The page view as the selection tool and the object tracker see it, for
// their tests: a real document open on one page at zoom 1 in an 800 x
// 1000 window, the view's mouse modes dispatched by PageViewTools, and a
// record of what the tool asked of the view.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "edit/engine/edit_prepare.h"
#include "edit/query/select_query.h"
#include "edit/undo/undo.h"
#include "shell/app_test_helpers.h"
#include "shell/commands/command_ids.h"
#include "shell/sollex_doc.h"
#include "view/tools/fake_view_host.h"
#include "view/tools/view_tools.h"

namespace folvo::test {

class SelectionViewHost : public FakeViewHost {
 public:
  void InvalidateClient(const ViewRect& rect) override { invalidated.push_back(rect); }
  void InvalidateAll() override { ++wholeRepaints; }
  void SetPointerCursor(ToolCursor cursor) override { cursor_ = cursor; }
  void GoToPage(int number) override { shownPages.push_back(number); }

  int wholeRepaints = 0;
  std::vector<ViewRect> invalidated;
  std::vector<int> shownPages;
  ToolCursor cursor_ = kCursorArrow;
};

// A document of `pages` (page dictionary entries) open on page `index`,
// prepared for editing, shown by the host with its tools.
class SelectionViewTest : public AppDocumentTest {
 protected:
  void Open(const std::vector<std::string>& pages, const std::string& content, int index = 0) {
    const std::filesystem::path file = appPagesBuilder(pages).stream(9, "<< >>", content).write(dir / "objects.pdf");
    ASSERT_NO_FATAL_FAILURE(OpenDocument(file));
    FPDoc* pdf = doc->GetFPDoc();
    host.page = fpDocGetPage(pdf, index);
    ASSERT_NE(host.page, nullptr);
    ASSERT_EQ(fpEditPreparePage(pdf, host.page, (dir / "prepare.raw").c_str()), 0);
    host.select = fpDocGetSelect(pdf);
    host.tools = &tools;
    host.model.SetClientSize(800, 1000);
    host.model.SetDocument(static_cast<int>(pages.size()), documentPageBoxes(pdf));
    host.model.LoadPage(index);
    host.model.SetZoom(1.0f, kFitExplicit);
  }
  void TearDown() override {
    tools.DeleteTools();
    if (host.page) fpPageRelease(host.page);
    AppDocumentTest::TearDown();
  }
  // The scroll point of an upright page point.
  ViewPoint At(float x, float y) const { return host.model.PagePointToScroll({x, y}); }
  void Press(float x, float y, int flags = 0) { tools.HandleLButtonDown(flags, At(x, y)); }
  // A drag in five steps.
  void Drag(float x0, float y0, float x1, float y1, int flags = 0) {
    tools.HandleLButtonDown(flags, At(x0, y0));
    for (int i = 1; i <= 5; ++i)
      tools.HandleMouseMove(flags, At(x0 + (x1 - x0) * i / 5, y0 + (y1 - y0) * i / 5), true);
    tools.HandleLButtonUp(flags, At(x1, y1));
  }
  void Click(float x, float y, int flags = 0) { Drag(x, y, x, y, flags); }
  VantaSelectObj& Tool() { return *tools.GetSelectTool(); }
  // The selection's box on the page (page space), or all zero.
  FPRect Box() { return *fpSelectGetBBox(host.select, host.page->index); }
  int Undos() { return fpSelectUndoCount(host.select); }

  SelectionViewHost host;
  PageViewTools tools{&host};
};

}  // namespace folvo::test
