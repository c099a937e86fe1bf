#pragma once
// The page view as the page boxes and their tools see it, for their tests:
// one page of a document at a zoom in an 800 x 1000 window, the document's
// annotation list, and what the tools asked of the view recorded; and a
// document shown in such a view, its tools driven by the mouse.
#include <cmath>
#include <filesystem>
#include <vector>

#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "shell/app_test_helpers.h"
#include "shell/sollex_doc.h"
#include "view/tools/fake_view_host.h"
#include "view/tools/page_tool.h"
#include "view/tools/view_tools.h"

namespace folvo::test {

// Whether `r` has those sides within half a point.
inline bool nearPageRect(const FPRect& r, float top, float left, float bottom, float right) {
  return std::fabs(r.top - top) < 0.5f && std::fabs(r.left - left) < 0.5f && std::fabs(r.bottom - bottom) < 0.5f &&
         std::fabs(r.right - right) < 0.5f;
}

class BoxViewHost : public FakeViewHost {
 public:
  BoxViewHost() { now = 1000; }
  void InvalidateClient(const ViewRect& rect) override { invalidated.push_back(rect); }
  void SetModeAndTool(int mode) override { modesAsked.push_back(mode); }
  void SetPointerCursor(ToolCursor cursor) override { cursors.push_back(cursor); }
  CSollexVantaDoc* GetAppDocument() const override { return doc; }
  void ShowLinkDialog(AnnotItem* link, ViewPoint first, ViewPoint second) override {
    linkDialogs.push_back({link, first, second});
  }
  void LinksChanged() override { ++linkChanges; }

  struct LinkDialogAsked {
    AnnotItem* link;
    ViewPoint first, second;
  };

  CSollexVantaDoc* doc = nullptr;
  int linkChanges = 0;
  std::vector<ViewRect> invalidated;
  std::vector<int> modesAsked;
  std::vector<ToolCursor> cursors;
  std::vector<LinkDialogAsked> linkDialogs;
};

// `file` shown from its first page at zoom 1 (the page centred in the
// window); the pointer stands on whole pixels, points given in upright
// page space.
class BoxDocumentTest : public AppDocumentTest {
 protected:
  void ShowDocument(const std::filesystem::path& file) {
    ASSERT_NO_FATAL_FAILURE(OpenDocument(file));
    pdf = doc->GetFPDoc();
    host.doc = doc.get();
    host.model.SetClientSize(800, 1000);
    host.model.SetDocument(pdf->pageCount, documentPageBoxes(pdf));
    ShowPage(0);
    host.model.SetZoom(1.0f, kFitExplicit);
  }
  void TearDown() override {
    tools.DeleteTools();
    fpPageRelease(host.page);
    AppDocumentTest::TearDown();
  }
  void ShowPage(int index) {
    fpPageRelease(host.page);
    host.page = fpDocGetPage(pdf, index);
    host.model.LoadPage(index);
    host.model.UpdateScrollSizes();
  }
  ViewPoint At(float x, float y) const {
    const ViewPoint p = host.model.PagePointToScroll({x, y});
    return {std::round(p.x), std::round(p.y)};
  }
  void Drag(float x0, float y0, float x1, float y1) {
    tools.HandleLButtonDown(0, At(x0, y0));
    tools.HandleMouseMove(0, At((x0 + x1) / 2, (y0 + y1) / 2), true);
    tools.HandleMouseMove(0, At(x1, y1), true);
    tools.HandleLButtonUp(0, At(x1, y1));
  }

  FPDoc* pdf = nullptr;
  BoxViewHost host;
  PageViewTools tools{&host};
};

}  // namespace folvo::test
